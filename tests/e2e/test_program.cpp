/*
 * Builds a small program out of constant resource tables and pictures drawn at run time, shows it
 * in a real Qt window and records what its commands do. Making a QtProgram first creates the
 * application and registers the resources, then sets the window system, loads the frame with its
 * bars and view, and waits until the window is active. Commands reach the frame through one switch
 * that both runs them and answers for their state. Modal windows block the code that opens them,
 * so a script driven by timers has to be started beforehand to answer them.
 */
#include "tests/e2e/test_program.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "platform/file.h"
#include "platform/misc.h"

namespace {
const MenuItemDef kGamePopup[] = {
    {ID_FILE_NEW, "新局(&N)\tCtrl+N"},
    {ID_FILE_OPEN, "打开(&O)...\tCtrl+O"},
    {ID_FILE_SAVE, "保存(&S)\tCtrl+S"},
    {ID_SEPARATOR, nullptr},
    {ID_T_SOUND, "声效(&A)"},
    {ID_SEPARATOR, nullptr},
    {ID_APP_EXIT, "退出(&X)"},
};
// ID_T_NEVER is in this menu, on the first toolbar and among the accelerators, so a disabled
// command can be tried by each route.
const MenuItemDef kFunctionPopup[] = {
    {ID_T_LEVEL, "选择关(&G)\tAlt+G "},
    {ID_T_NUMBER, "步数(&M)..."},
    {ID_SEPARATOR, nullptr},
    {ID_T_NEVER, "不可用(&U)"},
};
const PopupDef kMainMenu[] = {{"游戏(&G)", kGamePopup}, {"功能(&F)", kFunctionPopup}};
const MenuItemDef kShowPopup[] = {{ID_T_SOUND, "声效(&A)"}, {ID_SEPARATOR, nullptr}, {ID_APP_EXIT, "退出(&X)"}};
const MenuItemDef kHelpPopup[] = {{ID_APP_ABOUT, "关于(&A)..."}};
const PopupDef kSecondMenu[] = {{"演示(&D)", kShowPopup}, {"帮助(&H)", kHelpPopup}};
const MenuDef kMenus[] = {{IDR_TEST, kMainMenu}, {IDR_TEST_SECOND, kSecondMenu}};

// Separators take no picture: these seven entries use the five pictures of TestStrip. A button
// added here needs one more in the strip.
const UINT kButtons[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_SEPARATOR, ID_T_SOUND, ID_T_LEVEL, ID_SEPARATOR, ID_T_NEVER};
const UINT kButtons2[] = {ID_T_SOUND, ID_SEPARATOR, ID_APP_ABOUT};
const ToolBarDef kToolBars[] = {{IDR_TEST, IDB_TEST_STRIP, 20, 22, kButtons}, {IDR_TEST_BAR2, IDB_TEST_STRIP2, 20, 22, kButtons2}};

const AcceleratorDef kAccelerators[] = {
    {'N', MOD_CONTROL, ID_FILE_NEW},
    {'O', MOD_CONTROL, ID_FILE_OPEN},
    {'S', MOD_CONTROL, ID_FILE_SAVE},
    {'G', MOD_ALT, ID_T_LEVEL},
    {'U', MOD_ALT, ID_T_NEVER},
};
const AcceleratorTableDef kAcceleratorTables[] = {{IDR_TEST, kAccelerators}};

// For a command, the text before the line break is the long description and the text after it the
// short one. The strings of the panes are samples as wide as the text each pane has to hold.
const StringDef kStrings[] = {
    {IDR_TEST, "测试窗\n\nTest\n\n\nTest.Document\nTest Document"},
    {AFX_IDS_APP_TITLE, "测试程序"},
    {AFX_IDS_IDLEMESSAGE, "就绪"},
    {ID_T_PANE_LIMIT, "          "},
    {ID_T_PANE_STEPS, "            "},
    {ID_T_PANE_CLOCK, "00:00:00"},
    {ID_FILE_NEW, "开始新局\n新局"},
    {ID_FILE_OPEN, "打开旧局\n打开"},
    {ID_FILE_SAVE, "保存\n保存"},
    {ID_T_SOUND, "声效开关\n声效"},
    {ID_T_LEVEL, "选择关数\n选关"},
    {ID_T_NUMBER, "最大步数\n步数"},
    {ID_T_NEVER, "从不可用\n不可用"},
    {ID_APP_ABOUT, "显示版本信息\n关于"},
    {ID_APP_EXIT, "退出程序\n退出"},
};

const ControlDef kNumberControls[] = {
    {ControlKind::Edit, IDC_TEST_NUMBER, "", 71, 7, 17, 13, 0x50832000},
    {ControlKind::Button, IDCANCEL, "取消", 49, 34, 39, 14, 0},
    {ControlKind::DefaultButton, IDOK, "确定", 7, 34, 39, 14, 0},
    {ControlKind::Label, -1, "请选择关数:", 27, 10, 41, 9, 0},
    {ControlKind::Icon, -1, "", 7, 7, 20, 20, 0, IDR_TEST},
};
const DialogDef kDialogs[] = {{IDD_TEST_NUMBER, "选关", 95, 55, "宋体", 10, 0x80C80040, kNumberControls}};

// These stay at file scope because the framework is given the address of g_resources, which has to
// remain valid while programs come and go.
std::vector<std::uint8_t> g_stripPng, g_strip2Png, g_iconPng;
PictureDef g_pictures[3];
ResourceSet g_resources;

// A picture as the bytes of its PNG file, as the program holds its own.
std::vector<std::uint8_t> PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {bytes.begin(), bytes.end()};
}

