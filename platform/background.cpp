#include "platform/background.h"

#include <deque>

#include "platform/window_system.h"
#include "platform/wnd.h"

CWorkerThreads::~CWorkerThreads() {
  for (Worker& w : m_workers) {
    w.task->control->Cancel();
    if (w.thread.joinable()) w.thread.join();
  }
}

void CWorkerThreads::JoinFinished() {
  std::erase_if(m_workers, [](Worker& w) {
    if (!w.done->load()) return false;
    w.thread.join();
    return true;
  });
}

void CWorkerThreads::Run(std::shared_ptr<CBackgroundTask> task) {
  JoinFinished();
  auto done = std::make_shared<std::atomic<bool>>(false);
  {
    std::lock_guard lock(m_mutex);
    ++m_running;
  }
  std::thread thread([this, task, done] {
    task->result = task->work(*task->control);
    // The delivery owns the task from here; the user-interface thread runs it when it gets to it.
    m_post([task] { task->deliver(std::move(task->result)); });
    done->store(true);
    std::lock_guard lock(m_mutex);
    if (--m_running == 0) m_idle.notify_all();
  });
  m_workers.push_back({std::move(thread), std::move(task), std::move(done)});
}

void CWorkerThreads::WaitIdle() {
  std::unique_lock lock(m_mutex);
  m_idle.wait(lock, [this] { return m_running == 0; });
}

// ---- Answers held while a modal window runs ----

namespace {
int g_modalRuns = 0;
std::deque<std::function<void()>> g_held;

// Delivers the held answers in the order they came, until one of them opens a modal window again
// (its close releases the rest).
void ReleaseHeld() {
  while (g_modalRuns == 0 && !g_held.empty()) {
    const std::function<void()> delivery = std::move(g_held.front());
    g_held.pop_front();
    delivery();
  }
}
}  // namespace

CModalRun::CModalRun() { ++g_modalRuns; }

CModalRun::~CModalRun() {
  if (--g_modalRuns == 0 && !g_held.empty()) AfxGetWindowSystem().Post(ReleaseHeld);
}

bool CModalRun::Open() { return g_modalRuns > 0; }

void CModalRun::Hold(std::function<void()> delivery) { g_held.push_back(std::move(delivery)); }

// ---- The window's side ----

UINT CWnd::StartTask(TaskWork work, UINT budgetMs) {
  const UINT id = m_nextTaskId++;
  auto task = std::make_shared<CBackgroundTask>();
  task->work = std::move(work);
  task->control = std::make_shared<CTaskControl>(CTaskControl::Clock::now() + std::chrono::milliseconds(budgetMs));
  const std::shared_ptr<CTaskControl> control = task->control;
  task->deliver = [this, id, control](std::unique_ptr<CTaskResult> result) {
    auto answer = std::make_shared<std::unique_ptr<CTaskResult>>(std::move(result));  // a held answer is copied
    auto arrive = [this, id, control, answer] {
      // Cancelled (also by the window's end) before the answer came: nobody waits for it any more.
      if (control->Cancelled()) return;
      m_tasks.erase(id);
      OnTaskDone(id, std::move(*answer));
    };
    if (CModalRun::Open()) CModalRun::Hold(std::move(arrive));
    else arrive();
  };
  m_tasks[id] = control;
  AfxGetWindowSystem().RunTask(std::move(task));
  return id;
}

void CWnd::CancelTask(UINT id) {
  const auto it = m_tasks.find(id);
  if (it == m_tasks.end()) return;
  it->second->Cancel();
  m_tasks.erase(it);
}

void CWnd::CancelAllTasks() {
  for (auto& [id, control] : m_tasks) control->Cancel();
  m_tasks.clear();
}

void CWnd::OnTaskDone(UINT, std::unique_ptr<CTaskResult>) {}

void CWnd::SetBusyPointer(bool busy) { AfxGetWindowSystem().SetBusyPointer(*this, busy); }
