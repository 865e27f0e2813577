#include "platform/qt/qt_window_system.h"

#include <ctime>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <algorithm>


#include "platform/app.h"
#include "platform/bars.h"
#include "platform/frame.h"
#include "platform/pictures/picture_loader.h"
#include "platform/qt/qt_bell.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_keys.h"
#include "platform/qt/qt_pictures.h"
#include "platform/qt/qt_settings.h"
#include "platform/wnd.h"

namespace {
QString Utf8(const std::string& text) { return QString::fromStdString(text); }

bool HasAccelerator(const CFrameWnd& frame, UINT key, UINT modifiers) {
  const AcceleratorTableDef* table = frame.Accelerators();
  if (!table) return false;
  return std::any_of(table->entries.begin(), table->entries.end(),
                     [&](const AcceleratorDef& a) { return a.key == key && a.modifiers == modifiers; });
}

// The frame whose window a widget belongs to, while no modal window or popup menu is up.
CFrameWnd* KeyboardFrameFor(QObject* receiver) {
  auto* widget = qobject_cast<QWidget*>(receiver);
  if (!widget) return nullptr;  // the QWindow gets the event first; its widget follows
  auto* window = dynamic_cast<QtFrameWindow*>(widget->window());
  if (!window || !window->frame) return nullptr;
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return nullptr;
  // The menu bar keeps its own keyboard navigation once it has the focus.
  if (qobject_cast<QMenuBar*>(widget)) return nullptr;
  return window->frame;
}

// The window system made last: only its hooks act (a test program may make several in turn).
const void* g_current = nullptr;

// The game speaks Chinese whatever the user's locale, and so do Qt's own texts in its windows
// (the file dialogs): Qt's Chinese translation, once per application.
void SpeakChinese() {
  static const QCoreApplication* done = nullptr;
  if (done == QCoreApplication::instance()) return;
  done = QCoreApplication::instance();
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  QLocale::setDefault(chinese);
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
}

// Bit 14 of a key's flags: the key was already down (auto-repeat).
constexpr UINT kKeyWasDown = 0x4000;
}  // namespace

// Keys in a frame go through the framework's accelerators first; the idle pass runs when the loop
// is about to wait.
class CQtWindowSystem::Hooks : public QObject {
 public:
  explicit Hooks(const CQtWindowSystem* owner) : m_owner(owner) {
    qApp->installEventFilter(this);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
      connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { Idle(); });
  }
  ~Hooks() override {
    if (qApp) qApp->removeEventFilter(this);
  }

  bool eventFilter(QObject* receiver, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (g_current != m_owner) return false;
    if (type == QEvent::Show) {
      TakeAnySizeOnWayland(receiver);
      return false;
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::Wheel) {
      OtherClick(receiver, event);
      return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
    CFrameWnd* frame = KeyboardFrameFor(receiver);
    if (!frame) return false;
    // Every key is input for the view, also one that Qt takes for a menu's mnemonic before it is
    // pressed, or one with no code of ours.
    frame->DispatchOtherInput();
    auto* key = static_cast<QKeyEvent*>(event);
    const UINT vk = VirtualKeyFromQt(key->key());
    if (vk == 0) return false;
    const UINT mods = ModifiersFromQt(key->modifiers());
    if (type == QEvent::ShortcutOverride) {
      // Claim accelerator keys before Qt looks for a shortcut (a menu mnemonic such as Alt+G):
      // the key press that follows runs the accelerator.
      if (!HasAccelerator(*frame, vk, mods)) return false;
      event->accept();
      return true;
    }
    if (frame->TranslateAccelerator(vk, mods)) return true;
    // Alt with a letter may still open a menu by its mnemonic.
    if ((mods & MOD_ALT) && vk >= 'A' && vk <= 'Z') return false;
    frame->DispatchKeyDown(vk, static_cast<UINT>(std::max(1, key->count())), key->isAutoRepeat() ? kKeyWasDown : 0);
    return true;
  }

  // A Wayland compositor may configure any window maximised or full screen (Qt's own title bar offers
  // it), and the window must then take the size it is given or the connection ends, and the game
  // with it. A window of fixed size keeps that size as its least only, on that platform; its own
  // layout still gives it its size whenever it is shown or laid out again.
  static void TakeAnySizeOnWayland(QObject* receiver) {
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || !widget->isWindow() || QGuiApplication::platformName() != QLatin1String("wayland")) return;
    if (widget->windowType() != Qt::Window && widget->windowType() != Qt::Dialog) return;
    // After the window's own show handling, which may fix its size again (message boxes do).
    QTimer::singleShot(0, widget, [widget] {
      if (QWindow* window = widget->windowHandle()) window->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    });
  }

  // A click or wheel turn in a frame that the view's own button messages do not carry: anywhere
  // outside the view (bars, gaps, the menu bar), or with another button or the wheel on it.
  static void OtherClick(QObject* receiver, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget) return;
    auto* window = dynamic_cast<QtFrameWindow*>(widget->window());
    if (!window || !window->frame) return;
    if (event->type() != QEvent::Wheel && widget == window->viewWidget) {
      const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
      if (button == Qt::LeftButton || button == Qt::RightButton) return;
    }
    window->frame->DispatchOtherInput();
  }

  void Idle() {
    if (m_inIdle || g_current != m_owner) return;
    m_inIdle = true;
    if (CWinApp* app = AfxGetApp()) app->OnIdle();
    m_inIdle = false;
  }

 private:
  const CQtWindowSystem* m_owner;
  bool m_inIdle = false;
};

