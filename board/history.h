// The move history of the current level: packed records of three integers each.
#pragma once
#include <cstdint>

#include "board/step_limits.h"
#include "board/tiles.h"

// Room for record 0, one record per step up to the largest step limit the game's own dialogs accept
// (3000), the step that passes it, and the end mark: 3 * (3000 + 2) + 1 integers.
constexpr int HISTORY_CAPACITY = 3 * (MAX_DIALOG_STEP_LIMIT + 2) + 1;
constexpr std::int32_t HISTORY_END_MARK = 200000;
// The most steps a game can count: one record for each, after record 0, and the end mark. A saved
// game holds no more, so no step takes the count beyond it.
constexpr std::int32_t MAX_RECORDED_STEPS = (HISTORY_CAPACITY - 1) / 3 - 1;

extern std::int32_t g_history[HISTORY_CAPACITY];
extern std::int32_t g_historyTop;

// True when one more record and the end mark above it fit the history.
inline bool HistoryHasRoomForRecord() { return g_historyTop >= 0 && g_historyTop + 4 <= HISTORY_CAPACITY; }

// Appends a record; the caller has made sure it fits.
void PushMoveRecord(const MoveRecord& record);

// The record just below integer `top` of the history, unpacked.
MoveRecord ReadMoveRecordBelow(std::int32_t top);
// The record just below the history top.
inline MoveRecord ReadTopMoveRecord() { return ReadMoveRecordBelow(g_historyTop); }
