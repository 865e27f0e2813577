/*
 * Packs each move into three integers of one flat array and keeps an end mark just above the top,
 * which the next record overwrites.
 */
#include "board/history.h"

std::int32_t g_history[HISTORY_CAPACITY];
std::int32_t g_historyTop = 0;

void PushMoveRecord(const MoveRecord& record) {
  const std::int32_t t = g_historyTop;
  g_history[t] = PackCellChange(record.manFrom);
  g_history[t + 1] = PackCellChange(record.manTo);
  g_history[t + 2] = PackCellChange(record.crateTo);
  g_historyTop = t + 3;
  g_history[t + 3] = HISTORY_END_MARK;
}

// t must be at least 3.
MoveRecord ReadMoveRecordBelow(std::int32_t t) {
  return {UnpackCellChange(g_history[t - 3]), UnpackCellChange(g_history[t - 2]), UnpackCellChange(g_history[t - 1])};
}
