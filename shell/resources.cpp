/*
 * Holds the program's menus, toolbars, shortcut keys, texts, dialog templates and picture list as
 * constant tables and hands them out as one set. The small arrays come first because the larger
 * ones name them: popups go into menus, controls into dialogs, and kResources binds the six top
 * tables. Ids tie the tables together. A command such as ID_UNDO stands in a menu, a toolbar, the
 * accelerators and the strings, so changing it means visiting each.
 */
#include "shell/resources.h"

#include "play/resource_ids.h"
#include "shell/res/pictures.h"

namespace {

// The game menu (128).
const MenuItemDef kGamePopup[] = {
    {ID_FILE_NEW, "新局(&N)\tCtrl+N"},
    {ID_FILE_OPEN, "打开(&O)\tCtrl+O"},
    {ID_FILE_SAVE, "保存(&S)\tCtrl+S"},
    {ID_SEPARATOR, nullptr},
    {ID_SOUND, "声效(&A)"},
    {ID_SEPARATOR, nullptr},
    {ID_APP_EXIT, "退出(&X)"},
};
// The text after the tab only displays a shortcut. The key itself comes from kAccelerators, so
// Alt+B here and the B entry with MOD_ALT there have to change together.
const MenuItemDef kFunctionPopup[] = {
    {ID_UNDO, "悔一步(&B)\tAlt+B"},
    {ID_SEPARATOR, nullptr},
    {ID_NEXT_LEVEL, "下一关(&N)\tAlt+N"},
    {ID_SELECT_LEVEL, "选择关(&G)\tAlt+G "},
    {ID_SEPARATOR, nullptr},
    {ID_HINT, "提示(&I)\tAlt+I"},
    {ID_DEAD_PUSH_WARNING, "死推警告(&K)"},
    {ID_WATCH_SOLUTION, "观看解法(&V)"},
};
const MenuItemDef kEditPopup[] = {
    {ID_EDIT_LEVEL, "编辑关(&E)\tAlt+E"},
    {ID_SAVE_LEVEL, "保存关(&S)\tAlt+W"},
    {ID_CHECK_LEVEL, "检查关(&C)\tAlt+C"},
};
// Both menus point at this one popup, so an edit here shows in play and in replay.
const MenuItemDef kHelpPopup[] = {
    {ID_APP_ABOUT, "关于 Vek(&A)..."},
};
const PopupDef kGameMenu[] = {
    {"游戏(&G)", kGamePopup},
    {"功能(&F)", kFunctionPopup},
    {"编辑(&E)", kEditPopup},
    {"帮助(&H)", kHelpPopup},
};

// The replay menu (150).
const MenuItemDef kReplayGamePopup[] = {
    {ID_SOUND, "声效(&A)"},
    {ID_SEPARATOR, nullptr},
    {ID_APP_EXIT, "退出(&X)"},
};
const MenuItemDef kReplayPopup[] = {
    {ID_REPLAY, "过关演示(&D)"},
    {ID_SEPARATOR, nullptr},
    {ID_REPLAY_START, "回到开始(&T)"},
    {ID_REPLAY_PREV, "上一步(&D)"},
    {ID_REPLAY_NEXT, "下一步(&U)"},
    {ID_REPLAY_END, "回到结束(&B)"},
    {ID_SEPARATOR, nullptr},
    {ID_REPLAY_STOP, "停止演示(&S)"},
};
const PopupDef kReplayMenu[] = {
    {"游戏(&G)", kReplayGamePopup},
    {"演示(&D)", kReplayPopup},
    {"帮助(&H)", kHelpPopup},
};

const MenuDef kMenus[] = {
    {IDR_MAINFRAME, kGameMenu},
    {IDR_REPLAY_MENU, kReplayMenu},
};

// ID_SEPARATOR marks a gap, not a button: these 14 entries hold four separators and ten buttons.
const UINT kGameButtons[] = {
    ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_SEPARATOR, ID_UNDO, ID_NEXT_LEVEL, ID_SELECT_LEVEL, ID_SEPARATOR,
    ID_EDIT_LEVEL, ID_SAVE_LEVEL, ID_SEPARATOR, ID_SOUND, ID_SEPARATOR, ID_APP_ABOUT,
};
const UINT kReplayButtons[] = {
    ID_REPLAY_STOP, ID_SEPARATOR, ID_REPLAY, ID_REPLAY_START, ID_REPLAY_PREV, ID_REPLAY_NEXT, ID_REPLAY_END,
    ID_SEPARATOR, ID_SOUND, ID_SEPARATOR, ID_APP_ABOUT,
};
// The replay toolbar is filed under IDR_REPLAY, but the replay menu under IDR_REPLAY_MENU. The
// second field has to match an id in kPictures.
const ToolBarDef kToolBars[] = {
    {IDR_MAINFRAME, IDB_GAME_TOOLBAR, 20, 22, kGameButtons},
    {IDR_REPLAY, IDB_REPLAY_TOOLBAR, 20, 22, kReplayButtons},
};

// The modifiers are part of the key: N with Ctrl is the new game, N with Alt the next level. Alt+S
// stops a replay, so saving a level needs another letter, W.
const AcceleratorDef kAccelerators[] = {
    {'N', MOD_CONTROL, ID_FILE_NEW},
    {'O', MOD_CONTROL, ID_FILE_OPEN},
    {'S', MOD_CONTROL, ID_FILE_SAVE},
    {'B', MOD_ALT, ID_UNDO},
    {'N', MOD_ALT, ID_NEXT_LEVEL},
    {'G', MOD_ALT, ID_SELECT_LEVEL},
    {'E', MOD_ALT, ID_EDIT_LEVEL},
    {'W', MOD_ALT, ID_SAVE_LEVEL},
    {'D', MOD_ALT, ID_REPLAY},
    {'S', MOD_ALT, ID_REPLAY_STOP},
    {'H', MOD_CONTROL | MOD_ALT | MOD_SHIFT, ID_APP_ABOUT},
    {'I', MOD_ALT, ID_HINT},
    // Alt+E takes the key before the 编辑 menu's mnemonic: the check needs a key of its own.
    {'C', MOD_ALT, ID_CHECK_LEVEL},
};
const AcceleratorTableDef kAcceleratorTables[] = {{IDR_MAINFRAME, kAccelerators}};

// By MFC convention the newlines split a string into fields. A command's text is the status bar
// prompt, then the tooltip. The first entry describes the document template by position, so its
// empty fields must keep their newlines.
const StringDef kStrings[] = {
    {IDR_MAINFRAME, "青梧方格\n\nVek\n\n\nVek.Document\nVek Document"},
    {AFX_IDS_APP_TITLE, "青梧方格"},
    {AFX_IDS_IDLEMESSAGE, "就绪"},
    {ID_INDICATOR_LIMIT, "          "},
    {ID_INDICATOR_STEPS, "            "},
    {ID_INDICATOR_CLOCK, "00:00:00"},
    {ID_FILE_NEW, "开始新局\n新局"},
    {ID_FILE_OPEN, "打开旧局\n打开"},
    {ID_FILE_SAVE, "保存\n保存"},
    {ID_SOUND, "声效开关\n声效"},
    {ID_APP_EXIT, "退出游戏\n退出"},
    {ID_UNDO, "悔一步\n悔步"},
    {ID_NEXT_LEVEL, "跳至下一关\n下一关"},
    {ID_SELECT_LEVEL, "选择关数\n选关"},
    {ID_EDIT_LEVEL, "进行关编辑\n关编辑"},
    {ID_SAVE_LEVEL, "存储编辑关\n存关"},
    {ID_APP_ABOUT, "显示版本信息\n关于"},
    {ID_REPLAY, "过关演示\n演示"},
    {ID_REPLAY_START, "回到初始状态\n初始状态"},
    {ID_REPLAY_PREV, "回到上一步状态\n上一步"},
    {ID_REPLAY_NEXT, "回到下一步状态\n下一步"},
    {ID_REPLAY_END, "回到终止状态\n终止状态"},
    {ID_REPLAY_STOP, "停止过关演示\n停止"},
    {ID_HINT, "找出从这里过关的下一推\n提示"},
    {ID_DEAD_PUSH_WARNING, "推成死局时标出箱子并提醒\n死推警告"},
    {ID_WATCH_SOLUTION, "从头观看本关的解法\n观看解法"},
    {ID_CHECK_LEVEL, "检查编辑关能否过关\n检查关"},
    {AFX_IDP_PARSE_INT, "请键入一个整数。"},
    {AFX_IDP_PARSE_INT_RANGE, "“请填入一个在%1和%2之间的整数。”"},
};

enum : UINT {
  DS_MODALFRAME = 0x80,
  ES_NUMBER = 0x2000,
};

const ControlDef kAboutControls[] = {
    {ControlKind::Icon, -1, "", 13, 18, 20, 20, 0, IDI_MAINFRAME},
    {ControlKind::Label, -1, "青梧方格 1.02版", 47, 10, 67, 8, 0},
    {ControlKind::Label, -1, "Email: 请到项目问题跟踪留言", 38, 24, 85, 8, 0},
    {ControlKind::DefaultButton, IDOK, "确定", 49, 41, 46, 21, 0},
    {ControlKind::GreyLabel, -1, "开发组", 11, 43, 25, 8, 0},
};
// The edit's style 0x50832000 contains the ES_NUMBER bit 0x2000, so it takes digits only;
// 0x50813000 in the next table contains it too.
const ControlDef kSelectLevelControls[] = {
    {ControlKind::Edit, IDC_LEVEL_NUMBER, "", 71, 7, 17, 13, 0x50832000},
    {ControlKind::Button, IDCANCEL, "取消", 49, 34, 39, 14, 0},
    {ControlKind::DefaultButton, IDOK, "确定", 7, 34, 39, 14, 0},
    {ControlKind::Label, -1, "请选择关数:", 27, 10, 41, 9, 0},
    {ControlKind::Icon, -1, "", 7, 7, 20, 20, 0, IDI_MAINFRAME},
};
const ControlDef kMaxStepsControls[] = {
    {ControlKind::Edit, IDC_MAX_STEPS, "", 8, 6, 40, 12, 0x50813000},
    {ControlKind::DefaultButton, IDOK, "确定", 52, 6, 27, 12, 0},
};
// 0x80C800C0 includes the DS_MODALFRAME bit 0x80, while 0x80C80040 of the level dialog does not.
const DialogDef kDialogs[] = {
    {IDD_ABOUT, "关于", 138, 69, "宋体", 9, 0x80C800C0, kAboutControls},
    {IDD_SELECT_LEVEL, "青梧方格", 95, 55, "宋体", 10, 0x80C80040, kSelectLevelControls},
    {IDD_MAX_STEPS, "最大步数", 86, 24, "System", 10, 0x80C800C0, kMaxStepsControls},
};

// Pictures go by id, not by position: there is no 145, so the thirteenth entry is 146.
const PictureDef kPictures[] = {
    {133, PNG_man_down_a},
    {134, PNG_man_left_b},
    {135, PNG_man_left_a},
    {136, PNG_man_right_b},
    {137, PNG_man_right_a},
    {138, PNG_wall},
    {139, PNG_crate},
    {140, PNG_goal},
    {141, PNG_floor},
    {142, PNG_man_up_a},
    {143, PNG_man_up_b},
    {144, PNG_crate_on_goal},
    {146, PNG_man_down_b},
    {147, PNG_outside},
    {IDI_MAINFRAME, PNG_icon},
    {IDB_GAME_TOOLBAR, PNG_toolbar_game},
    {IDB_REPLAY_TOOLBAR, PNG_toolbar_replay},
};

// The initialiser is positional, so the tables must stay in the order of ResourceSet's members.
const ResourceSet kResources{kMenus, kToolBars, kAcceleratorTables, kStrings, kDialogs, kPictures};

}  // namespace

// The set lives as long as the program, so a caller may keep its address, as CVekApp's constructor
// does.
const ResourceSet& VekResources() { return kResources; }
