/*
 * Stands in for a real screen by recording each request in plain fields and acting only when the
 * test calls in. Advance drives time: it runs waiting tasks, delivers finished ones, runs posted
 * work, then fires the timers due. Modal windows do not wait for a person; they take an answer
 * through TakeAnswer, run its callback while modalDepth is raised, and return a result. Painting
 * likewise waits until PaintPending or UpdateWindow takes the rectangles gathered by
 * InvalidateRect. Worker threads touch only the list of finished deliveries, which has its own
 * lock; the deliveries run on the thread that calls Advance or WaitForTasks.
 */
#include "platform/headless/headless_window_system.h"

#include <cstdio>
#include <cstdlib>

#include "platform/bars.h"
#include "platform/dialog.h"
#include "platform/file.h"
#include "platform/frame.h"
#include "platform/pictures/picture_loader.h"
#include "platform/wnd.h"

ModalAnswer PressOk(std::function<void()> during) {
  return {ModalAnswer::Kind::Message, IDOK, {}, {}, std::move(during)};
}
ModalAnswer PressCancel(std::function<void()> during) {
  return {ModalAnswer::Kind::Message, IDCANCEL, {}, {}, std::move(during)};
}
ModalAnswer TypeAndOk(int controlId, std::string text, std::function<void()> during) {
  return {ModalAnswer::Kind::Dialog, IDOK, {{controlId, std::move(text)}}, {}, std::move(during)};
}
ModalAnswer DialogOk(std::function<void()> during) {
  return {ModalAnswer::Kind::Dialog, IDOK, {}, {}, std::move(during)};
}
ModalAnswer DialogCancel(std::function<void()> during) {
  return {ModalAnswer::Kind::Dialog, IDCANCEL, {}, {}, std::move(during)};
}
ModalAnswer ChooseFile(std::filesystem::path path, std::function<void()> during) {
  return {ModalAnswer::Kind::File, IDOK, {}, std::move(path), std::move(during)};
}
ModalAnswer CancelFile(std::function<void()> during) {
  return {ModalAnswer::Kind::File, IDCANCEL, {}, {}, std::move(during)};
}

namespace {
// Holds a dialog's field texts in a map in place of real controls. End only notes the result; the
// loop in RunDialog sees the flag and stops. Reading a field that was never set gives an empty
// text.
class HeadlessDialogHost : public CDialogHost {
 public:
  explicit HeadlessDialogHost(CHeadlessWindowSystem& ws) : m_ws(ws) {}
  std::string GetItemText(int id) override { return texts[id]; }
  void SetItemText(int id, const std::string& text) override { texts[id] = text; }
  void FocusAndSelectAll(int id) override { m_ws.dialogFocusSelects.push_back(id); }
  void End(int r) override {
    ended = true;
    result = r;
  }
  std::map<int, std::string> texts;
  bool ended = false;
  int result = IDCANCEL;

 private:
  CHeadlessWindowSystem& m_ws;
};

ModalRecord MakeRecord(ModalAnswer::Kind kind, std::string caption, std::string text, UINT type = 0) {
  ModalRecord r;
  r.kind = kind;
  r.caption = std::move(caption);
  r.text = std::move(text);
  r.type = type;
  return r;
}

const char* KindName(ModalAnswer::Kind kind) {
  switch (kind) {
    case ModalAnswer::Kind::Message: return "message window";
    case ModalAnswer::Kind::Dialog: return "dialog";
    case ModalAnswer::Kind::File: return "file dialog";
  }
  return "?";
}
}  // namespace

CHeadlessWindowSystem::CHeadlessWindowSystem() = default;

void CHeadlessWindowSystem::SetLocalTime(const LocalTime& t) {
  // The elapsed time returns to zero as well, so Now gives exactly this time until the clock
  // advances.
  m_startTime = t;
  m_nowMs = 0;
}