// Each button gets its own hue, 70 degrees on from the last, and the seed shifts the whole strip:
// button 1 has hue 70 with seed 0 and 145 with seed 3. The two toolbars can thus be told apart by
// colour.
QImage MakeStrip(int buttons, int seed) {
  QImage strip(20 * buttons, 22, QImage::Format_ARGB32);
  strip.fill(qRgb(192, 192, 192));
  QPainter p(&strip);
  for (int b = 0; b < buttons; ++b) {
    const QColor ink = QColor::fromHsv((b * 70 + seed * 25) % 360, 255, 110);
    p.fillRect(20 * b + 4, 5, 12, 12, ink);
    p.fillRect(20 * b + 8, 9, 4, 4, QColor(192, 192, 192));  // key grey inside the drawing too
    p.fillRect(20 * b + 2, 18, 16, 1, QColor(255, 255, 255));
  }
  return strip;
}
}  // namespace

QImage TestStrip() { return MakeStrip(5, 0); }

// Blue flips between 0 and 255 from each pixel to the next, so any smoothing in scaling changes
// colours; red and green grow with x and y, up to 248, and give away a shifted picture.
QImage TestIcon() {
  QImage icon(32, 32, QImage::Format_ARGB32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) icon.setPixel(x, y, qRgb(x * 8, y * 8, (x + y) % 2 ? 255 : 0));
  return icon;
}

void UseTestResources() {
  // The pictures are encoded once per process; later calls only register the same set again. The
  // PNG vectors must be filled before g_pictures, and g_pictures before g_resources.
  if (g_stripPng.empty()) {
    g_stripPng = PngBytes(TestStrip());
    g_strip2Png = PngBytes(MakeStrip(2, 3));
    g_iconPng = PngBytes(TestIcon());
    g_pictures[0] = {IDB_TEST_STRIP, g_stripPng};
    g_pictures[1] = {IDB_TEST_STRIP2, g_strip2Png};
    g_pictures[2] = {IDR_TEST, g_iconPng};
    g_resources = {kMenus, kToolBars, kAcceleratorTables, kStrings, kDialogs, g_pictures};
  }
  AfxSetResources(&g_resources);
}

// ---- The view ----

bool TestView::PreCreateWindow() {
  m_clientWidth = 420;
  m_clientHeight = 360;
  return true;
}

// The parity of x + y moves blue by 192, which keeps side neighbours apart. Blue peaks at 192 + 52
// = 244 within the 420 columns, so it never spills into green. Example: (31, 2) gives red 1147 &
// 255 = 123, green 106 and blue 192 + 4 = 196.
std::uint32_t TestView::PatternAt(int x, int y) {
  return 0xFF000000u | static_cast<std::uint32_t>((x * 37) & 0xFF) << 16 | static_cast<std::uint32_t>((y * 53) & 0xFF) << 8 |
         static_cast<std::uint32_t>(((x + y) % 2) * 0xC0 + (x / 30) * 4);
}

// Only the clip is painted, and the colour depends on the position alone, so a partial repaint
// matches a full one.
void TestView::OnDraw(CDC* pDC) {
  CPixels* target = pDC->Target();
  const CRect clip = pDC->Clip();
  for (int y = clip.top; y < clip.bottom; ++y)
    for (int x = clip.left; x < clip.right; ++x) target->At(x, y) = PatternAt(x, y);
}

