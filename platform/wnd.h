// Windows and views: title, invalidation, timers, message windows, key and timer handling, paint.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/background.h"
#include "platform/cmd_target.h"
#include "platform/dc.h"
#include "platform/types.h"

class CDocument;
class CFrameWnd;
struct CCreateContext;

class CWnd : public CCmdTarget {
 public:
  ~CWnd() override;

  void SetWindowText(const std::string& text);
  const std::string& GetWindowText() const { return m_title; }
  // Marks the whole client area or a rectangle for painting. The background is never erased.
  void Invalidate(bool erase = true);
  void InvalidateRect(const CRect* rect, bool erase = true);
  void UpdateWindow();
  CRect GetClientRect() const { return {0, 0, m_clientWidth, m_clientHeight}; }

  // Timers by id: each expiry calls OnTimer(id).
  UINT SetTimer(UINT id, UINT periodMs);
  bool KillTimer(UINT id);

  // A modal message window; caption defaults to the application's name. Returns the button pressed.
  int MessageBox(const std::string& text, const char* caption = nullptr, UINT type = MB_OK);

  virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual void OnTimer(UINT nIDEvent);
  // Mouse buttons and moves over the window, at client coordinates; `nFlags` holds MK_ bits.
  virtual void OnLButtonDown(UINT nFlags, CPoint point);
  virtual void OnLButtonUp(UINT nFlags, CPoint point);
  virtual void OnRButtonDown(UINT nFlags, CPoint point);
  virtual void OnMouseMove(UINT nFlags, CPoint point);
  // The second press of a double click; by default a press like the first.
  virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
  // Input that reaches none of the messages above: a key with no virtual-key code (a modifier alone,
  // a key of no code of ours), a key a menu takes by its mnemonic, a click or a wheel turn outside
  // the view or with another button. By default nothing.
  virtual void OnOtherInput();

  // Background work (platform/background.h): `work` runs on a worker thread until it is done, it is
  // cancelled, or `budgetMs` have passed (its control says which); its result then arrives here, on the
  // user-interface thread, at OnTaskDone, unless CancelTask came first.
  UINT StartTask(TaskWork work, UINT budgetMs);
  void CancelTask(UINT id);
  void CancelAllTasks();
  virtual void OnTaskDone(UINT taskId, std::unique_ptr<CTaskResult> result);
  // The pointer over the window shows that work is going on (the window keeps working).
  void SetBusyPointer(bool busy);

  // For the window system.
  void* m_native = nullptr;
  int m_clientWidth = 0;
  int m_clientHeight = 0;

 protected:
  std::string m_title;

 private:
  std::map<UINT, UINT> m_timers;  // our id -> window system's id
  std::map<UINT, std::shared_ptr<CTaskControl>> m_tasks;  // tasks whose answer is awaited
  UINT m_nextTaskId = 1;
};

class CView : public CWnd {
 public:
  ~CView() override;
  CDocument* GetDocument() const { return m_pDocument; }

  // Window creation; the default asks the window system for the child window.
  virtual bool PreCreateWindow();
  virtual bool Create(CFrameWnd* parent, CCreateContext* context);
  virtual void OnInitialUpdate();
  virtual void OnDraw(CDC* pDC) = 0;

  bool OnCmdMsg(UINT id, CmdCode code, CCmdUI* ui) override;

  // For the window system: paints the clip rectangle of the window's own image and returns it.
  const CPixels& Paint(const CRect& clip);
  const CPixels& WindowImage() const { return m_windowImage; }

  CFrameWnd* m_pFrame = nullptr;
  CDocument* m_pDocument = nullptr;

 private:
  CPixels m_windowImage;  // what the window shows: every paint draws into it
};
