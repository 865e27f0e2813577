// Ids of the program's commands and resources, shared by the game code below shell/ and the resource
// tables in it.
#pragma once
#include "platform/types.h"

enum : UINT {
  IDR_MAINFRAME = 128,
  IDR_REPLAY_MENU = 150,
  IDR_REPLAY = 151,

  IDD_ABOUT = 100,
  IDD_SELECT_LEVEL = 148,
  IDD_MAX_STEPS = 149,
  IDC_LEVEL_NUMBER = 1001,
  IDC_MAX_STEPS = 1005,

  IDI_MAINFRAME = 128,          // the window icon, a picture like the tiles
  IDB_GAME_TOOLBAR = 1128,      // picture strip of toolbar 128
  IDB_REPLAY_TOOLBAR = 1151,    // picture strip of toolbar 151

  ID_UNDO = 32771,
  ID_SOUND = 32772,
  ID_SELECT_LEVEL = 32773,
  ID_NEXT_LEVEL = 32776,
  ID_REPLAY = 32780,
  ID_EDIT_LEVEL = 32781,
  ID_REPLAY_NEXT = 32782,
  ID_REPLAY_START = 32783,
  ID_REPLAY_END = 32784,
  ID_REPLAY_STOP = 32785,
  ID_REPLAY_PREV = 32786,
  ID_SAVE_LEVEL = 32787,
  // Solver help.
  ID_HINT = 32788,
  ID_DEAD_PUSH_WARNING = 32789,
  ID_WATCH_SOLUTION = 32790,
  ID_CHECK_LEVEL = 32791,

  ID_INDICATOR_CLOCK = 57666,
  ID_INDICATOR_LIMIT = 57667,
  ID_INDICATOR_STEPS = 57668,
};
