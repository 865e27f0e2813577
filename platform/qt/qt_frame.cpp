#include "platform/qt/qt_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOptionMenuItem>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "platform/qt/qt_pictures.h"
#include "platform/window_system.h"

namespace {
const char* const kCommandProperty = "vekCommand";
const char* const kCheckedProperty = "vekChecked";

QString Utf8(const char* text) { return QString::fromUtf8(text ? text : ""); }
QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// A menu's style with one change: a greyed item can be highlighted, so its prompt shows too. It is
// drawn on the highlight, its text still greyed.
class GreyedItemsHighlight : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* data) const override {
    if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuItem && item && (item->state & State_Selected) && !(item->state & State_Enabled)) {
      painter->fillRect(item->rect, item->palette.brush(QPalette::Active, QPalette::Highlight));
      QStyleOptionMenuItem unselected = *item;
      unselected.state &= ~State_Selected;
      QProxyStyle::drawControl(element, &unselected, painter, widget);
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

// The menu bar's style with one change: it never takes the keyboard for itself (after Alt alone, or
// when Escape closes a popup it opened). The keys stay with the window, so accelerators and arrows
// act in every state; popups still open by click and by mnemonic, and are walked by keys while open.
class NoKeyboardMenuBar : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* data) const override {
    if (hint == SH_MenuBar_AltKeyNavigation) return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};
}  // namespace

QtFrameWindow* FrameWindowOf(const CFrameWnd& frame) { return static_cast<QtFrameWindow*>(frame.m_native); }
QtViewWidget* ViewWidgetOf(const CView& view) { return static_cast<QtViewWidget*>(view.m_native); }

// ---- The view ----

QtViewWidget::QtViewWidget(CView* v, QWidget* parent) : QWidget(parent), view(v) {
  setObjectName("vekView");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAutoFillBackground(false);
  setFocusPolicy(Qt::StrongFocus);
  // Moves arrive with no button held too, as the framework's move message does.
  setMouseTracking(true);
  setFixedSize(v->m_clientWidth, v->m_clientHeight);
}

void QtViewWidget::Invalidate(const QRect& rect) {
  const QRect r = rect.intersected(this->rect());
  if (r.isEmpty()) return;
  m_pending += r;
  update(r);
}

void QtViewWidget::RepaintPending() {
  if (m_pending.isEmpty()) return;
  repaint(m_pending);
}

