// Plain types and constants of the application framework: rectangles, key codes, message-window flags.
#pragma once
#include <cstdint>

using UINT = unsigned int;

struct CPoint {
  int x = 0, y = 0;
  friend bool operator==(const CPoint&, const CPoint&) = default;
};

struct CRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  CRect Intersect(const CRect& o) const;
  CRect Union(const CRect& o) const;  // bounding box; an empty side is ignored
  friend bool operator==(const CRect&, const CRect&) = default;
};

// Virtual-key codes the game and the framework use.
enum : UINT {
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_DELETE = 0x2E,
  VK_F1 = 0x70,
};

// Mouse message flags: the buttons and modifier keys down when the message was sent.
enum MouseFlags : UINT { MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008 };

// Modifier keys held with a key.
enum KeyModifiers : UINT { MOD_NONE = 0, MOD_SHIFT = 1, MOD_CONTROL = 2, MOD_ALT = 4 };

// Message-window type flags and results.
enum : UINT {
  MB_OK = 0x00,
  MB_OKCANCEL = 0x01,
  MB_ICONSTOP = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_TYPEMASK = 0x0F,
  MB_ICONMASK = 0xF0,
};
enum : int { IDOK = 1, IDCANCEL = 2 };

// Standard command ids of the framework.
enum : UINT {
  ID_SEPARATOR = 0,
  ID_FILE_NEW = 57600,
  ID_FILE_OPEN = 57601,
  ID_FILE_SAVE = 57603,
  ID_APP_ABOUT = 57664,
  ID_APP_EXIT = 57665,
};

// Standard string ids of the framework's own messages.
enum : UINT {
  AFX_IDS_APP_TITLE = 57344,
  AFX_IDS_IDLEMESSAGE = 57345,
  AFX_IDS_UNTITLED = 61443,
  AFX_IDP_FAILED_TO_CREATE_DOC = 61700,
  AFX_IDP_PARSE_INT = 61712,
  AFX_IDP_PARSE_INT_RANGE = 61714,
  AFX_IDP_FILE_NOT_FOUND = 61858,
  AFX_IDP_FILE_BAD_PATH = 61857,
  AFX_IDP_FILE_ACCESS_DENIED = 61861,
  AFX_IDP_FILE_SHARING = 61864,
  AFX_IDP_FILE_DISK_FULL = 61868,
  AFX_IDP_FILE_GENERIC = 61856,
  AFX_IDP_FILE_END_OF_FILE = 61870,
};
