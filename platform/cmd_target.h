// Commands: the enabling target `CCmdUI`, command tables, and routing through `CCmdTarget`.
#pragma once
#include <span>
#include <string>

#include "platform/types.h"

class CStatusBar;

// Asked of a command's update rule: may it run, is it checked; for a status pane, its text.
class CCmdUI {
 public:
  explicit CCmdUI(UINT id) : m_nID(id) {}
  void Enable(bool enable = true) { m_enabled = enable; m_enableChanged = true; }
  void SetCheck(int check = 1) { m_checked = check != 0; }
  void SetText(const std::string& text);

  UINT m_nID;
  CStatusBar* m_pOther = nullptr;  // the status bar when the target is one of its panes
  int m_nIndex = -1;               // that pane's index
  bool m_enabled = true;
  bool m_enableChanged = false;
  bool m_checked = false;
};

enum class CmdCode { Command, Update, Probe };

class CCmdTarget {
 public:
  virtual ~CCmdTarget() = default;
  // Runs the command (Command), asks its update rule (Update) or only asks whether a handler
  // exists (Probe). True when this target or one it routes to handles it.
  virtual bool OnCmdMsg(UINT id, CmdCode code, CCmdUI* ui) { return OnOwnCommand(id, code, ui); }

 protected:
  // This class's own command table; routing decides when it is asked.
  virtual bool OnOwnCommand(UINT /*id*/, CmdCode /*code*/, CCmdUI* /*ui*/) { return false; }
};

// One row of a class's command table: the command, its handler and its update rule (either may be null).
template <class T>
struct CommandMapEntry {
  UINT id;
  void (T::*command)();
  void (T::*update)(CCmdUI*);
};

template <class T>
bool DispatchCommandMap(T* self, std::span<const CommandMapEntry<T>> map, UINT id, CmdCode code, CCmdUI* ui) {
  for (const auto& row : map) {
    if (row.id != id) continue;
    switch (code) {
      case CmdCode::Command:
        if (!row.command) continue;
        (self->*row.command)();
        return true;
      case CmdCode::Update:
        if (!row.update) continue;
        (self->*row.update)(ui);
        return true;
      case CmdCode::Probe:
        if (!row.command) continue;
        return true;
    }
  }
  return false;
}