void QtViewWidget::paintEvent(QPaintEvent* event) {
  m_pending -= event->region();
  if (!view) return;
  const QRect r = event->rect().intersected(rect());
  if (r.isEmpty()) return;
  const CPixels& image = view->Paint(CRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
  QPainter painter(this);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(r.topLeft(), ScaledForScreen(ImageFromPixels(image, r), WholeScaleFactor(devicePixelRatioF())));
}

namespace {
UINT FlagsOf(const QMouseEvent* event) {
  UINT flags = 0;
  if (event->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
  if (event->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
  if (event->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (event->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

// Client coordinates in the board's own pixels, whatever the screen's scale; a fraction of a pixel
// belongs to the pixel it lies in.
CPoint ClientPoint(const QMouseEvent* event) {
  const QPointF p = event->position();
  return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}
}  // namespace

void QtViewWidget::mousePressEvent(QMouseEvent* event) {
  if (!view) return;
  if (event->button() == Qt::LeftButton) view->OnLButtonDown(FlagsOf(event), ClientPoint(event));
  else if (event->button() == Qt::RightButton) view->OnRButtonDown(FlagsOf(event), ClientPoint(event));
}

void QtViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!view) return;
  if (event->button() == Qt::LeftButton) view->OnLButtonDblClk(FlagsOf(event), ClientPoint(event));
  else if (event->button() == Qt::RightButton) view->OnRButtonDown(FlagsOf(event), ClientPoint(event));
}

void QtViewWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (view && event->button() == Qt::LeftButton) view->OnLButtonUp(FlagsOf(event), ClientPoint(event));
}

void QtViewWidget::mouseMoveEvent(QMouseEvent* event) {
  if (view) view->OnMouseMove(FlagsOf(event), ClientPoint(event));
}

// ---- The status bar ----

QtStatusBar::QtStatusBar(CStatusBar* b, QWidget* parent) : QStatusBar(parent), bar(b) {
  setObjectName("vekStatusBar");
  setSizeGripEnabled(false);
}

QLabel* QtStatusBar::PaneLabel(int index) const {
  if (index < 0 || index >= static_cast<int>(m_panes.size())) return nullptr;
  return m_panes[static_cast<std::size_t>(index)];
}

void QtStatusBar::Rebuild() {
  for (QLabel* label : m_panes) {
    removeWidget(label);
    delete label;
  }
  m_panes.clear();
  m_stretch.clear();
  if (!bar) return;
  for (int i = 0; i < bar->PaneCount(); ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QString("vekPane%1").arg(i));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setContentsMargins(2, 0, 2, 0);
    // A fixed gap before the text: Qt's own default for framed labels differs between measuring
    // (a whole "x") and painting (half of one).
    label->setIndent(3);
    const bool stretch = (bar->Pane(i).style & SBPS_STRETCH) != 0;
    m_panes.push_back(label);
    m_stretch.push_back(stretch);
    addWidget(label, stretch ? 1 : 0);
  }
  for (int i = 0; i < bar->PaneCount(); ++i) SyncPane(i, false);
}

void QtStatusBar::SyncPane(int index, bool /*now*/) {
  if (!bar) return;
  if (index < 0 || index >= bar->PaneCount()) return;
  if (static_cast<int>(m_panes.size()) != bar->PaneCount()) {
    Rebuild();
    return;
  }
  const StatusPane& pane = bar->Pane(index);
  QLabel* label = m_panes[static_cast<std::size_t>(index)];
  const bool stretch = (pane.style & SBPS_STRETCH) != 0;
  // The pane's width is its text area; the sunken border and the margins come on top.
  const int width = pane.width + 2 * label->frameWidth() + 4;
  if (stretch != m_stretch[static_cast<std::size_t>(index)]) {
    m_stretch[static_cast<std::size_t>(index)] = stretch;
    removeWidget(label);
    insertWidget(index, label, stretch ? 1 : 0);
    label->show();
  }
  if (stretch) {
    label->setMinimumWidth(width);
    label->setMaximumWidth(QWIDGETSIZE_MAX);
  } else {
    label->setFixedWidth(width);
  }
  // The new text is on the pane at once; it is painted in the same pass of the loop as the board,
  // in one flush to the display. A synchronous repaint of its own cost the running game a fifth of
  // its processor time for the clock alone.
  const QString text = Utf8(pane.text);
  if (label->text() != text) label->setText(text);
}

// ---- The frame ----

QtFrameWindow::QtFrameWindow(CFrameWnd* f) : QMainWindow(nullptr), frame(f) {
  setObjectName("vekFrame");
  setAttribute(Qt::WA_DeleteOnClose, false);
  setContextMenuPolicy(Qt::PreventContextMenu);
  const UINT style = f->m_createStruct.style;
  resizable = (style & WS_THICKFRAME) != 0;
  maximisable = (style & WS_MAXIMIZEBOX) != 0;
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
  if (maximisable) flags |= Qt::WindowMaximizeButtonHint;
  setWindowFlags(flags);
  auto* barStyle = new NoKeyboardMenuBar(menuBar()->style()->name());
  barStyle->setParent(menuBar());
  menuBar()->setStyle(barStyle);
}

void QtFrameWindow::Detach() {
  frame = nullptr;
  if (viewWidget) viewWidget->view = nullptr;
  for (QtStatusBar* s : findChildren<QtStatusBar*>()) s->bar = nullptr;
}

QAction* QtFrameWindow::FindAction(UINT id) const {
  const auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

QAction* QtFrameWindow::ActionFor(UINT id) {
  if (QAction* a = FindAction(id)) return a;
  auto* action = new QAction(this);
  action->setProperty(kCommandProperty, id);
  action->setProperty(kCheckedProperty, false);
  // The framework's accelerators take the keys; Qt's own shortcuts and status tips stay unused.
  action->setShortcuts({});
  action->setShortcutContext(Qt::WidgetShortcut);
  action->setToolTip(Utf8(AfxCommandTooltip(id)));
  action->setIconVisibleInMenu(false);
  connect(action, &QAction::triggered, this, [this, action, id] {
    // A click toggles a checkable action; the framework's rule alone says whether it is checked.
    if (action->isCheckable()) action->setChecked(action->property(kCheckedProperty).toBool());
    if (frame) frame->ExecuteCommand(id);
  });
  m_actions[id] = action;
  return action;
}

void QtFrameWindow::ApplyCommandState(UINT id, const CommandState& state) {
  QAction* action = FindAction(id);
  if (!action) return;
  action->setEnabled(state.enabled);
  action->setProperty(kCheckedProperty, state.checked);
  // Unchecked, an item shows no mark and no empty box: it is checkable only while checked.
  action->setCheckable(state.checked);
  action->setChecked(state.checked);
}

std::vector<QMenu*>& QtFrameWindow::MenusFor(const MenuDef* def) {
  const auto it = m_menus.find(def);
  if (it != m_menus.end()) return it->second;
  std::vector<QMenu*>& menus = m_menus[def];
  for (const PopupDef& popup : def->popups) {
    auto* menu = new QMenu(Utf8(popup.title), this);
    auto* style = new GreyedItemsHighlight(menu->style()->name());
    style->setParent(menu);
    menu->setStyle(style);
    for (const MenuItemDef& item : popup.items) {
      if (item.id == ID_SEPARATOR) {
        menu->addSeparator();
        continue;
      }
      menu->addAction(ActionFor(item.id));
    }
    const PopupDef* popupDef = &popup;
    connect(menu, &QMenu::aboutToShow, this, [this, popupDef] {
      if (frame) frame->OnInitMenuPopup(*popupDef);
    });
    connect(menu, &QMenu::aboutToHide, this, [this] {
      if (frame) frame->SetIdleMessage();
    });
    connect(menu, &QMenu::hovered, this, [this](QAction* action) {
      const QVariant id = action->property(kCommandProperty);
      if (frame && id.isValid()) frame->SetMessageTextForCommand(id.toUInt());
    });
    menus.push_back(menu);
  }
  return menus;
}

void QtFrameWindow::SetMenuDef(const MenuDef* def) {
  m_menuDef = def;
  QMenuBar* bar = menuBar();
  bar->clear();
  if (!def) return;
  std::vector<QMenu*>& menus = MenusFor(def);
  // Texts follow the menu shown, in case two menus word the same command differently.
  for (std::size_t i = 0; i < menus.size() && i < def->popups.size(); ++i) {
    for (const MenuItemDef& item : def->popups[i].items)
      if (item.id != ID_SEPARATOR) ActionFor(item.id)->setText(Utf8(item.text));
    bar->addMenu(menus[i]);
  }
}

QToolBar* QtFrameWindow::AddToolBar(CToolBar& bar) {
  const ToolBarDef* def = bar.Def();
  auto* toolBar = new QToolBar(this);
  toolBar->setObjectName(QString("vekToolBar%1").arg(def ? def->id : 0));
  toolBar->setMovable(false);
  toolBar->setFloatable(false);
  toolBar->setFocusPolicy(Qt::NoFocus);
  toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  toolBar->toggleViewAction()->setEnabled(false);
  addToolBar(Qt::TopToolBarArea, toolBar);
  if (def) {
    toolBar->setIconSize(QSize(def->imageWidth, def->imageHeight));
    const QImage strip = ImageFromPixels(AfxGetWindowSystem().LoadPicture(def->pictureId));
    const QColor face = QApplication::palette().color(QPalette::Active, QPalette::Button);
    int image = 0;
    for (UINT id : def->buttons) {
      if (id == ID_SEPARATOR) {
        toolBar->addSeparator();
        continue;
      }
      QAction* action = ActionFor(id);
      if (!strip.isNull() && action->icon().isNull()) {
        // The glyphs sit on the toolbar's own background, gradient or flat.
        const QImage normal = ToolBarButtonImage(strip, image, def->imageWidth, def->imageHeight, Qt::transparent);
        action->setIcon(CrispIcon(normal, DisabledButtonImage(normal, face)));
      }
      ++image;
      toolBar->addAction(action);
      if (QWidget* button = toolBar->widgetForAction(action)) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setProperty(kCommandProperty, id);
        button->installEventFilter(this);
      }
    }
  }
  toolBar->setVisible(bar.IsVisible());
  return toolBar;
}

void QtFrameWindow::FitToContents() {
  // Measure with exactly one toolbar showing: the bars take turns, and the window must not jump.
  const QList<QToolBar*> bars = findChildren<QToolBar*>(Qt::FindDirectChildrenOnly);
  std::vector<bool> shown;
  int visibleCount = 0, keep = -1;
  for (int i = 0; i < bars.size(); ++i) {
    shown.push_back(!bars[i]->isHidden());
    if (shown.back()) {
      ++visibleCount;
      if (keep < 0) keep = i;
    }
  }
  const bool adjust = !bars.isEmpty() && visibleCount != 1;
  if (adjust) {
    if (keep < 0) keep = 0;
    for (int i = 0; i < bars.size(); ++i) bars[i]->setVisible(i == keep);
  }
  // Sizes are final only once the style has polished every bar.
  ensurePolished();
  layout()->invalidate();
  layout()->activate();
  const QSize need = sizeHint().expandedTo(minimumSizeHint());
  if (adjust) {
    for (int i = 0; i < bars.size(); ++i) bars[i]->setVisible(shown[static_cast<std::size_t>(i)]);
    layout()->invalidate();
  }
  if (resizable) {
    setMinimumSize(need);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(size().expandedTo(need));
  } else {
    setFixedSize(need);
  }
}

void QtFrameWindow::CentreOnScreen() {
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // The title bar and borders are known only once the window manager has framed the shown window.
  const QSize outer = isVisible() ? frameGeometry().size() : size();
  if (isVisible() && outer != size()) m_frameCentred = true;
  move(area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2);
}

void QtFrameWindow::closeEvent(QCloseEvent* event) {
  // The framework decides: OnClose destroys the window and ends the loop for the main window.
  event->ignore();
  if (frame) frame->OnClose();
}

bool QtFrameWindow::event(QEvent* event) {
  // Qt's status tips would cover our panes; prompts come from the framework instead.
  if (event->type() == QEvent::StatusTip) return true;
  // The window manager frames the window after it was placed, with a move or only by the time it
  // activates the window: then the frame is centred, once.
  const QEvent::Type type = event->type();
  if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate) && centred && !m_frameCentred &&
      isVisible() && frameGeometry().size() != size())
    CentreOnScreen();
  return QMainWindow::event(event);
}

bool QtFrameWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
    const QVariant id = watched->property(kCommandProperty);
    if (frame && id.isValid()) {
      if (event->type() == QEvent::Enter)
        frame->SetMessageTextForCommand(id.toUInt());
      else
        frame->SetIdleMessage();
    }
  }
  return QMainWindow::eventFilter(watched, event);
}
