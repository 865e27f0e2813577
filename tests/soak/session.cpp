#include "tests/soak/session.h"

#include <algorithm>
#include <array>

#include "board/catalogue.h"
#include "board/history.h"
#include "formats/level_set_format.h"
#include "tests/files/temp_folder.h"

namespace {

constexpr const char* LEVEL_SAVE_NAME = "GATE";  // the save-level dialog's default name

UINT KeyOfMove(char letter) {
  switch (letter | 0x20) {
    case 'l': return VK_LEFT;
    case 'u': return VK_UP;
    case 'r': return VK_RIGHT;
    default: return VK_DOWN;
  }
}

bool Fits(const SoakAnswer& a, ModalAnswer::Kind kind) {
  switch (a.kind) {
    case SoakAnswer::Kind::Ok:
    case SoakAnswer::Kind::Cancel: return kind != ModalAnswer::Kind::File;
    case SoakAnswer::Kind::Type: return kind == ModalAnswer::Kind::Dialog;
    case SoakAnswer::Kind::File:
    case SoakAnswer::Kind::NoFile: return kind == ModalAnswer::Kind::File;
  }
  return false;
}

// The game as a saved-game file holds it, taken by the save command's own capture; whether it is a
// solution is the soak's to say.
SavedGame CarriedState(const CVekView& v, bool solution) {
  SavedGame g = v.GameToSave();
  g.solution = solution;
  return g;
}

int Count(const BoardGrid& grid, bool (*is)(TileCode)) {
  return static_cast<int>(std::count_if(grid.begin(), grid.end(), is));
}

const std::array<CPixels, TILE_CODE_COUNT>& TilePictures() {
  static const std::array<CPixels, TILE_CODE_COUNT> pictures = [] {
    std::array<CPixels, TILE_CODE_COUNT> p;
    for (int t = 0; t < TILE_CODE_COUNT; ++t) p[static_cast<std::size_t>(t)] = AfxGetWindowSystem().LoadPicture(g_tileBitmapIds[static_cast<std::size_t>(t)]);
    return p;
  }();
  return pictures;
}

bool CellShows(const CPixels& image, int x, int y, const CPixels& picture) {
  for (int py = 0; py < CELL_PIXELS; ++py)
    for (int px = 0; px < CELL_PIXELS; ++px)
      if (image.At(x * CELL_PIXELS + px, y * CELL_PIXELS + py) != picture.At(px, py)) return false;
  return true;
}

// The tile whose picture a cell of the window shows, or -1.
int TileShown(const CPixels& image, int x, int y) {
  for (int t = 0; t < TILE_CODE_COUNT; ++t)
    if (CellShows(image, x, y, TilePictures()[static_cast<std::size_t>(t)])) return t;
  return -1;
}

std::string Cell(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

SoakFailure Fail(SoakFault fault, std::string what) { return {fault, std::move(what)}; }

// Column 0 holds no man the game knows: a man's picture there is a wall to him.
bool OneManOffColumnZero(const BoardGrid& grid) {
  int men = 0;
  for (int i = 0; i < BOARD_CELLS; ++i)
    if (IsMan(grid[static_cast<std::size_t>(i)])) men += i < BOARD_ROWS ? 2 : 1;
  return men == 1;
}

// Boards alike but for the way the man faces and his animation frame.
bool SameBoard(const BoardGrid& a, const BoardGrid& b) {
  for (int i = 0; i < BOARD_CELLS; ++i) {
    const TileCode x = a[static_cast<std::size_t>(i)], y = b[static_cast<std::size_t>(i)];
    if (x != y && !(IsMan(x) && IsMan(y))) return false;
  }
  return true;
}

bool ManWhereDrawn(const CVekView& v) {
  return InsideGrid(v.m_manX, v.m_manY) && IsMan(v.m_board[CellIndex(v.m_manX, v.m_manY)]);
}

bool FitsGoalMap(const CVekView& v, int cell, TileCode tile) {
  const bool goal = v.m_goalMap[static_cast<std::size_t>(cell)] == TILE_GOAL;
  const bool showsGoal = ShowsGoal(tile);
  return goal ? showsGoal || IsMan(tile) : !showsGoal;
}

// The first cell whose tile does not fit the goal map (a goal shows a goal, a crate on it or the
// man; any other cell neither of the first two), or -1.
int FirstCellOffItsGoal(const CVekView& v) {
  for (int i = 0; i < BOARD_CELLS; ++i)
    if (!FitsGoalMap(v, i, v.m_board[static_cast<std::size_t>(i)])) return i;
  return -1;
}

// Whether the tiles an undo would put back fit the goal map too: the man hides the tile of his cell,
// which may be a goal painted in the editor, and an undo brings it back exactly.
bool UndoFitsGoalMap(const CVekView& v) {
  if (!v.m_bCanUndo) return true;
  for (const CellChange& c : {v.m_lastMove.manTo, v.m_lastMove.crateTo})
    if (c.x != 0 && InsideGrid(c.x, c.y) && !FitsGoalMap(v, CellIndex(c.x, c.y), c.tile)) return false;
  return true;
}

bool IsArrow(UINT key) { return key >= VK_LEFT && key <= VK_DOWN; }

}  // namespace

const char* SoakFaultName(SoakFault fault) {
  switch (fault) {
    case SoakFault::None: return "none";
    case SoakFault::ErrorMessage: return "error message";
    case SoakFault::TileCode: return "tile code";
    case SoakFault::Man: return "man";
    case SoakFault::Crates: return "crates";
    case SoakFault::Goals: return "goals";
    case SoakFault::Steps: return "steps";
    case SoakFault::History: return "history";
    case SoakFault::Pixels: return "pixels";
    case SoakFault::RoundTrip: return "round trip";
    case SoakFault::Replay: return "replay";
    case SoakFault::LevelSet: return "level set";
    case SoakFault::Mode: return "mode";
  }
  return "?";
}

SoakSession::SoakSession(std::filesystem::path folder) : m_folder(std::move(folder)) {
  m_bench.ws.onUnexpectedModal = [](const std::string&) {};  // a window nobody answers is cancelled
  m_bench.ws.taskTimeCapMs = 20;  // the solver's searches in a player's hurry: many actions, not one hard search
  m_bench.ws.answerUnqueued = [this](const ModalRecord& shown) { return Answer(shown); };
}

std::optional<ModalAnswer> SoakSession::Answer(const ModalRecord& shown) {
  if (!m_action) return std::nullopt;
  if (m_nextAnswer == m_action->answers.size()) {
    if (!m_chooser || !*m_chooser) return std::nullopt;
    m_action->answers.push_back((*m_chooser)(shown, *m_action));
    if (m_sink && *m_sink) (*m_sink)(m_action->answers.back());
  }
  const SoakAnswer a = m_action->answers[m_nextAnswer];
  if (!Fits(a, shown.kind)) return std::nullopt;
  ++m_nextAnswer;
  // The player waits with the window open: the ticks run on behind it, as on the real window.
  std::function<void()> wait;
  if (a.waitMs) wait = [this, ms = a.waitMs] { m_bench.Advance(ms); };
  switch (a.kind) {
    case SoakAnswer::Kind::Ok: return shown.kind == ModalAnswer::Kind::Dialog ? DialogOk(wait) : PressOk(wait);
    case SoakAnswer::Kind::Cancel: return shown.kind == ModalAnswer::Kind::Dialog ? DialogCancel(wait) : PressCancel(wait);
    case SoakAnswer::Kind::Type: return TypeAndOk(a.control, a.text, wait);
    case SoakAnswer::Kind::NoFile: return CancelFile(wait);
    case SoakAnswer::Kind::File: break;
  }
  const std::filesystem::path path = m_folder / a.text;
  if (shown.open) m_limitUntested = true;
  // What the game writes is what it must read back: its state as the dialog closes, after the wait.
  return ChooseFile(path, [this, wait, path, shown] {
    if (wait) wait();
    if (!shown.open) NoteSave(shown, path);
  });
}

void SoakSession::NoteSave(const ModalRecord& shown, const std::filesystem::path& path) {
  if (shown.defaultName == LEVEL_SAVE_NAME) {
    std::error_code ignored;
    const std::uintmax_t length = std::filesystem::exists(path) ? std::filesystem::file_size(path, ignored) : 0;
    m_levels.push_back({path, length});
  } else {
    const CVekView& v = m_bench.view();
    SavedGame expected = CarriedState(v, v.m_bSolutionSaved);
    // In the editor the man's position is the cursor: the game is saved with the one man the board
    // shows, and a board with none or several is refused.
    if (v.m_bEditMode && (Count(v.m_board, IsMan) != 1 || !FindMan(v.m_board, expected.manX, expected.manY))) return;
    m_saves.push_back({path, expected, v.m_bEditMode});
  }
}

// Typed moves are checked after each one's tick: a restart or the next level between two of them begins
// the level afresh, and what it holds then is what it keeps.
SoakFailure SoakSession::Perform(const SoakAction& action) {
  const CVekView& v = m_bench.view();
  const bool inPlay = v.m_bPlaying && !v.m_bEditMode && !v.m_bReplay;
  switch (action.kind) {
    case SoakAction::Kind::Key:
      if (inPlay && IsArrow(action.code) && action.modifiers == MOD_NONE) m_limitUntested = false;
      m_bench.Key(action.code, action.modifiers);
      break;
    case SoakAction::Kind::Command: m_bench.Command(action.code); break;
    case SoakAction::Kind::Clock: m_bench.Advance(action.code); break;
    case SoakAction::Kind::Keys:
      for (std::size_t i = 0; i < action.moves.size(); ++i) {
        if (v.m_bPlaying && !v.m_bEditMode && !v.m_bReplay) m_limitUntested = false;
        m_bench.Key(KeyOfMove(action.moves[i]));
        m_bench.Tick();
        if (i + 1 == action.moves.size()) break;  // the last one is checked with the whole action
        if (SoakFailure f = CheckBoard(true)) return f;
      }
      break;
  }
  return {};
}

SoakFailure SoakSession::Run(SoakAction& action, const Chooser& chooser, const AnswerSink& sink) {
  CHeadlessWindowSystem& ws = m_bench.ws;
  ws.modals.clear();
  ws.invalidations.clear();
  ws.beeps.clear();
  m_saves.clear();
  m_levels.clear();
  m_action = &action;
  m_nextAnswer = 0;
  m_chooser = &chooser;
  m_sink = &sink;
  const std::uint64_t ticksBefore = ws.NowMs() / GAME_TICK_MS;
  const SoakFailure duringKeys = Perform(action);
  m_action = nullptr;
  if (duringKeys) return duringKeys;
  const bool ticked = ws.NowMs() / GAME_TICK_MS != ticksBefore;
  // A command other than undo and sound may bring another level or another file's board.
  const bool undoOrSound = action.kind == SoakAction::Kind::Command ? action.code == ID_UNDO || action.code == ID_SOUND
                                                                     : action.code == 'B' && action.modifiers == MOD_ALT;
  if ((action.kind == SoakAction::Kind::Command || action.modifiers != 0) && !undoOrSound) m_hasBaseline = false;

  if (SoakFailure f = CheckModes()) return f;
  if (SoakFailure f = CheckMessages()) return f;
  if (SoakFailure f = CheckLevelSaves()) return f;
  if (SoakFailure f = ReopenSaves()) return f;
  const bool tickDriven = action.kind == SoakAction::Kind::Clock || action.kind == SoakAction::Kind::Keys;
  if (SoakFailure f = CheckBoard(tickDriven)) return f;
  if (ticked)
    if (SoakFailure f = CheckPixels()) return f;
  return {};
}

// No file the game wrote is refused. Two refusals are right: the next level of a set whose file has
// since been saved over with a game, whose bytes are no level records; and the next level of the set
// that a level save holds open while it asks for the limit (a solve announced behind that dialog).
SoakFailure SoakSession::CheckMessages() {
  const std::string& set = m_bench.view().m_levelFilePath;
  const bool setIsAGame = !set.empty() && HasSavedGameSignature(ReadBytes(set));
  const bool setHeldOpen = std::any_of(m_levels.begin(), m_levels.end(), [&](const PendingLevel& l) { return l.path.string() == set; });
  for (const ModalRecord& m : m_bench.ws.modals) {
    if (m.kind != ModalAnswer::Kind::Message || (m.type & MB_ICONMASK) != MB_ICONSTOP) continue;
    if (setIsAGame && m.text.starts_with(set + " 已损坏，或者不是关卡文件")) continue;
    if (setHeldOpen && m.text == set + " 正被使用，无法访问。") continue;
    return Fail(SoakFault::ErrorMessage, m.caption + ": " + m.text);
  }
  return {};
}

// The four mode flags make one of the view's modes.
SoakFailure SoakSession::CheckModes() {
  const ModeFlags m = m_bench.view().Modes();
  if (ModeOf(m)) return {};
  const auto flag = [](const char* name, bool on) { return std::string(name) + (on ? " on" : " off"); };
  return Fail(SoakFault::Mode, "the mode flags make no mode: " + flag("playing", m.playing) + ", " + flag("replay", m.replay) +
                                   ", " + flag("automatic replay", m.autoPlay) + ", " + flag("editor", m.editing));
}

void SoakSession::NoteWritten(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  if (std::filesystem::is_regular_file(path) && std::find(m_written.begin(), m_written.end(), name) == m_written.end())
    m_written.push_back(name);
}

SoakFailure SoakSession::CheckLevelSaves() {
  for (const PendingLevel& level : m_levels) {
    NoteWritten(level.path);
    const std::vector<std::uint8_t> bytes = ReadBytes(level.path);
    // Warned that the limit is below the checked level's shortest solution, the player may keep the file.
    const bool warned = std::any_of(m_bench.ws.modals.begin(), m_bench.ws.modals.end(),
                                    [](const ModalRecord& m) { return m.caption == "保存关"; });
    if (warned && bytes.size() == level.lengthBefore) continue;
    if (bytes.size() != level.lengthBefore + LEVEL_RECORD_BYTES)
      return Fail(SoakFault::LevelSet, level.path.filename().string() + " grew from " + std::to_string(level.lengthBefore) +
                                           " to " + std::to_string(bytes.size()) + " bytes, not by one record");
    const std::span<const std::uint8_t> last(bytes.data() + level.lengthBefore, LEVEL_RECORD_BYTES);
    const LevelRecordDecoding decoded = DecodeLevelRecord(last, {});
    if (!decoded.record) return Fail(SoakFault::LevelSet, level.path.filename().string() + ": " + decoded.error);
    if (decoded.record->stepLimit != g_stepLimit || decoded.record->levelMap != g_levelMap)
      return Fail(SoakFault::LevelSet, level.path.filename().string() + ": the record appended is not the canvas with its limit");
  }
  return {};
}

// Every saved game is opened again at once; the game then goes on from the file, as a player's would.
SoakFailure SoakSession::ReopenSaves() {
  Bench& b = m_bench;
  for (std::size_t i = 0; i < m_saves.size(); ++i) {
    const PendingSave& save = m_saves[i];
    NoteWritten(save.path);
    // A file saved again within the action holds only its last save.
    const auto later = m_saves.begin() + static_cast<std::ptrdiff_t>(i) + 1;
    if (std::any_of(later, m_saves.end(), [&](const PendingSave& s) { return s.path == save.path; })) continue;
    const std::string name = save.path.filename().string();
    if (!b.State(ID_FILE_OPEN).enabled) continue;
    b.ws.modals.clear();
    b.ws.QueueAnswer(ChooseFile(save.path));
    b.Command(ID_FILE_OPEN);
    m_limitUntested = true;
    if (SoakFailure f = CheckMessages()) return Fail(SoakFault::RoundTrip, "reopening " + name + ": " + f.what);
    const CVekView& v = b.view();
    const SavedGame& e = save.expected;
    const SavedGame now = CarriedState(v, e.solution);
    const auto differs = [&](const std::string& field) { return Fail(SoakFault::RoundTrip, name + " reopens with another " + field); };
    if (now.levelIndex != e.levelIndex) return differs("level index");
    if (now.stepLimit != e.stepLimit) return differs("step limit");
    if (now.steps != e.steps) return differs("step count");
    if (now.levelMap != e.levelMap) return differs("start layout");
    if (now.goalMap != e.goalMap) return differs("goal map");
    if (now.sound != e.sound) return differs("sound setting");
    if (now.history != e.history) return differs("history");
    if (v.m_bReplay != e.solution) return differs("mode");
    // The editor's undo may no longer fit its paint: the game keeps it only where it does, and what an
    // undo then does is checked as play.
    if (!save.fromEditor && !e.solution && v.m_bCanUndo != (e.canUndo && e.HistoryTop() > 3)) return differs("undo offer");
    if (now.board != e.board) return differs("board:\n" + BoardPicture(now.board) + "saved from\n" + BoardPicture(e.board));
    if (now.manX != e.manX || now.manY != e.manY) return differs("man");
    m_hasBaseline = false;
  }
  return {};
}

SoakFailure SoakSession::TakeBaseline() {
  const CVekView& v = m_bench.view();
  m_hasBaseline = true;
  const int men = Count(v.m_board, IsMan);
  m_regular = men == 1 && ManWhereDrawn(v);
  // A layout painted without one man plays by its own rules (the man stays where the last level left
  // him, whatever stands there): only its counts and history are checked. A game that went on from
  // elsewhere with one man drawn must have him there.
  if (men == 1 && !m_regular && v.m_steps > 0)
    return Fail(SoakFault::Man, "the man is at " + Cell(v.m_manX, v.m_manY) + " but not drawn there\n" + m_bench.Board());
  m_crates = Count(v.m_board, IsCrate);
  m_goals = v.m_goalMap;
  m_goalsAgree = FirstCellOffItsGoal(v) < 0 && UndoFitsGoalMap(v);
  // A game opened past its limit takes one step more before its restart.
  m_stepBound = std::max(g_stepLimit + 1, v.m_steps + (m_limitUntested ? 1 : 0));
  return {};
}

SoakFailure SoakSession::CheckBoard(bool tickDriven) {
  const CVekView& v = m_bench.view();
  const std::pair<const BoardGrid*, const char*> grids[] = {{&v.m_board, "board"}, {&v.m_goalMap, "goal map"}, {&g_levelMap, "start layout"}};
  for (const auto& [grid, name] : grids)
    for (int i = 0; i < BOARD_CELLS; ++i)
      if (!IsTileCode((*grid)[static_cast<std::size_t>(i)]))
        return Fail(SoakFault::TileCode, std::string(name) + " cell " + Cell(i / BOARD_ROWS, i % BOARD_ROWS) + " holds code " +
                                             std::to_string((*grid)[static_cast<std::size_t>(i)]));
  // The solver help marks crates only, and only in play.
  std::vector<int> marked = v.m_deadMarks;
  if (v.m_hintMark.crate >= 0) marked.push_back(v.m_hintMark.crate);
  for (int cell : marked)
    if (v.m_bReplay || v.m_bEditMode || !IsCrate(v.m_board[static_cast<std::size_t>(cell)]))
      return Fail(SoakFault::Crates, "a help mark on " + Cell(cell / BOARD_ROWS, cell % BOARD_ROWS) + ", which holds " +
                                         std::to_string(v.m_board[static_cast<std::size_t>(cell)]) + "\n" + m_bench.Board());

  if (v.m_bReplay) {
    if (v.m_steps < 0 || v.m_steps > g_replaySteps)
      return Fail(SoakFault::Steps, "replay at step " + std::to_string(v.m_steps) + " of " + std::to_string(g_replaySteps));
    m_hasBaseline = false;
    // The solution's two ends are known boards: its start layout and the solved board it was saved with
    // (for a level with one man off column 0: without one, the animation draws him where the last level
    // left him).
    const bool oneMan = OneManOffColumnZero(g_replayFinalBoard) && OneManOffColumnZero(g_levelMap);
    const bool atEnd = oneMan && v.m_steps == g_replaySteps && !v.m_bCanStepForward;
    const bool atStart = oneMan && v.m_steps == 0 && !v.m_bCanStepBack && g_replaySteps > 0;
    if ((atEnd && !SameBoard(v.m_board, g_replayFinalBoard)) || (atStart && !SameBoard(v.m_board, g_levelMap)))
      return Fail(SoakFault::Replay, std::string("replay at its ") + (atEnd ? "end" : "start") + " shows another board\n" +
                                         m_bench.Board());
    return {};
  }
  if (!v.m_bPlaying || v.m_bEditMode) {
    m_hasBaseline = false;
    return {};
  }
  // A level starts afresh, or a tick brought the next one: what it holds then is what it keeps.
  if (!m_hasBaseline || (v.m_steps == 0 && g_historyTop == 3) || (tickDriven && v.m_goalMap != m_goals))
    if (SoakFailure f = TakeBaseline()) return f;

  const std::string where = "\n" + m_bench.Board();
  if (!m_regular) return CheckSteps();
  const int men = Count(v.m_board, IsMan);
  if (men != 1) return Fail(SoakFault::Man, std::to_string(men) + " men on the board" + where);
  if (!ManWhereDrawn(v)) return Fail(SoakFault::Man, "the man is at " + Cell(v.m_manX, v.m_manY) + " but not drawn there" + where);
  if (const int crates = Count(v.m_board, IsCrate); crates != m_crates)
    return Fail(SoakFault::Crates, std::to_string(crates) + " crates, the level began with " + std::to_string(m_crates) + where);
  if (v.m_goalMap != m_goals) return Fail(SoakFault::Goals, "the goal map changed within the level" + where);
  // A game the editor saved may hold paint over its goals; a level that began in order stays so.
  if (const int i = FirstCellOffItsGoal(v); m_goalsAgree && i >= 0)
    return Fail(SoakFault::Goals, "cell " + Cell(i / BOARD_ROWS, i % BOARD_ROWS) + " shows tile " +
                                      std::to_string(v.m_board[static_cast<std::size_t>(i)]) + " against the goal map" + where);
  return CheckSteps();
}

SoakFailure SoakSession::CheckSteps() {
  const CVekView& v = m_bench.view();
  if (v.m_steps < 0 || v.m_steps > m_stepBound)
    return Fail(SoakFault::Steps, "step count " + std::to_string(v.m_steps) + " outside 0.." + std::to_string(m_stepBound));
  if (v.m_steps > g_stepLimit && !v.m_bOverLimit && !m_limitUntested)
    return Fail(SoakFault::Steps, "step count " + std::to_string(v.m_steps) + " past the limit " + std::to_string(g_stepLimit) +
                                      " and no restart pending");
  if (g_historyTop != 3 * (v.m_steps + 1))
    return Fail(SoakFault::History, "history top " + std::to_string(g_historyTop) + " at step " + std::to_string(v.m_steps));
  return {};
}

namespace {
// The hint's crate and arrow and the dead push's crates are drawn over their cells on the window.
bool HelpMarkIsOver(const CVekView& v, int cell) {
  if (std::find(v.m_deadMarks.begin(), v.m_deadMarks.end(), cell) != v.m_deadMarks.end()) return true;
  if (v.m_hintMark.crate < 0) return false;
  static constexpr int kStep[] = {-BOARD_ROWS, -1, BOARD_ROWS, 1};
  return cell == v.m_hintMark.crate || cell == v.m_hintMark.crate + kStep[static_cast<int>(v.m_hintMark.direction)];
}
}  // namespace

SoakFailure SoakSession::CheckPixels() {
  const CVekView& v = m_bench.view();
  const CPixels& window = v.WindowImage();
  if (window.width < BOARD_WIDTH_PIXELS || window.height < BOARD_HEIGHT_PIXELS) return {};
  for (int x = 0; x < BOARD_COLUMNS; ++x)
    for (int y = 0; y < BOARD_ROWS; ++y) {
      if (v.m_bEditMode && x == v.m_manX && y == v.m_manY) continue;  // the cursor's square is drawn over it
      if (HelpMarkIsOver(v, CellIndex(x, y))) continue;
      const TileCode tile = v.m_board[CellIndex(x, y)];
      if (!CellShows(window, x, y, TilePictures()[static_cast<std::size_t>(tile)]))
        return Fail(SoakFault::Pixels, "after a tick the window shows tile " + std::to_string(TileShown(window, x, y)) + " at " +
                                           Cell(x, y) + ", the board holds " + std::to_string(tile) + "\n" + m_bench.Board());
    }
  return {};
}
