// The test bench's window system: no windows, a virtual clock, modal windows answered from a queue,
// and everything a person would see kept for the test to read.
#pragma once
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/background.h"
#include "platform/window_system.h"

// One prepared answer to a modal window the program will open.
struct ModalAnswer {
  enum class Kind { Message, Dialog, File };
  Kind kind = Kind::Message;
  int button = IDOK;                     // the button pressed
  std::map<int, std::string> fields;     // dialog: control id -> text typed before pressing
  std::filesystem::path path;            // file dialog: the path chosen (with IDOK)
  std::function<void()> during;          // runs while the window is open, before the answer
};

ModalAnswer PressOk(std::function<void()> during = {});
ModalAnswer PressCancel(std::function<void()> during = {});
ModalAnswer TypeAndOk(int controlId, std::string text, std::function<void()> during = {});
ModalAnswer DialogOk(std::function<void()> during = {});
ModalAnswer DialogCancel(std::function<void()> during = {});
ModalAnswer ChooseFile(std::filesystem::path path, std::function<void()> during = {});
ModalAnswer CancelFile(std::function<void()> during = {});

// A modal window as it was shown.
struct ModalRecord {
  ModalAnswer::Kind kind;
  std::string caption;
  std::string text;  // message text; dialog: its title
  UINT type = 0;     // message type flags
  // File dialogs: how they were set up.
  bool open = false;
  std::string defaultExtension;
  std::string defaultName;
  std::vector<std::string> filterNames;
  std::string initialDir;
  // Dialogs: each field's text when the dialog opened.
  std::map<int, std::string> fieldsShown;
  bool busyCursor = false;  // the busy pointer was showing when it opened
};

struct Invalidation {
  CRect rect;
  bool erase;
};

class CHeadlessWindowSystem : public CWindowSystem {
 public:
  CHeadlessWindowSystem();

  // The virtual clock. Timers fire in time order; ties in the order they were started.
  void Advance(UINT ms);
  std::uint64_t NowMs() const { return m_nowMs; }
  void SetLocalTime(const LocalTime& t);

  void QueueAnswer(ModalAnswer answer) { m_answers.push_back(std::move(answer)); }
  std::size_t PendingAnswers() const { return m_answers.size(); }
  // Called with a description when a modal window opens that no answer was queued for (or of the
  // wrong kind); the window is then cancelled.
  std::function<void(const std::string&)> onUnexpectedModal;
  // Asked for an answer when none is queued: a player deciding at the moment a window opens. Given the
  // window as it was shown; nothing means the window is unexpected.
  std::function<std::optional<ModalAnswer>(const ModalRecord&)> answerUnqueued;

  // The mouse over the view, at client coordinates. The buttons held go with every message as MK_
  // flags, as the real window system sends them; a right release has no message of its own.
  enum class MouseButton { Left, Right };
  void MouseDown(MouseButton button, CPoint point);
  void MouseUp(MouseButton button, CPoint point);
  void MouseMove(CPoint point);

  // Paints every invalid part of every window now.
  void PaintPending();

  // Background tasks. By default a task waits until the clock next advances, then runs to its end on
  // the test's thread and delivers its result before that advance's timers fire: exact, whatever the
  // machine. With `threadedTasks` set before the task starts it runs on a worker thread at once, and
  // what has finished is delivered at each advance (WaitForTasks lets the running ones finish first).
  // With `tasksOutOfTime` every task starts with its time already up; with `taskTimeCapMs` above 0 no
  // task has longer than that from when it starts.
  bool threadedTasks = false;
  bool tasksOutOfTime = false;
  UINT taskTimeCapMs = 0;
  std::size_t PendingTasks() const { return m_pendingTasks.size(); }
  void RunPendingTasks();
  void WaitForTasks();
  bool busyPointer = false;

