/*
 * Maps a Qt key and its modifiers to the framework's codes in two stateless functions: contiguous
 * runs of keys are shifted by their offset, single keys go through a switch, and flags are tested
 * one by one.
 */
#include "platform/qt/qt_keys.h"

UINT VirtualKeyFromQt(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<UINT>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<UINT>('0' + (key - Qt::Key_0));
  // Key_F3 lies 2 above Key_F1 and so gives VK_F1 + 2; F13 and beyond fall through to 0.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    // Qt reports Shift+Tab as Key_Backtab, so both become VK_TAB and the shift shows only in the
    // modifiers.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Insert: return 0x2D;
    default: return 0;
  }
}

UINT ModifiersFromQt(Qt::KeyboardModifiers modifiers) {
  UINT mods = MOD_NONE;
  if (modifiers & Qt::ShiftModifier) mods |= MOD_SHIFT;
  if (modifiers & Qt::ControlModifier) mods |= MOD_CONTROL;
  if (modifiers & Qt::AltModifier) mods |= MOD_ALT;
  return mods;
}
