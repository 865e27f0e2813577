/*
 * Writes a game's state and move history into one byte buffer at fixed offsets, and rebuilds a
 * game from such bytes only if they pass a chain of checks. Encoding checks nothing; decoding
 * first proves that the buffer is long enough for what it is about to read, then copies the
 * fields, then tests their values against each other and the board's limits. The first failed
 * check ends decoding with a message and no game.
 */
#include "formats/saved_game_format.h"

#include <algorithm>

#include "board/catalogue.h"
#include "formats/little_endian.h"
#include "platform/resources.h"

namespace {
void PutGrid(std::uint8_t* out, const BoardGrid& grid) {
  for (int i = 0; i < BOARD_CELLS; ++i) PutInt32(out + 4 * i, grid[static_cast<std::size_t>(i)]);
}

BoardGrid GetGrid(const std::uint8_t* in) {
  BoardGrid grid{};
  for (int i = 0; i < BOARD_CELLS; ++i) grid[static_cast<std::size_t>(i)] = GetInt32(in + 4 * i);
  return grid;
}

// The first cell holding a code outside the tile table, or -1.
int FirstForeignTile(const BoardGrid& grid) {
  // Cells are tried in index order, so the message built from the result names the lowest bad
  // cell.
  for (int i = 0; i < BOARD_CELLS; ++i)
    if (!IsTileCode(grid[static_cast<std::size_t>(i)])) return i;
  return -1;
}

// A history int the game can have written: a cell on the grid and a tile code.
bool IsPackedCellChange(std::int32_t v) {
  // Negative values are turned away before unpacking, so only non-negative ints are split into a
  // cell and a tile.
  if (v < 0) return false;
  const CellChange c = UnpackCellChange(v);
  return InsideGrid(c.x, c.y) && IsTileCode(c.tile);
}
}  // namespace

std::vector<std::uint8_t> EncodeSavedGame(const SavedGame& game) {
  // The buffer gets its full size here, because everything below writes through raw offsets. Three
  // history records and the int above them make 10 ints, so 2063 + 40 = 2103 bytes.
  std::vector<std::uint8_t> out(SAVED_HISTORY + 4 * game.history.size());
  std::copy(SAVED_GAME_SIGNATURE.begin(), SAVED_GAME_SIGNATURE.end(), out.begin());
  std::uint8_t* p = out.data();
  PutInt32(p + SAVED_LEVEL_INDEX, game.levelIndex);
  PutInt32(p + SAVED_STEP_LIMIT, game.stepLimit);
  PutInt32(p + SAVED_STEPS, game.steps);
  PutGrid(p + SAVED_LEVEL_MAP, game.levelMap);
  PutGrid(p + SAVED_BOARD, game.board);
  PutGrid(p + SAVED_GOAL_MAP, game.goalMap);
  PutInt32(p + SAVED_MAN_X, game.manX);
  PutInt32(p + SAVED_MAN_Y, game.manY);
  p[SAVED_SOUND] = game.sound ? 1 : 0;
  p[SAVED_CAN_UNDO] = game.canUndo ? 1 : 0;
  p[SAVED_SOLUTION] = game.solution ? 1 : 0;
  // Offset 2059 is not a multiple of 4, since three single-byte flags come before it; PutInt32
  // stores byte by byte, so alignment does not matter.
  PutInt32(p + SAVED_HISTORY_TOP, game.HistoryTop());
  for (std::size_t i = 0; i < game.history.size(); ++i) PutInt32(p + SAVED_HISTORY + 4 * i, game.history[i]);
  return out;
}

bool HasSavedGameSignature(std::span<const std::uint8_t> bytes) {
  // The size test must come first: std::equal reads 20 bytes from `bytes` without checking its
  // end.
  return bytes.size() >= SAVED_GAME_SIGNATURE.size() &&
         std::equal(SAVED_GAME_SIGNATURE.begin(), SAVED_GAME_SIGNATURE.end(), bytes.begin());
}