void CHeadlessWindowSystem::Advance(UINT ms) {
  const std::uint64_t target = m_nowMs + ms;
  RunPendingTasks();
  DeliverFinishedTasks();
  std::vector<std::function<void()>> posted;
  // Swapping the list out first means that work posted by a running item waits for the next
  // advance, and that the loop never walks a vector that is growing.
  posted.swap(m_posted);
  for (const auto& work : posted) work();
  for (;;) {
    Timer* next = nullptr;
    // Picks the earliest timer due by the target, the lower id on a tie. With a period of 100
    // started at 0, Advance(250) fires at 100 and 200, then leaves the clock at 250 and the timer
    // due at 300.
    for (Timer& t : m_timers)
      if (t.due <= target && (!next || t.due < next->due || (t.due == next->due && t.id < next->id))) next = &t;
    if (!next) break;
    // The clock only moves forward: a callback may itself call Advance and leave the time beyond
    // this timer's due time.
    if (next->due > m_nowMs) m_nowMs = next->due;
    next->due += next->period;
    // The due time is moved on and the callback copied before the call, because the callback may
    // start or stop timers, which can move or remove the entry behind this pointer.
    const std::function<void()> fire = next->onTick;
    fire();
  }
  if (target > m_nowMs) m_nowMs = target;
}

std::optional<ModalAnswer> CHeadlessWindowSystem::TakeAnswer(const ModalRecord& shown, const std::string& description) {
  const ModalAnswer::Kind kind = shown.kind;
  // The answerUnqueued callback is asked when the queue is empty or its front is for another kind
  // of window. An answer from it leaves the queue untouched.
  if ((m_answers.empty() || m_answers.front().kind != kind) && answerUnqueued) {
    if (std::optional<ModalAnswer> answer = answerUnqueued(shown)) return answer;
  }
  // Still no fitting answer: the test's handler is told and the caller gets nothing, or, with no
  // handler set, the program aborts so that the surprise cannot go unnoticed. An answer of the
  // wrong kind stays at the front of the queue.
  if (m_answers.empty() || m_answers.front().kind != kind) {
    const std::string what = std::string("unexpected ") + KindName(kind) + ": " + description;
    if (onUnexpectedModal) {
      onUnexpectedModal(what);
    } else {
      std::fprintf(stderr, "%s\n", what.c_str());
      std::abort();
    }
    return std::nullopt;
  }
  ModalAnswer answer = std::move(m_answers.front());
  m_answers.pop_front();
  return answer;
}

void CHeadlessWindowSystem::PaintPending() {
  while (!m_invalid.empty()) {
    const auto [wnd, rect] = *m_invalid.begin();
    // The entry goes before the paint, so an area invalidated during painting makes a new entry,
    // which this same loop then paints. Windows that are not views are dropped without painting.
    m_invalid.erase(m_invalid.begin());
    if (auto* v = dynamic_cast<CView*>(wnd)) v->Paint(rect);
  }
}

bool CHeadlessWindowSystem::CreateFrameWindow(CFrameWnd& f) {
  frame = &f;
  // There is no real handle, so the frame's own address serves; it only has to be non-null, since
  // CFrameWnd::DestroyWindow does nothing without one.
  f.m_native = &f;
  title = f.GetWindowText();
  menu = f.GetMenu() ? f.GetMenu()->Def() : nullptr;
  return true;
}

void CHeadlessWindowSystem::DestroyFrameWindow(CFrameWnd& f) {
  if (frame == &f) frame = nullptr;
  if (view && view->m_pFrame == &f) {
    // The pending rectangle must go with the view, or a later PaintPending would paint through a
    // pointer to a view that may be gone.
    m_invalid.erase(view);
    view = nullptr;
  }
  frameShown = false;
}

bool CHeadlessWindowSystem::CreateViewWindow(CFrameWnd&, CView& v) {
  view = &v;
  v.m_native = &v;
  return true;
}

bool CHeadlessWindowSystem::CreateToolBarWindow(CFrameWnd&, CToolBar& bar) {
  toolBarVisible[&bar] = bar.IsVisible();
  return true;
}

bool CHeadlessWindowSystem::CreateStatusBarWindow(CFrameWnd&, CStatusBar&) { return true; }
void CHeadlessWindowSystem::ShowFrameWindow(CFrameWnd&) { frameShown = true; }
void CHeadlessWindowSystem::CenterFrameWindow(CFrameWnd&) { frameCentred = true; }