void TestView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { keys.push_back({nChar, nRepCnt, nFlags}); }

// ---- The dialog ----

void CNumberDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_TEST_NUMBER, m_value);
  DDV_MinMaxInt(pDX, m_value, 1, 100);
}

// ---- The frame ----

bool TestFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style = style;
  cs.x = cs.y = 100;
  return true;
}

// Returning -1 gives up the creation of the frame. The second toolbar is made without WS_VISIBLE,
// so it starts hidden, and the second menu is loaded but not attached here.
int TestFrame::OnCreate(CREATESTRUCT& cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  if (!bar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP) || !bar.LoadToolBar(IDR_TEST)) return -1;
  if (!bar2.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | CBRS_ALIGN_TOP) || !bar2.LoadToolBar(IDR_TEST_BAR2)) return -1;
  static const UINT indicators[] = {ID_SEPARATOR, ID_T_PANE_LIMIT, ID_T_PANE_STEPS, ID_T_PANE_CLOCK};
  if (!status.Create(this, WS_CHILD | WS_VISIBLE) || !status.SetIndicators(indicators)) return -1;
  // The panes have to exist before pane 0 can be set to stretch, hence after SetIndicators.
  status.SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH, 30);
  secondMenu.LoadMenu(IDR_TEST_SECOND);
  return 0;
}

// DoModal returns only when the dialog has closed. The path is stored whatever the outcome, so
// read fileResult before relying on filePath.
void TestFrame::OnOpen() {
  CFileDialog dialog(true, "vek", nullptr, OFN_HIDEREADONLY, "VEK Files (*.vek)|*.vek|All Files(*.*)|*.*||");
  dialog.m_initialDir = fileStart;
  fileResult = dialog.DoModal();
  filePath = dialog.GetPathName();
}

void TestFrame::OnSave() {
  CFileDialog dialog(false, "vek", "第一关", OFN_HIDEREADONLY, "VEK Files (*.vek)|*.vek|All Files(*.*)|*.*||");
  fileResult = dialog.DoModal();
  filePath = dialog.GetPathName();
}

void TestFrame::OnNumber() {
  CNumberDlg dialog;
  dialog.m_value = 7;
  numberResult = dialog.DoModal();
  numberValue = dialog.m_value;
}

// Called with different codes for one id: Command runs it, Update sets its state through `ui`, and
// `ui` is touched under Update alone. Commands without a state rule return false for Update and
// true otherwise; those with a rule return true for both.
bool TestFrame::OnOwnCommand(UINT id, CmdCode code, CCmdUI* ui) {
  const bool update = code == CmdCode::Update;
  const bool run = code == CmdCode::Command;
  switch (id) {
    case ID_FILE_NEW:
      if (run) ++newCount;
      return !update;
    case ID_FILE_OPEN:
      if (run) OnOpen();
      return !update;
    case ID_FILE_SAVE:
      if (run) OnSave();
      return !update;
    case ID_T_NUMBER:
      if (run) OnNumber();
      return !update;
    case ID_T_SOUND:
      if (run) sound = !sound;
      if (update) ui->SetCheck(sound);
      return true;
    case ID_T_LEVEL:
      if (run) ++levelCount;
      if (update) ui->Enable(levelEnabled);
      return true;
    case ID_T_NEVER:
      if (update) ui->Enable(false);
      return true;
    // The clock pane is no command, so it answers to Update alone; each update pass writes the
    // current time, as in 9:05:03.
    case ID_T_PANE_CLOCK:
      if (update) {
        const CTime now = CTime::GetCurrentTime();
        status.SetPaneText(status.CommandToIndex(ID_T_PANE_CLOCK),
                           AfxFormat("%i:%02i:%02i", now.GetHour(), now.GetMinute(), now.GetSecond()), true);
      }
      return update;
    default:
      return false;
  }
}

// ---- Helpers ----

QApplication& EnsureApp() {
  // The platform is chosen when QApplication is built, so this must come before it. A value
  // already set wins, which lets the tests run on a real display.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication keeps references to argc and argv for its whole life, so they must not be locals
  // of one call.
  static int argc = 1;
  static char name[] = "vek-e2e";
  static char* argv[] = {name, nullptr};
  static QApplication* app = nullptr;
  if (!app) {
    app = new QApplication(argc, argv);
    static QTemporaryDir settingsFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    // The game finds its own settings file where Qt would: in the user's settings folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsFolder.path()));
  }
  return *app;
}