SavedGameDecoding DecodeSavedGame(std::span<const std::uint8_t> bytes) {
  const auto refuse = [](std::string why) { return SavedGameDecoding{std::nullopt, std::move(why)}; };
  if (!HasSavedGameSignature(bytes)) return refuse("文件开头没有存档的标记");
  // Guarantees that every fixed field, including the history top read next, lies inside the
  // buffer.
  if (bytes.size() < SAVED_HISTORY) return refuse(AfxFormat("文件只有%zu字节，存不下存档的各项", bytes.size()));
  const std::uint8_t* p = bytes.data();

  const std::int32_t top = GetInt32(p + SAVED_HISTORY_TOP);
  // The top is bounded from both sides before SavedGameSize uses it: a negative value would turn
  // into a huge unsigned size there.
  if (top < 3) return refuse(AfxFormat("历史记录的长度%d小于3", top));
  if (top % 3 != 0) return refuse(AfxFormat("历史记录的长度%d不是3的倍数", top));
  // A top of T means T + 1 ints, so the largest top that fits is one below the capacity.
  if (top > HISTORY_CAPACITY - 1) return refuse(AfxFormat("历史记录的长度%d超出了历史的容量", top));
  if (bytes.size() < SavedGameSize(top))
    return refuse(AfxFormat("文件只有%zu字节，短于历史记录所需的%zu字节", bytes.size(), SavedGameSize(top)));

  SavedGame game;
  game.levelIndex = GetInt32(p + SAVED_LEVEL_INDEX);
  game.stepLimit = GetInt32(p + SAVED_STEP_LIMIT);
  game.steps = GetInt32(p + SAVED_STEPS);
  game.levelMap = GetGrid(p + SAVED_LEVEL_MAP);
  game.board = GetGrid(p + SAVED_BOARD);
  game.goalMap = GetGrid(p + SAVED_GOAL_MAP);
  game.manX = GetInt32(p + SAVED_MAN_X);
  game.manY = GetInt32(p + SAVED_MAN_Y);
  game.sound = p[SAVED_SOUND] != 0;
  game.canUndo = p[SAVED_CAN_UNDO] != 0;
  game.solution = p[SAVED_SOLUTION] != 0;
  // One int more than the top, which makes HistoryTop() return `top` again.
  game.history.resize(static_cast<std::size_t>(top) + 1);
  for (std::size_t i = 0; i < game.history.size(); ++i) game.history[i] = GetInt32(p + SAVED_HISTORY + 4 * i);

  if (!(game.levelIndex >= 0 && game.levelIndex < BUILTIN_LEVEL_COUNT) && game.levelIndex != LEVEL_SET_INDEX)
    return refuse(AfxFormat("关数%d既不在0到%d之间，也不是%d", game.levelIndex, BUILTIN_LEVEL_COUNT - 1, LEVEL_SET_INDEX));
  const std::pair<const BoardGrid*, const char*> grids[] = {
      {&game.levelMap, "开局布局"}, {&game.board, "棋盘"}, {&game.goalMap, "目标图"}};
  for (const auto& [grid, name] : grids)
    if (const int cell = FirstForeignTile(*grid); cell >= 0)
      return refuse(AfxFormat("%s第%d格的图块代码%d不在0到%d之间", name, cell, (*grid)[static_cast<std::size_t>(cell)], LAST_TILE_CODE));
  if (!InsideGrid(game.manX, game.manY)) return refuse(AfxFormat("人的位置(%d, %d)在棋盘之外", game.manX, game.manY));
  // No game counts more steps than its history could record.
  if (game.steps < 0 || game.steps > MAX_RECORDED_STEPS)
    return refuse(AfxFormat("步数%d不在0到%d之间", game.steps, MAX_RECORDED_STEPS));
  // Stops below `top`: the int above the records may be an end mark, which need not be a cell
  // change.
  for (std::int32_t i = 0; i < top; ++i)
    if (!IsPackedCellChange(game.history[static_cast<std::size_t>(i)]))
      return refuse(AfxFormat("历史记录第%d个数%d不是一个格子的记录", i, game.history[static_cast<std::size_t>(i)]));
  // A solution's history must hold one three-int record more than its steps: 2 steps need a top of
  // 9. The range check on steps has already run, so a negative count never gets here.
  if (game.solution && top != 3 * (game.steps + 1))
    return refuse(AfxFormat("演示过程的历史记录长度%d与步数%d不符", top, game.steps));
  return {std::move(game), {}};
}