CQtWindowSystem::CQtWindowSystem() : m_hooks(std::make_unique<Hooks>(this)) {
  g_current = this;
  SpeakChinese();
  // The framework ends the loop itself (OnClose); a closed message window must never end it.
  QApplication::setQuitOnLastWindowClosed(false);
}

CQtWindowSystem::~CQtWindowSystem() {
  if (g_current == this) g_current = nullptr;
  m_workers.reset();
  for (auto& [id, timer] : m_timers) delete timer;
}

// ---- Windows ----

bool CQtWindowSystem::CreateFrameWindow(CFrameWnd& frame) {
  auto* window = new QtFrameWindow(&frame);
  frame.m_native = window;
  window->setWindowTitle(Utf8(frame.GetWindowText()));
  const CREATESTRUCT& cs = frame.m_createStruct;
  if (cs.x != 0 || cs.y != 0) window->move(cs.x, cs.y);
  const QImage icon = ImageFromPixels(LoadPicture(frame.m_nIDResource));
  if (!icon.isNull()) window->setWindowIcon(CrispIcon(icon, QImage()));
  window->SetMenuDef(frame.GetMenu() ? frame.GetMenu()->Def() : nullptr);
  return true;
}

void CQtWindowSystem::DestroyFrameWindow(CFrameWnd& frame) {
  QtFrameWindow* window = FrameWindowOf(frame);
  if (!window) return;
  window->Detach();
  if (CView* view = frame.GetActiveView()) view->m_native = nullptr;
  for (CToolBar* bar : frame.m_toolBars) bar->m_native = nullptr;
  if (frame.m_statusBarPtr) frame.m_statusBarPtr->m_native = nullptr;
  frame.m_native = nullptr;
  window->hide();
  // Possibly called from the window's own close event: it goes once that has returned.
  window->deleteLater();
}

bool CQtWindowSystem::CreateViewWindow(CFrameWnd& frame, CView& view) {
  QtFrameWindow* window = FrameWindowOf(frame);
  if (!window) return false;
  auto* widget = new QtViewWidget(&view, window);
  window->setCentralWidget(widget);
  window->viewWidget = widget;
  view.m_native = widget;
  widget->setFocus();
  return true;
}

bool CQtWindowSystem::CreateToolBarWindow(CFrameWnd& frame, CToolBar& bar) {
  QtFrameWindow* window = FrameWindowOf(frame);
  if (!window) return false;
  bar.m_native = window->AddToolBar(bar);
  return true;
}

bool CQtWindowSystem::CreateStatusBarWindow(CFrameWnd& frame, CStatusBar& bar) {
  QtFrameWindow* window = FrameWindowOf(frame);
  if (!window) return false;
  auto* statusBar = new QtStatusBar(&bar, window);
  window->setStatusBar(statusBar);
  bar.m_native = statusBar;
  statusBar->Rebuild();
  return true;
}

void CQtWindowSystem::ShowFrameWindow(CFrameWnd& frame) {
  QtFrameWindow* window = FrameWindowOf(frame);
  if (!window) return;
  window->FitToContents();
  window->show();
  // Shown, the bars have their final sizes: fit again, and centre again if the size changed.
  const QSize before = window->size();
  window->FitToContents();
  if (window->centred && window->size() != before) window->CentreOnScreen();
  window->activateWindow();
  window->raise();
  if (window->viewWidget) window->viewWidget->setFocus(Qt::ActiveWindowFocusReason);
}