void CHeadlessWindowSystem::SetWindowTitle(CWnd& wnd, const std::string& text) {
  if (&wnd == frame) title = text;
}

void CHeadlessWindowSystem::SetMenuBar(CFrameWnd&, const MenuDef* m) { menu = m; }
void CHeadlessWindowSystem::SetToolBarVisible(CFrameWnd&, CToolBar& bar, bool visible) { toolBarVisible[&bar] = visible; }
void CHeadlessWindowSystem::StatusPaneChanged(CStatusBar&, int, bool) {}

int CHeadlessWindowSystem::StatusTextWidth(const std::string& text) {
  // Every UTF-8 character counts as one 7-pixel cell.
  int chars = 0;
  // Counts the bytes that do not continue a character (continuation bytes have 10 as their top
  // bits). "就绪" is six bytes but two characters, so its width is 14.
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
  return chars * 7;
}

void CHeadlessWindowSystem::CommandStateChanged(UINT id, const CommandState& state) { commandStates[id] = state; }

void CHeadlessWindowSystem::InvalidateRect(CWnd& wnd, const CRect& rect, bool erase) {
  invalidations.push_back({rect, erase});
  // Each request is logged separately above, but the area still to paint is merged into one
  // rectangle per window, starting from a default one.
  CRect& pending = m_invalid[&wnd];
  pending = pending.Union(rect);
}

void CHeadlessWindowSystem::UpdateWindow(CWnd& wnd) {
  const auto it = m_invalid.find(&wnd);
  if (it == m_invalid.end()) return;
  const CRect rect = it->second;
  // Removed before painting, as in PaintPending, so that an invalidation made by Paint is kept for
  // later instead of being erased.
  m_invalid.erase(it);
  if (auto* v = dynamic_cast<CView*>(&wnd)) v->Paint(rect);
}

UINT CHeadlessWindowSystem::StartTimer(UINT periodMs, std::function<void()> onTick) {
  const UINT id = m_nextTimerId++;
  // The first tick comes one full period from now. Ids only count up, which is what lets Advance
  // settle ties in starting order. The period must be above 0, because Advance relies on it to
  // move the due time past its target.
  m_timers.push_back({id, periodMs, m_nowMs + periodMs, std::move(onTick)});
  return id;
}

void CHeadlessWindowSystem::StopTimer(UINT timerId) {
  std::erase_if(m_timers, [timerId](const Timer& t) { return t.id == timerId; });
}

void CHeadlessWindowSystem::SetBusyCursor(bool busy) {
  // Counts only changes from not busy to busy; setting it again while busy adds nothing.
  if (busy && !busyCursor) ++busyCursorTimes;
  busyCursor = busy;
}

