// The frame window: creation, menus, toolbars, the status bar, accelerators, command routing and the
// enabling pass.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/bars.h"
#include "platform/wnd.h"
#include "platform/window_system.h"

class CDocument;
class CView;

struct CREATESTRUCT {
  int x = 0, y = 0, cx = 0, cy = 0;
  UINT style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
  std::string name;
};

struct CCreateContext {
  CDocument* document = nullptr;
  std::function<std::unique_ptr<CView>()> makeView;
};

class CFrameWnd : public CWnd {
 public:
  ~CFrameWnd() override;

  // Makes the window from a resource id: its menu, accelerators and title, then OnCreate.
  bool LoadFrame(UINT resourceId, CCreateContext* context);
  virtual bool PreCreateWindow(CREATESTRUCT& cs);
  // Makes the view from the creation context; returns 0, or -1 on failure.
  virtual int OnCreate(CREATESTRUCT& cs);
  virtual void OnClose();
  void DestroyWindow();

  CView* GetActiveView() const { return m_view.get(); }
  CMenu* GetMenu() const { return m_menu; }
  void SetMenu(CMenu* menu);
  void ShowControlBar(CToolBar* bar, bool show, bool delay);
  // Sets of bars shown one at a time: a menu with its toolbar, named by a resource id. Showing a set
  // hides the other sets' toolbars, then shows its own and puts its menu up; an id never added does
  // nothing. So code below the frame can switch the bars without knowing the frame's class.
  void AddBarSet(UINT id, CMenu* menu, CToolBar* toolBar);
  void ShowBarSet(UINT id);
  void DockControlBar(CToolBar* /*bar*/) {}
  void EnableDocking(UINT sides) { m_dockSides = sides; }
  void CenterWindow();
  void ShowWindow();
  void RecalcLayout() {}

  // The status bar's first pane: a command's prompt, or the idle message.
  void SetMessageText(const std::string& text);
  void SetMessageTextForCommand(UINT id);
  void SetIdleMessage();
  // While work goes on in the background, the text pane 0 shows when idle instead of the idle message
  // (a prompt still shows while a menu item is highlighted); empty ends it.
  void SetBusyMessage(const std::string& text);

  // Routing: the active view (and its document), then the frame, then the application.
  bool OnCmdMsg(UINT id, CmdCode code, CCmdUI* ui) override;
  // The enabling rule's answer; a command without rule or handler is disabled.
  CommandState QueryCommandState(UINT id);
  // Runs a command from a menu item, a toolbar button or an accelerator, if its rule allows it.
  bool ExecuteCommand(UINT id);
  // Looks up an accelerator; a match always takes the key, and its command runs if enabled.
  bool TranslateAccelerator(UINT key, UINT modifiers);
  // A key that no accelerator took goes to the view.
  void DispatchKeyDown(UINT key, UINT repeat = 1, UINT flags = 0);
  // Input in the frame that no other message carries goes to the view.
  void DispatchOtherInput();
  // The enabling pass of a menu popup about to open.
  void OnInitMenuPopup(const PopupDef& popup);
  // The idle pass: toolbar buttons and status panes.
  void OnIdleUpdate();

  // Bars the frame owns register themselves here for the window system.
  std::vector<CToolBar*> m_toolBars;
  CStatusBar* m_statusBarPtr = nullptr;
  CREATESTRUCT m_createStruct;
  UINT m_nIDResource = 0;  // menu, accelerators, title and icon come from this id
  const AcceleratorTableDef* Accelerators() const { return m_accelerators; }

 protected:
  std::unique_ptr<CView> m_view;
  CMenu m_defaultMenu;
  CMenu* m_menu = nullptr;
  const AcceleratorTableDef* m_accelerators = nullptr;
  UINT m_dockSides = 0;
  bool m_created = false;
  CCreateContext* m_context = nullptr;
  struct BarSet {
    UINT id;
    CMenu* menu;
    CToolBar* toolBar;
  };
  std::vector<BarSet> m_barSets;

 private:
  void UpdateCommandUI(UINT id);
  std::map<UINT, CommandState> m_lastStates;
  std::string m_busyMessage;
};