void CQtWindowSystem::CenterFrameWindow(CFrameWnd& frame) {
  QtFrameWindow* window = FrameWindowOf(frame);
  if (!window) return;
  window->FitToContents();
  window->centred = true;
  window->CentreOnScreen();
}

void CQtWindowSystem::SetWindowTitle(CWnd& wnd, const std::string& title) {
  if (auto* frame = dynamic_cast<CFrameWnd*>(&wnd))
    if (QtFrameWindow* window = FrameWindowOf(*frame)) window->setWindowTitle(Utf8(title));
}

void CQtWindowSystem::SetMenuBar(CFrameWnd& frame, const MenuDef* menu) {
  if (QtFrameWindow* window = FrameWindowOf(frame)) window->SetMenuDef(menu);
}

void CQtWindowSystem::SetToolBarVisible(CFrameWnd&, CToolBar& bar, bool visible) {
  if (auto* toolBar = static_cast<QToolBar*>(bar.m_native)) toolBar->setVisible(visible);
}

void CQtWindowSystem::StatusPaneChanged(CStatusBar& bar, int index, bool now) {
  if (auto* statusBar = static_cast<QtStatusBar*>(bar.m_native)) statusBar->SyncPane(index, now);
}

int CQtWindowSystem::StatusTextWidth(const std::string& text) {
  // Measured in the font a pane shows its text in: a label in a status bar.
  QStatusBar bar;
  QLabel pane(&bar);
  return QFontMetrics(pane.font()).horizontalAdvance(Utf8(text)) + kPanePadding;
}

void CQtWindowSystem::CommandStateChanged(UINT id, const CommandState& state) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* window = dynamic_cast<QtFrameWindow*>(top); window && window->frame) window->ApplyCommandState(id, state);
}

void CQtWindowSystem::InvalidateRect(CWnd& wnd, const CRect& rect, bool) {
  if (!wnd.m_native) return;
  const QRect r(rect.left, rect.top, rect.Width(), rect.Height());
  if (auto* view = dynamic_cast<CView*>(&wnd)) {
    ViewWidgetOf(*view)->Invalidate(r);
    return;
  }
  static_cast<QWidget*>(wnd.m_native)->update(r);
}

void CQtWindowSystem::UpdateWindow(CWnd& wnd) {
  if (!wnd.m_native) return;
  if (auto* view = dynamic_cast<CView*>(&wnd)) {
    ViewWidgetOf(*view)->RepaintPending();
    return;
  }
  if (auto* frame = dynamic_cast<CFrameWnd*>(&wnd))
    if (QtFrameWindow* window = FrameWindowOf(*frame); window && window->viewWidget)
      window->viewWidget->RepaintPending();
}

// ---- Timers ----

namespace {
// A periodic timer that goes on ticking while its own handler runs a modal window (a tick's message
// box or file dialog). Qt fires no timer again before its handler has returned, so each depth of
// nesting has a QTimer of its own: the one a level deeper runs while a handler is busy.
class TickTimer : public QObject {
 public:
  TickTimer(int periodMs, std::function<void()> onTick) : m_periodMs(periodMs), m_onTick(std::move(onTick)) {
    Level(0)->start();
  }
  ~TickTimer() override { *m_alive = false; }

  void Stop() {
    m_stopped = true;
    for (QTimer* t : m_levels) t->stop();
  }

 private:
  QTimer* Level(std::size_t depth) {
    while (m_levels.size() <= depth) {
      auto* timer = new QTimer(this);
      timer->setTimerType(Qt::PreciseTimer);
      timer->setInterval(m_periodMs);
      const std::size_t level = m_levels.size();
      connect(timer, &QTimer::timeout, this, [this, level] { Fire(level); });
      m_levels.push_back(timer);
    }
    return m_levels[depth];
  }

  void Fire(std::size_t level) {
    if (m_stopped || level != m_depth) return;
    const std::shared_ptr<bool> alive = m_alive;
    ++m_depth;
    Level(m_depth)->start();
    m_onTick();
    // The handler may have stopped the timer, or a nested run may have deleted it.
    if (!*alive) return;
    m_levels[m_depth]->stop();
    --m_depth;
  }