  // What a person sees.
  std::string title;
  const MenuDef* menu = nullptr;
  std::map<const CToolBar*, bool> toolBarVisible;
  std::map<UINT, CommandState> commandStates;
  std::vector<UINT> beeps;
  std::vector<Invalidation> invalidations;
  std::vector<ModalRecord> modals;
  // The pointer: busy now, and how many times it turned busy.
  bool busyCursor = false;
  int busyCursorTimes = 0;
  std::vector<int> dialogFocusSelects;  // control ids focused with their text selected
  std::map<std::string, std::string> settings;
  std::string settingsOrganisation, settingsApplication;
  int settingsFlushes = 0;
  bool frameShown = false;
  bool frameCentred = false;
  bool quit = false;
  int exitCode = 0;
  int modalDepth = 0;
  CView* view = nullptr;
  CFrameWnd* frame = nullptr;

  // CWindowSystem
  bool CreateFrameWindow(CFrameWnd& frame) override;
  void DestroyFrameWindow(CFrameWnd& frame) override;
  bool CreateViewWindow(CFrameWnd& frame, CView& view) override;
  bool CreateToolBarWindow(CFrameWnd& frame, CToolBar& bar) override;
  bool CreateStatusBarWindow(CFrameWnd& frame, CStatusBar& bar) override;
  void ShowFrameWindow(CFrameWnd& frame) override;
  void CenterFrameWindow(CFrameWnd& frame) override;
  void SetWindowTitle(CWnd& wnd, const std::string& title) override;
  void SetMenuBar(CFrameWnd& frame, const MenuDef* menu) override;
  void SetToolBarVisible(CFrameWnd& frame, CToolBar& bar, bool visible) override;
  void StatusPaneChanged(CStatusBar& bar, int index, bool now) override;
  int StatusTextWidth(const std::string& text) override;
  void CommandStateChanged(UINT id, const CommandState& state) override;
  void InvalidateRect(CWnd& wnd, const CRect& rect, bool erase) override;
  void UpdateWindow(CWnd& wnd) override;
  UINT StartTimer(UINT periodMs, std::function<void()> onTick) override;
  void StopTimer(UINT timerId) override;
  int RunMessageBox(const std::string& text, const std::string& caption, UINT type) override;
  int RunDialog(CDialog& dialog) override;
  int RunFileDialog(CFileDialog& dialog) override;
  void Post(std::function<void()> work) override;
  void RunTask(std::shared_ptr<CBackgroundTask> task) override;
  void SetBusyPointer(CWnd& wnd, bool busy) override;
  void Beep(UINT type) override;
  void SetBusyCursor(bool busy) override;
  CPixels LoadPicture(UINT id) override;
  LocalTime Now() override;
  void SetSettingsScope(const std::string& organisation, const std::string& application) override;
  std::string ReadSetting(const std::string& section, const std::string& key) override;
  void WriteSetting(const std::string& section, const std::string& key, const std::string& value) override;
  void FlushSettings() override { ++settingsFlushes; }
  int RunMessageLoop() override;
  void QuitMessageLoop(int exitCode) override;

 private:
  struct Timer {
    UINT id;
    UINT period;
    std::uint64_t due;
    std::function<void()> onTick;
  };
  std::optional<ModalAnswer> TakeAnswer(const ModalRecord& shown, const std::string& description);
  std::deque<ModalAnswer> m_answers;
  std::vector<Timer> m_timers;
  UINT m_nextTimerId = 1;
  std::uint64_t m_nowMs = 0;
  LocalTime m_startTime{2026, 12, 18, 9, 0, 0};
  std::map<CWnd*, CRect> m_invalid;
  UINT m_mouseButtons = 0;  // MK_LBUTTON, MK_RBUTTON
  std::deque<std::shared_ptr<CBackgroundTask>> m_pendingTasks;
  std::vector<std::function<void()>> m_posted;  // run at the next advance
  void DeliverFinishedTasks();
  std::mutex m_finishedMutex;
  std::vector<std::function<void()>> m_finished;  // deliveries the worker threads handed over
  std::unique_ptr<CWorkerThreads> m_workers;      // last member: its threads end first
};
