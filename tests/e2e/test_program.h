// A tiny program on the framework, run on the Qt window system: a frame with a two-popup menu (and a
// second menu to switch to), two toolbars taking turns, a four-pane status bar, accelerators, a
// number dialog and the file dialogs; a view that draws a known pattern and keeps the keys it gets.
// Also the helpers the tests share: the application, running the loop, answering modal windows.
#pragma once
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QWidget>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/dialog.h"
#include "platform/frame.h"
#include "platform/qt/qt_window_system.h"

// How long a test waits for a window to be shown and made active. Qt's default of five seconds is
// too short for a window manager on a loaded machine; the wait ends as soon as the window is there.
constexpr int kWindowShownTimeoutMs = 30'000;

enum : UINT {
  IDR_TEST = 128,          // menu, accelerators, title, window icon, toolbar
  IDR_TEST_SECOND = 130,   // the second menu
  IDR_TEST_BAR2 = 131,     // the second toolbar
  IDB_TEST_STRIP = 1128,
  IDB_TEST_STRIP2 = 1131,
  IDD_TEST_NUMBER = 200,
  IDC_TEST_NUMBER = 1001,

  ID_T_SOUND = 32772,
  ID_T_LEVEL = 32773,   // Alt+G; its rule follows TestFrame::levelEnabled
  ID_T_NEVER = 32774,   // has a handler, its rule always disables it
  ID_T_NUMBER = 32775,  // the number dialog
  ID_T_PANE_LIMIT = 57667,
  ID_T_PANE_STEPS = 57668,
  ID_T_PANE_CLOCK = 57666,
};

// The test resources; pictures are written to a temporary folder on first use.
void UseTestResources();
// The strip of toolbar 128 as written (5 buttons of 20 x 22 on the key grey).
QImage TestStrip();
QImage TestIcon();

class TestView : public CView {
 public:
  bool PreCreateWindow() override;
  void OnDraw(CDC* pDC) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  // The colour the view draws at a pixel: neighbours always differ.
  static std::uint32_t PatternAt(int x, int y);

  struct Key {
    UINT key, repeat, flags;
  };
  std::vector<Key> keys;

  void OnLButtonDown(UINT nFlags, CPoint point) override { mouse.push_back({'D', nFlags, point}); }
  void OnLButtonUp(UINT nFlags, CPoint point) override { mouse.push_back({'U', nFlags, point}); }
  void OnRButtonDown(UINT nFlags, CPoint point) override { mouse.push_back({'R', nFlags, point}); }
  void OnMouseMove(UINT nFlags, CPoint point) override { mouse.push_back({'M', nFlags, point}); }
  // A mouse message as it arrived: D, U (left down, up), R (right down), M (move).
  struct Mouse {
    char message;
    UINT flags;
    CPoint point;
    friend bool operator==(const Mouse&, const Mouse&) = default;
  };
  std::vector<Mouse> mouse;
};

class CNumberDlg : public CDialog {
 public:
  CNumberDlg() : CDialog(IDD_TEST_NUMBER) {}
  int m_value = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

class TestFrame : public CFrameWnd {
 public:
  bool PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(CREATESTRUCT& cs) override;

  UINT style = (WS_OVERLAPPEDWINDOW & ~(WS_THICKFRAME | WS_MAXIMIZEBOX)) | WS_DLGFRAME;
  CToolBar bar, bar2;
  CStatusBar status;
  CMenu secondMenu;

  // What the commands did.
  int newCount = 0, levelCount = 0;
  bool sound = false, levelEnabled = true;
  int numberResult = 0, numberValue = 0;
  int fileResult = 0;
  std::filesystem::path filePath;
  std::optional<std::filesystem::path> fileStart;  // the open dialog's starting folder, if set
  void OnOpen();
  void OnSave();
  void OnNumber();

 protected:
  bool OnOwnCommand(UINT id, CmdCode code, CCmdUI* ui) override;
};

class TestApp : public CWinApp {
 public:
  bool InitInstance() override { return true; }
};

// The one QApplication of a test program (offscreen unless told otherwise), settings in a temporary folder.
QApplication& EnsureApp();

// Runs the event loop for a while: timers fire, the idle pass runs when the loop waits.
void RunLoop(int ms);

// Answers the modal windows the program opens, in order. Each step waits for a modal window of its
// kind to be active, then acts on it (an action may open the next modal window itself).
class ModalScript {
 public:
  enum class Kind { Message, Dialog, File };
  using Action = std::function<void(QWidget*)>;
  ModalScript& Then(Kind kind, Action action);
  // Starts watching; steps still waiting after the deadline fail the test and close the window.
  void Start(int deadlineMs = 10000);
  bool Done() const { return m_steps.empty(); }
  ~ModalScript();

 private:
  struct Step {
    Kind kind;
    Action action;
  };
  void Tick();
  std::deque<Step> m_steps;
  int m_ticksLeft = 0;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The program running on the Qt window system with its frame shown.
struct QtProgram {
  explicit QtProgram(UINT frameStyle = 0);
  ~QtProgram();
  QMainWindow* Window() const;
  QWidget* ViewWidget() const;
  TestView* View() const;

  struct Prepared {
    Prepared();
  } prepared;  // the QApplication and the resources come first
  CQtWindowSystem windowSystem;
  TestApp app;
  std::unique_ptr<TestFrame> frame;
};
