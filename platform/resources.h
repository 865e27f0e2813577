// The shapes of the program's resources (menus, toolbars, accelerators, strings, dialog templates,
// pictures) and the one registry through which the framework finds them by id.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/types.h"

// A menu item; id ID_SEPARATOR with no text is a separator line. Text holds '&' before the mnemonic
// and a tab before the shortcut text.
struct MenuItemDef {
  UINT id;
  const char* text;
};
struct PopupDef {
  const char* title;
  std::span<const MenuItemDef> items;
};
struct MenuDef {
  UINT id;
  std::span<const PopupDef> popups;
};

// A toolbar: its picture strip (one image per button, in button order) and its buttons, where
// ID_SEPARATOR stands for a gap between groups.
struct ToolBarDef {
  UINT id;
  UINT pictureId;
  int imageWidth;
  int imageHeight;
  std::span<const UINT> buttons;
};

struct AcceleratorDef {
  UINT key;        // virtual-key code
  UINT modifiers;  // KeyModifiers
  UINT command;
};
struct AcceleratorTableDef {
  UINT id;
  std::span<const AcceleratorDef> entries;
};

struct StringDef {
  UINT id;
  const char* text;
};

enum class ControlKind { Label, GreyLabel, Edit, Button, DefaultButton, Icon };
struct ControlDef {
  ControlKind kind;
  int id;  // -1 for none
  const char* text;
  int x, y, width, height;  // dialog units
  UINT style;
  UINT iconId = 0;
};
struct DialogDef {
  UINT id;
  const char* title;
  int width, height;  // dialog units
  const char* fontName;
  int fontPoints;
  UINT style;
  std::span<const ControlDef> controls;
};

// A picture: the bytes of a PNG file compiled into the program.
struct PictureDef {
  UINT id;
  std::span<const std::uint8_t> png;
};

struct ResourceSet {
  std::span<const MenuDef> menus;
  std::span<const ToolBarDef> toolbars;
  std::span<const AcceleratorTableDef> accelerators;
  std::span<const StringDef> strings;
  std::span<const DialogDef> dialogs;
  std::span<const PictureDef> pictures;
};

void AfxSetResources(const ResourceSet* resources);
const ResourceSet& AfxGetResources();

const MenuDef* AfxFindMenu(UINT id);
const ToolBarDef* AfxFindToolBar(UINT id);
const AcceleratorTableDef* AfxFindAccelerators(UINT id);
const DialogDef* AfxFindDialog(UINT id);
const PictureDef* AfxFindPicture(UINT id);
// The string with that id, or an empty string.
std::string AfxLoadString(UINT id);
// Replaces %1, %2 ... in a format by the arguments.
std::string AfxFormatStrings(std::string_view format, std::span<const std::string> args);
std::string AfxFormatString1(UINT id, const std::string& arg1);
std::string AfxFormatString2(UINT id, const std::string& arg1, const std::string& arg2);
// Printf-style formatting into a string.
std::string AfxFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The prompt (before the line break) and the tooltip (after it) of a command's string.
std::string AfxCommandPrompt(UINT id);
std::string AfxCommandTooltip(UINT id);

// The visible label of a menu item: the text before its tab, without the mnemonic marker.
std::string MenuLabel(std::string_view text);
// The mnemonic letter of a menu text, upper case, or 0.
char MenuMnemonic(std::string_view text);
