// Background work: a task runs on a worker thread with a cancel flag and a deadline, and its result
// comes back on the user-interface thread, to the window that started it (CWnd::StartTask).
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/types.h"

// What a running task asks: whether to stop, because it was cancelled or its time is up.
class CTaskControl {
 public:
  using Clock = std::chrono::steady_clock;
  explicit CTaskControl(Clock::time_point deadline) : m_deadline(deadline) {}

  void Cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
  bool Cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }
  bool PastDeadline() const { return Clock::now() >= m_deadline; }
  bool ShouldStop() const { return Cancelled() || PastDeadline(); }
  Clock::time_point Deadline() const { return m_deadline; }
  // Before the task starts, a test bench may bring its deadline forward (to play a slower machine).
  void SetDeadline(Clock::time_point deadline) { m_deadline = deadline; }
  // For a search that polls a flag of its own.
  const std::atomic<bool>& CancelFlag() const { return m_cancelled; }

 private:
  Clock::time_point m_deadline;
  std::atomic<bool> m_cancelled{false};
};

// A task's answer; the window that started the task knows its real type.
struct CTaskResult {
  virtual ~CTaskResult() = default;
};

using TaskWork = std::function<std::unique_ptr<CTaskResult>(const CTaskControl&)>;

struct CBackgroundTask {
  TaskWork work;
  std::shared_ptr<CTaskControl> control;
  // Runs on the user-interface thread with the work's result; it does nothing once the task has
  // been cancelled, so a cancelled task's answer never arrives.
  std::function<void(std::unique_ptr<CTaskResult>)> deliver;
  std::unique_ptr<CTaskResult> result;  // filled by the worker
};

// A modal window of the program runs while one of these lives (the message box, dialog and file
// dialog runs make one). A task's answer that comes meanwhile is held, and arrives at the loop's next
// turn after the last modal window closes: no answer opens a window over another, and the command
// that opened the window finishes first (a level chosen in a dialog cancels the search it outdates).
class CModalRun {
 public:
  CModalRun();
  ~CModalRun();
  CModalRun(const CModalRun&) = delete;
  CModalRun& operator=(const CModalRun&) = delete;
  static bool Open();
  static void Hold(std::function<void()> delivery);
};

// Worker threads for a window system that has real ones: each task runs on a thread of its own, and
// `post` hands its delivery to the user-interface thread. Cancels and joins every thread when destroyed.
class CWorkerThreads {
 public:
  using Post = std::function<void(std::function<void()>)>;
  explicit CWorkerThreads(Post post) : m_post(std::move(post)) {}
  ~CWorkerThreads();
  CWorkerThreads(const CWorkerThreads&) = delete;
  CWorkerThreads& operator=(const CWorkerThreads&) = delete;

  void Run(std::shared_ptr<CBackgroundTask> task);
  // Waits until no task is running (the bench's way of letting a threaded task finish).
  void WaitIdle();

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<CBackgroundTask> task;
    std::shared_ptr<std::atomic<bool>> done;
  };
  void JoinFinished();
  Post m_post;
  std::vector<Worker> m_workers;
  std::mutex m_mutex;
  std::condition_variable m_idle;
  int m_running = 0;
};
