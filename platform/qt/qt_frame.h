// The Qt widgets behind the framework's windows: the frame (a QMainWindow with the menus, toolbars and
// status bar), the view and the status bar's panes. Shared by the window system's source files.
#pragma once
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QRegion>
#include <QStatusBar>
#include <QToolBar>
#include <map>
#include <vector>

#include "platform/frame.h"

class QAction;
class QMenu;

// A view: fixed size, painted from the framework view's own image, never erased first.
class QtViewWidget : public QWidget {
 public:
  QtViewWidget(CView* view, QWidget* parent);
  QSize sizeHint() const override { return minimumSize(); }
  // Marks a part for painting; `RepaintPending` paints what is marked now.
  void Invalidate(const QRect& rect);
  void RepaintPending();

  CView* view;  // null once the framework let go of it

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QRegion m_pending;
};

// The status bar: one sunken pane per framework pane, pane 0 stretching when its style says so.
class QtStatusBar : public QStatusBar {
 public:
  QtStatusBar(CStatusBar* bar, QWidget* parent);
  // Makes the panes match the framework's (count, texts, widths, styles).
  void Rebuild();
  void SyncPane(int index, bool now);
  QLabel* PaneLabel(int index) const;

  CStatusBar* bar;

 private:
  std::vector<QLabel*> m_panes;
  std::vector<bool> m_stretch;
};

// The frame window.
class QtFrameWindow : public QMainWindow {
 public:
  explicit QtFrameWindow(CFrameWnd* frame);

  // The one action of a command id, shared by its menu items and toolbar buttons.
  QAction* ActionFor(UINT id);
  QAction* FindAction(UINT id) const;
  void ApplyCommandState(UINT id, const CommandState& state);
  void SetMenuDef(const MenuDef* menu);
  const MenuDef* MenuDefShown() const { return m_menuDef; }
  QToolBar* AddToolBar(CToolBar& bar);
  // Fixes the window's size to what it needs with one toolbar shown (unless the style lets it resize).
  void FitToContents();
  // The framework lets go of the window: no more calls into it.
  void Detach();

  CFrameWnd* frame;
  QPointer<QtViewWidget> viewWidget;
  bool resizable = false;
  bool maximisable = false;
  bool centred = false;  // CenterWindow asked for it
  // Centres the window on its screen: its frame, once a window manager has given it one.
  void CentreOnScreen();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  QMenu* createPopupMenu() override { return nullptr; }

 private:
  std::vector<QMenu*>& MenusFor(const MenuDef* def);
  std::map<UINT, QAction*> m_actions;
  std::map<const MenuDef*, std::vector<QMenu*>> m_menus;
  const MenuDef* m_menuDef = nullptr;
  bool m_frameCentred = false;  // centred with the window manager's frame counted
};

// The Qt window of a framework window, if it has one.
QtFrameWindow* FrameWindowOf(const CFrameWnd& frame);
QtViewWidget* ViewWidgetOf(const CView& view);
