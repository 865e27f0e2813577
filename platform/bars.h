// Menus, toolbars and the status bar of a frame window.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "platform/types.h"

class CFrameWnd;

class CMenu {
 public:
  bool LoadMenu(UINT id);
  void DestroyMenu() { m_def = nullptr; }
  const MenuDef* Def() const { return m_def; }
  bool IsNull() const { return m_def == nullptr; }

 private:
  const MenuDef* m_def = nullptr;
};

// Window and bar style bits the frame and its bars read.
enum : UINT {
  WS_VISIBLE = 0x10000000,
  WS_CHILD = 0x40000000,
  WS_MAXIMIZEBOX = 0x00010000,
  WS_MINIMIZEBOX = 0x00020000,
  WS_THICKFRAME = 0x00040000,
  WS_SYSMENU = 0x00080000,
  WS_DLGFRAME = 0x00400000,
  WS_CAPTION = 0x00C00000,
  FWS_ADDTOTITLE = 0x00008000,
  WS_OVERLAPPEDWINDOW = 0x00CF0000,
  CBRS_ALIGN_TOP = 0x2000,
  CBRS_ALIGN_BOTTOM = 0x8000,
  CBRS_ALIGN_ANY = 0xF000,
  CBRS_TOOLTIPS = 0x0010,
  CBRS_FLYBY = 0x0020,
  TBSTYLE_FLAT = 0x0800,
  SBPS_STRETCH = 0x08000000,
  AFX_IDW_TOOLBAR = 0xE800,
  AFX_IDW_STATUS_BAR = 0xE801,
};

class CToolBar {
 public:
  bool CreateEx(CFrameWnd* parent, UINT controlStyle, UINT barStyle, UINT childId = AFX_IDW_TOOLBAR);
  bool LoadToolBar(UINT id);
  void EnableDocking(UINT sides) { m_dockSides = sides; }
  const ToolBarDef* Def() const { return m_def; }
  bool IsVisible() const { return m_visible; }

  // For the window system.
  void* m_native = nullptr;
  CFrameWnd* m_pFrame = nullptr;
  UINT m_controlStyle = 0;
  UINT m_barStyle = 0;
  UINT m_childId = 0;
  UINT m_dockSides = 0;
  bool m_visible = false;

 private:
  const ToolBarDef* m_def = nullptr;
};

struct StatusPane {
  UINT id = 0;
  UINT style = 0;
  int width = 0;
  std::string text;
};

class CStatusBar {
 public:
  bool Create(CFrameWnd* parent, UINT style, UINT childId = AFX_IDW_STATUS_BAR);
  // Panes from ids; each pane but a separator (id 0) takes its string as placeholder text and width.
  bool SetIndicators(std::span<const UINT> ids);
  void SetPaneInfo(int index, UINT id, UINT style, int width);
  bool SetPaneText(int index, const std::string& text, bool update = true);
  std::string GetPaneText(int index) const;
  int CommandToIndex(UINT id) const;
  int PaneCount() const { return static_cast<int>(m_panes.size()); }
  const StatusPane& Pane(int index) const { return m_panes.at(static_cast<std::size_t>(index)); }

  // For the window system.
  void* m_native = nullptr;
  CFrameWnd* m_pFrame = nullptr;
  UINT m_style = 0;

 private:
  std::vector<StatusPane> m_panes;
};