int CHeadlessWindowSystem::RunMessageBox(const std::string& text, const std::string& caption, UINT type) {
  modals.push_back(MakeRecord(ModalAnswer::Kind::Message, caption, text, type));
  modals.back().busyCursor = busyCursor;
  ++modalDepth;
  // A copy, because a callback run while this window is open may open another one, and growing the
  // list would invalidate a reference into it.
  const ModalRecord shown = modals.back();
  const std::optional<ModalAnswer> answer = TakeAnswer(shown, caption + ": " + text);
  // The result when no answer comes: a box with only an OK button can only be acknowledged, while
  // the others count as cancelled. For MB_OK | MB_ICONSTOP the mask removes the icon bits, which
  // leaves IDOK.
  int result = (type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
  if (answer) {
    if (answer->during) answer->during();
    result = answer->button;
  }
  --modalDepth;
  return result;
}

int CHeadlessWindowSystem::RunDialog(CDialog& dialog) {
  const DialogDef* def = dialog.Template();
  ModalRecord record = MakeRecord(ModalAnswer::Kind::Dialog, def ? def->title : "", def ? def->title : "");
  HeadlessDialogHost host(*this);
  dialog.m_host = &host;
  dialog.OnInitDialog();
  // Taken after OnInitDialog has filled the fields and before any answer types into them, so the
  // record shows what the user would first see.
  record.fieldsShown = host.texts;
  modals.push_back(record);
  ++modalDepth;
  // Pressing OK need not close the dialog: if OnOK does not call End, for instance because it
  // rejects a value, the dialog stays open and takes the next answer. A test of a rejected entry
  // therefore needs a further answer to close it.
  while (!host.ended) {
    std::optional<ModalAnswer> answer = TakeAnswer(record, record.text);
    if (!answer) {
      // With no answer the dialog is cancelled and the loop left even if OnCancel did not call
      // End; the result is then still IDCANCEL.
      dialog.OnCancel();
      break;
    }
    if (answer->during) answer->during();
    for (const auto& [id, text] : answer->fields) host.texts[id] = text;
    if (answer->button == IDOK)
      dialog.OnOK();
    else
      dialog.OnCancel();
  }
  --modalDepth;
  // The host lives on this stack frame, so the dialog must not keep its address.
  dialog.m_host = nullptr;
  return host.result;
}

int CHeadlessWindowSystem::RunFileDialog(CFileDialog& dialog) {
  ModalRecord record = MakeRecord(ModalAnswer::Kind::File, "", dialog.m_fileName);
  record.open = dialog.m_bOpenFileDialog;
  record.defaultExtension = dialog.m_defaultExtension;
  record.defaultName = dialog.m_fileName;
  for (const FileFilter& f : dialog.m_filters) record.filterNames.push_back(f.name);
  record.initialDir = dialog.m_initialDir ? dialog.m_initialDir->string() : std::string();
  modals.push_back(record);
  ++modalDepth;
  const std::optional<ModalAnswer> answer =
      TakeAnswer(record, (dialog.m_bOpenFileDialog ? "open " : "save ") + dialog.m_fileName);
  int result = IDCANCEL;
  if (answer) {
    if (answer->during) answer->during();
    if (answer->button == IDOK) {
      // The path is written only on OK; after a cancel or a missing answer the dialog keeps the
      // path it had.
      dialog.m_path = answer->path;
      result = IDOK;
    }
  }
  --modalDepth;
  return result;
}

namespace {
void LimitTime(CTaskControl& control, bool outOfTime, UINT capMs) {
  const auto now = CTaskControl::Clock::now();
  // The earliest possible time point is already past, so the task starts out of time, whatever the
  // cap. Otherwise the cap can only shorten: with a deadline 500 ms away, a cap of 200 gives 200
  // and a cap of 800 leaves 500. A cap of 0 changes nothing.
  if (outOfTime) control.SetDeadline(CTaskControl::Clock::time_point::min());
  else if (capMs > 0) control.SetDeadline(std::min(control.Deadline(), now + std::chrono::milliseconds(capMs)));
}
}  // namespace

void CHeadlessWindowSystem::Post(std::function<void()> work) { m_posted.push_back(std::move(work)); }

void CHeadlessWindowSystem::RunTask(std::shared_ptr<CBackgroundTask> task) {
  // The mode is read for each task as it is handed in, so changing it later does not move tasks
  // that already wait. A waiting task gets its time limit when it starts, not here, so time spent
  // in the queue does not count against the cap.
  if (!threadedTasks) {
    m_pendingTasks.push_back(std::move(task));
    return;
  }
  // The workers are made on first use. The function given to them only stores the delivery under
  // the lock; running it there would bring program code onto a worker thread.
  if (!m_workers)
    m_workers = std::make_unique<CWorkerThreads>([this](std::function<void()> delivery) {
      std::lock_guard lock(m_finishedMutex);
      m_finished.push_back(std::move(delivery));
    });
  LimitTime(*task->control, tasksOutOfTime, taskTimeCapMs);
  m_workers->Run(std::move(task));
}

void CHeadlessWindowSystem::RunPendingTasks() {
  while (!m_pendingTasks.empty()) {
    const std::shared_ptr<CBackgroundTask> task = std::move(m_pendingTasks.front());
    // Taken off the queue before it runs, so a task started by this one's delivery joins the end
    // and still runs in this same call.
    m_pendingTasks.pop_front();
    // A task cancelled before it started never runs; its delivery would drop the answer anyway.
    if (task->control->Cancelled()) continue;
    LimitTime(*task->control, tasksOutOfTime, taskTimeCapMs);
    task->deliver(task->work(*task->control));
  }
}

void CHeadlessWindowSystem::DeliverFinishedTasks() {
  std::vector<std::function<void()>> finished;
  {
    std::lock_guard lock(m_finishedMutex);
    // The list is emptied under the lock but delivered after it is released: workers can go on
    // handing over results meanwhile, and those wait for the next call.
    finished.swap(m_finished);
  }
  for (const auto& delivery : finished) delivery();
}

void CHeadlessWindowSystem::WaitForTasks() {
  // Waits only for tasks on worker threads; those queued for the test's thread stay until
  // RunPendingTasks or the next advance.
  if (m_workers) m_workers->WaitIdle();
  DeliverFinishedTasks();
}

void CHeadlessWindowSystem::SetBusyPointer(CWnd&, bool busy) { busyPointer = busy; }

void CHeadlessWindowSystem::Beep(UINT type) { beeps.push_back(type); }

CPixels CHeadlessWindowSystem::LoadPicture(UINT id) {
  const PictureDef* def = AfxFindPicture(id);
  return def ? DecodePng(def->png) : CPixels{};
}

LocalTime CHeadlessWindowSystem::Now() {
  LocalTime t = m_startTime;
  // Whole seconds since midnight: a start at 09:00:00 with 90500 ms elapsed gives 32400 + 90 =
  // 32490, which is 09:01:30. The remainder below wraps past midnight, and the date stays that of
  // the start.
  long seconds = static_cast<long>(m_nowMs / 1000) + t.hour * 3600L + t.minute * 60L + t.second;
  seconds %= 86400;
  t.hour = static_cast<int>(seconds / 3600);
  t.minute = static_cast<int>(seconds / 60 % 60);
  t.second = static_cast<int>(seconds % 60);
  return t;
}

void CHeadlessWindowSystem::SetSettingsScope(const std::string& organisation, const std::string& application) {
  settingsOrganisation = organisation;
  settingsApplication = application;
}

std::string CHeadlessWindowSystem::ReadSetting(const std::string& section, const std::string& key) {
  const auto it = settings.find(section + "/" + key);
  // A missing setting reads as an empty text, the same as one stored empty. The organisation and
  // application are not part of the key.
  return it == settings.end() ? std::string() : it->second;
}

void CHeadlessWindowSystem::WriteSetting(const std::string& section, const std::string& key, const std::string& value) {
  settings[section + "/" + key] = value;
}

// Returns at once, since the test itself plays the part of the loop through Advance and the mouse
// calls.
int CHeadlessWindowSystem::RunMessageLoop() { return exitCode; }

void CHeadlessWindowSystem::QuitMessageLoop(int code) {
  quit = true;
  exitCode = code;
}

// ---- The mouse ----

namespace {
UINT ButtonFlag(CHeadlessWindowSystem::MouseButton button) {
  return button == CHeadlessWindowSystem::MouseButton::Left ? MK_LBUTTON : MK_RBUTTON;
}
}  // namespace

void CHeadlessWindowSystem::MouseDown(MouseButton button, CPoint point) {
  // The held buttons are updated before the modal check, so they stay right even when the press is
  // not passed on. The flags sent with a press include the button just pressed.
  m_mouseButtons |= ButtonFlag(button);
  if (!view || modalDepth > 0) return;  // a modal window takes the input, as on the real screen
  if (button == MouseButton::Left) view->OnLButtonDown(m_mouseButtons, point);
  else view->OnRButtonDown(m_mouseButtons, point);
}

void CHeadlessWindowSystem::MouseUp(MouseButton button, CPoint point) {
  // Cleared first, so the flags sent with a release no longer contain the released button.
  m_mouseButtons &= ~ButtonFlag(button);
  if (view && modalDepth == 0 && button == MouseButton::Left) view->OnLButtonUp(m_mouseButtons, point);
}

void CHeadlessWindowSystem::MouseMove(CPoint point) {
  if (view && modalDepth == 0) view->OnMouseMove(m_mouseButtons, point);
}