  int m_periodMs;
  std::function<void()> m_onTick;
  std::vector<QTimer*> m_levels;
  std::size_t m_depth = 0;
  bool m_stopped = false;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
}  // namespace

UINT CQtWindowSystem::StartTimer(UINT periodMs, std::function<void()> onTick) {
  const UINT id = m_nextTimerId++;
  m_timers[id] = new TickTimer(static_cast<int>(periodMs), std::move(onTick));
  return id;
}

void CQtWindowSystem::StopTimer(UINT timerId) {
  const auto it = m_timers.find(timerId);
  if (it == m_timers.end()) return;
  auto* timer = static_cast<TickTimer*>(it->second);
  m_timers.erase(it);
  timer->Stop();
  // It may be the timer whose tick is running now.
  timer->deleteLater();
}

// ---- Background work ----

void CQtWindowSystem::Post(std::function<void()> work) {
  // A queued call runs in the thread of its context object, the user-interface thread, when the
  // loop (the innermost one running) next gets to it.
  QMetaObject::invokeMethod(m_hooks.get(), std::move(work), Qt::QueuedConnection);
}

void CQtWindowSystem::RunTask(std::shared_ptr<CBackgroundTask> task) {
  if (!m_workers) {
    QObject* context = m_hooks.get();
    // A queued call runs in the thread of its context object: the user-interface thread.
    m_workers = std::make_unique<CWorkerThreads>([context](std::function<void()> delivery) {
      QMetaObject::invokeMethod(context, std::move(delivery), Qt::QueuedConnection);
    });
  }
  m_workers->Run(std::move(task));
}

void CQtWindowSystem::SetBusyPointer(CWnd& wnd, bool busy) {
  auto* widget = static_cast<QWidget*>(wnd.m_native);
  if (!widget) return;
  // Over the whole window, bars included; every part of it still takes input.
  if (busy) widget->window()->setCursor(Qt::BusyCursor);
  else widget->window()->unsetCursor();
}

// ---- Small services ----

// On X11 the pointer changes at once (the window system sends it without waiting for the loop).
void CQtWindowSystem::SetBusyCursor(bool busy) {
  if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

void CQtWindowSystem::Beep(UINT) {
  // The theme's bell; where there is none the display's, and where the card fails the display's too.
  if (!m_bell)
    m_bell = std::make_unique<QtBell>([] { QMetaObject::invokeMethod(qApp, [] { QApplication::beep(); }, Qt::QueuedConnection); });
  if (!m_bell->Ring()) QApplication::beep();
}

CPixels CQtWindowSystem::LoadPicture(UINT id) {
  const PictureDef* def = AfxFindPicture(id);
  return def ? DecodePng(def->png) : CPixels{};
}

LocalTime CQtWindowSystem::Now() {
  // The clock pane asks at every idle pass: localtime_r reads the time zone once, where
  // QDateTime::currentDateTime checks the zone file on every call.
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

void CQtWindowSystem::SetSettingsScope(const std::string& organisation, const std::string& application) {
  if (m_settings) m_settings->Flush();
  m_settings.reset();
  m_organisation = organisation;
  m_application = application;
}

QtSettingsFile& CQtWindowSystem::Settings() {
  if (!m_settings) m_settings = std::make_unique<QtSettingsFile>(QtSettingsFile::PathFor(Utf8(m_organisation), Utf8(m_application)));
  return *m_settings;
}

std::string CQtWindowSystem::ReadSetting(const std::string& section, const std::string& key) {
  return Settings().Value(Utf8(section + "/" + key)).toStdString();
}

void CQtWindowSystem::WriteSetting(const std::string& section, const std::string& key, const std::string& value) {
  Settings().SetValue(Utf8(section + "/" + key), Utf8(value));
}

void CQtWindowSystem::FlushSettings() {
  if (m_settings) m_settings->Flush();
}

int CQtWindowSystem::RunMessageLoop() {
  // The main window may have closed before the loop started (a failed start-up).
  if (!m_quitRequested) m_quitCode = QApplication::exec();
  // The bell's thread ends with the loop, before the program's own end.
  m_bell.reset();
  m_quitRequested = false;
  return m_quitCode;
}

void CQtWindowSystem::QuitMessageLoop(int exitCode) {
  m_quitRequested = true;
  m_quitCode = exitCode;
  QCoreApplication::exit(exitCode);
}