// The timer can only quit this inner loop, so the call may be nested inside another loop.
void RunLoop(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

ModalScript& ModalScript::Then(Kind kind, Action action) {
  m_steps.push_back({kind, std::move(action)});
  return *this;
}

// The deadline is counted in ticks of 10 ms, 1000 of them for the default, and covers the whole
// script rather than each step. The timer holds a weak pointer that expires with the script, so a
// late tick never touches a destroyed object.
void ModalScript::Start(int deadlineMs) {
  m_ticksLeft = deadlineMs / 10;
  std::weak_ptr<bool> alive = m_alive;
  QTimer::singleShot(10, [this, alive] {
    if (alive.lock()) Tick();
  });
}

ModalScript::~ModalScript() { *m_alive = false; }

// One poll: it either acts on the front step or waits for the next tick. Once the steps are used
// up it returns without setting another timer, which ends the polling.
void ModalScript::Tick() {
  if (m_steps.empty()) return;
  QWidget* modal = QApplication::activeModalWidget();
  // Message boxes and file dialogs are QDialogs too, so they are tested first and Dialog means
  // whatever is left.
  const auto kindOf = [](QWidget* w) {
    if (qobject_cast<QMessageBox*>(w)) return Kind::Message;
    if (qobject_cast<QFileDialog*>(w)) return Kind::File;
    return Kind::Dialog;
  };
  std::weak_ptr<bool> alive = m_alive;
  auto again = [this, alive] {
    QTimer::singleShot(10, [this, alive] {
      if (alive.lock()) Tick();
    });
  };
  // Time is up: closing the open dialog lets the blocked DoModal return, so the test fails instead
  // of hanging. Clearing the steps makes Done() true here as well; the recorded failure is what
  // tells the two endings apart.
  if (--m_ticksLeft <= 0) {
    ADD_FAILURE() << m_steps.size() << " modal window step(s) never came";
    m_steps.clear();
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(0);
    return;
  }
  // A window of another kind is left alone, and the step goes on waiting until the deadline.
  if (modal && modal->isVisible() && modal->isActiveWindow() && kindOf(modal) == m_steps.front().kind) {
    // The step leaves the queue before it runs, so a tick inside a nested loop finds the following
    // step at the front and cannot run this one twice.
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    // The next tick is due before the action: the action may run a nested modal loop.
    again();
    step.action(modal);
    return;
  }
  again();
}

// `prepared` is the first member of QtProgram, and members are built in order of declaration, so
// this runs before the window system and the app are made.
QtProgram::Prepared::Prepared() {
  EnsureApp();
  UseTestResources();
}

// The window system is set before the frame is made, and a style must be stored before LoadFrame
// because PreCreateWindow reads it; 0 keeps the frame's default. The final waits matter to tests
// that send keys or answer modal windows, which need an active window.
QtProgram::QtProgram(UINT frameStyle) {
  AfxSetWindowSystem(&windowSystem);
  frame = std::make_unique<TestFrame>();
  if (frameStyle) frame->style = frameStyle;
  CCreateContext context{nullptr, [] { return std::make_unique<TestView>(); }};
  if (!frame->LoadFrame(IDR_TEST, &context)) {
    ADD_FAILURE() << "the frame was not made";
    return;
  }
  app.m_pMainWnd = frame.get();
  frame->GetActiveView()->OnInitialUpdate();
  frame->CenterWindow();
  frame->ShowWindow();
  if (!QTest::qWaitForWindowExposed(Window(), kWindowShownTimeoutMs)) ADD_FAILURE() << "the frame was never shown";
  if (!QTest::qWaitForWindowActive(Window(), kWindowShownTimeoutMs)) ADD_FAILURE() << "the frame never became active";
}

// The window goes before the frame object, and both before the window system, a member that
// outlives this body. Deletions Qt has postponed are carried out by hand, as no loop may run again
// before the next program starts.
QtProgram::~QtProgram() {
  if (frame) frame->DestroyWindow();
  frame.reset();
  app.m_pMainWnd = nullptr;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// These casts rely on the Qt window system having made the native objects, and hold only while the
// frame has its window.
QMainWindow* QtProgram::Window() const { return static_cast<QMainWindow*>(frame->m_native); }
QWidget* QtProgram::ViewWidget() const { return static_cast<QWidget*>(frame->GetActiveView()->m_native); }
TestView* QtProgram::View() const { return static_cast<TestView*>(frame->GetActiveView()); }
