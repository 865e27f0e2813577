// Saved games and level sets: the view's open, save and save-level commands, and the next level of a set.
// Every command here reports its own file errors, so none escapes into the tick or a key handler.
#include <algorithm>
#include <climits>
#include <filesystem>
#include <optional>

#include "formats/file_kind.h"
#include "formats/level_set_format.h"
#include "formats/saved_game_format.h"
#include "platform/app.h"
#include "platform/file.h"
#include "platform/frame.h"
#include "platform/misc.h"
#include "play/dialogs.h"
#include "play/vek_view.h"

namespace {
constexpr const char* FILE_FILTER = "VEK Files (*.vek)|*.vek|All Files(*.*)|*.*||";
// Opening also offers the genre's text collections.
constexpr const char* OPEN_FILE_FILTER =
    "VEK Files (*.vek)|*.vek|All Files(*.*)|*.*|文本关卡集 (*.txt *.sok *.xsb)|*.txt;*.sok;*.xsb||";

std::string DefaultGameName(std::int32_t levelIndex) { return AfxFormat("VEK_%03d", levelIndex + 1); }

// Asks for a path in the file dialog; nothing when it is cancelled.
std::optional<std::filesystem::path> AskForPath(bool open, const std::string& defaultName) {
  CFileDialog dialog(open, "vek", defaultName.c_str(), OFN_HIDEREADONLY, open ? OPEN_FILE_FILTER : FILE_FILTER);
  // A folder too long for the dialog's buffer is not passed: the dialog then starts in the process's
  // current folder on its own.
  const std::string folder = GetCurrentDirectoryLimited(255);
  if (!folder.empty()) dialog.m_initialDir = std::filesystem::path(folder);
  if (dialog.DoModal() != IDOK) return std::nullopt;
  return dialog.GetPathName();
}

void ReportRefusedFile(const std::filesystem::path& path, const char* whatItIsNot, const std::string& why) {
  AfxMessageBox(AfxFormat("%s 已损坏，或者不是%s：%s。", path.string().c_str(), whatItIsNot, why.c_str()),
                MB_OK | MB_ICONSTOP);
}

// What the file was taken for names the refusal: a damaged saved game, a level file, or a collection.
void ReportRefusal(const std::filesystem::path& path, const FileClassification& file) {
  const char* whatItIsNot = file.refusal == Refusal::DamagedSavedGame ? "存档"
                            : file.refusal == Refusal::NotALevelFile  ? "关卡文件"
                                                                      : "文本关卡集";
  ReportRefusedFile(path, whatItIsNot, file.why);
}

// A game is played on by one man: a board painted with none or several is not saved, and the player
// is told why.
bool HasOneManOrSaysWhy(const BoardGrid& board) {
  const auto men = std::count_if(board.begin(), board.end(), IsMan);
  if (men == 1) return true;
  AfxMessageBox(men == 0 ? std::string("不能存档：棋盘上没有人。")
                         : AfxFormat("不能存档：棋盘上有%d个人，只能有一个。", static_cast<int>(men)),
                MB_OK | MB_ICONEXCLAMATION);
  return false;
}
}  // namespace

void CVekView::OnFileSave() {
  // In the editor the man's position is the cursor: the game is saved with the one man the board
  // shows, and a board with none or several holds no game to play on.
  if (m_bEditMode && !HasOneManOrSaysWhy(m_board)) return;
  const std::optional<std::filesystem::path> path = AskForPath(false, DefaultGameName(m_levelIndex));
  if (!path) return;
  try {
    WriteWholeFile(*path, EncodeSavedGame(GameToSave()));
  } catch (const CFileException& e) {
    e.ReportError();
  }
}

SavedGame CVekView::GameToSave() const {
  SavedGame game;
  game.levelIndex = g_levelIndex;
  game.stepLimit = g_stepLimit;
  game.steps = m_steps;
  game.levelMap = g_levelMap;
  game.board = m_board;
  game.goalMap = m_goalMap;
  game.manX = m_manX;
  game.manY = m_manY;
  game.sound = m_bSound;
  game.canUndo = m_bCanUndo;
  if (m_bEditMode) {
    FindMan(m_board, game.manX, game.manY);  // no tick paints: the board is the one just checked
    // The undo is kept only while the last move's cells show what it left there: the man, open floor
    // where he came from, the crate it pushed (taken back over paint it would take a crate away or
    // add one).
    const auto shows = [&](const CellChange& c, bool (*is)(TileCode)) {
      return InsideGrid(c.x, c.y) && is(game.board[static_cast<std::size_t>(CellIndex(c.x, c.y))]);
    };
    const bool crateAsLeft = m_lastMove.crateTo.x == 0 || shows(m_lastMove.crateTo, IsCrate);
    game.canUndo = m_bCanUndo && game.manX == m_lastMove.manTo.x && game.manY == m_lastMove.manTo.y &&
                   shows(m_lastMove.manFrom, IsOpen) && crateAsLeft;
  }
  const std::int32_t top = std::clamp(g_historyTop, 0, HISTORY_CAPACITY - 1);
  game.history.assign(g_history, g_history + top + 1);
  // Only a history of one record per step replays; a loaded game whose count differs is kept for play.
  game.solution = m_bSolutionSaved && top == 3 * (m_steps + 1);
  return game;
}

void CVekView::OnFileOpen() {
  const std::optional<std::filesystem::path> path = AskForPath(true, DefaultGameName(m_levelIndex));
  if (path) OpenFile(*path);
}

void CVekView::OpenFile(const std::filesystem::path& path) {
  // Everything is checked before anything changes: a refused file leaves the game as it was.
  FileClassification file;
  {
    // Reading and checking a whole collection takes a moment; any message comes with the usual pointer.
    std::optional<CWaitCursor> busy;
    const FileStartReader read = [&](std::size_t limit) {
      if (limit > MAX_SAVED_GAME_BYTES && !busy) busy.emplace();
      return ReadFileStart(path, limit);
    };
    try {
      file = ClassifyFile(path, read, CurrentLevel());
    } catch (const CFileException& e) {
      busy.reset();
      e.ReportError();
      return;
    }
  }
  switch (file.kind) {
    case FileKind::Refused:
      ReportRefusal(path, file);
      return;
    case FileKind::TextCollection:
      OpenTextLevelSet(path.string(), std::move(*file.textLevels));
      return;
    case FileKind::LevelSet:
      m_textLevels.clear();
      LoadLevel(file.firstLevel);
      m_levelFilePath = path.string();
      m_fileLevelIndex = 0;
      g_levelIndex = LEVEL_SET_INDEX;
      ResetLevel();
      return;
    case FileKind::SavedGame:
      break;
  }
  const SavedGame& game = *file.game;
  EndPlayHelp();
  EndLevelCheck();
  g_levelIndex = game.levelIndex;
  g_stepLimit = game.stepLimit;
  m_steps = game.steps;
  g_levelMap = game.levelMap;
  m_board = game.board;
  m_goalMap = game.goalMap;
  m_manX = game.manX;
  m_manY = game.manY;
  m_bSound = game.sound;
  // With only the reset record in the history there is no move to take back.
  m_bCanUndo = game.canUndo && game.HistoryTop() > 3;
  std::copy(game.history.begin(), game.history.end(), g_history);
  g_historyTop = game.HistoryTop();

  m_bSolutionSaved = false;
  if (game.solution) {
    m_bReplay = true;
    m_bAutoPlay = false;
    g_replayFinalBoard = m_board;
    g_replayHistoryTop = g_historyTop;
    g_replaySteps = m_steps;
    m_bCanStepBack = true;
    m_bCanStepForward = false;
    if (CFrameWnd* frame = AfxGetMainWnd()) frame->ShowBarSet(IDR_REPLAY);
  }
  // A game saved past its limit opens quietly (EnterPlay clears the restart): its next step, or a
  // blocked key, finds the count past the limit again and the tick restarts the level, as in play.
  EnterPlay(true);
  m_bSolvedPending = false;  // a solved move not yet announced belonged to the game just replaced
  m_bInputReady = true;
  m_lastMove = ReadTopMoveRecord();

  SetMainTitle(m_levelIndex >= LEVEL_SET_INDEX ? std::string("青梧方格—编辑关") : AfxFormat("青梧方格—第%d关", m_levelIndex + 1));
  ShowLimitPane();
  ShowStepsPane(true);
  RedrawBoard();
}

void CVekView::OnSaveLevel() {
  const std::optional<std::filesystem::path> path = AskForPath(false, "GATE");
  if (!path) return;
  std::int32_t limit = 999;
  try {
    // The file is opened (and made) before the limit is asked, so a path that cannot be written is
    // reported first.
    CFile file(*path, CFile::modeCreate | CFile::modeWrite | CFile::modeNoTruncate);
    CMaxStepsDlg dialog;
    dialog.m_maxSteps = 999;
    g_stepLimit = 999;
    if (dialog.DoModal() == IDOK) {
      limit = dialog.m_maxSteps;
      g_stepLimit = limit;
    }
    if (!ConfirmLimitAgainstCheck(limit)) return;
    const auto record = EncodeLevelRecord({limit, g_levelMap});
    const std::uint64_t lengthBefore = file.SeekToEnd();
    try {
      file.Write(record.data(), record.size());
      file.Flush();
    } catch (const CFileException&) {
      // The whole record or nothing: cut the file back to the records it held.
      try {
        file.SetLength(lengthBefore);
      } catch (const CFileException&) {
      }
      throw;
    }
    file.Close();
  } catch (const CFileException& e) {
    e.ReportError();
  }
}

void CVekView::NextLevelFromSet() {
  if (!m_textLevels.empty()) {
    NextLevelFromText();
    return;
  }
  m_fileLevelIndex = m_fileLevelIndex < INT32_MAX ? m_fileLevelIndex + 1 : 0;
  std::vector<std::uint8_t> bytes(LEVEL_RECORD_BYTES);
  try {
    CFile file(m_levelFilePath, CFile::modeRead);
    m_fileLevelIndex = LevelRecordInFile(m_fileLevelIndex, file.GetLength());
    file.Seek(static_cast<std::int64_t>(m_fileLevelIndex) * static_cast<std::int64_t>(LEVEL_RECORD_BYTES), CFile::begin);
    bytes.resize(file.Read(bytes.data(), bytes.size()));
    file.Close();
  } catch (const CFileException& e) {
    e.ReportError();
    return;
  }
  const LevelRecordDecoding decoded = DecodeLevelRecord(bytes, CurrentLevel());
  if (!decoded.record) {
    ReportRefusedFile(m_levelFilePath, "关卡文件", AfxFormat("第%d关：%s", m_fileLevelIndex + 1, decoded.error.c_str()));
    return;
  }
  LoadLevel(*decoded.record);
  ResetLevel();
}

void CVekView::OnUpdateFileSave(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bHasMoved && !m_bReplay); }
void CVekView::OnUpdateFileOpen(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_bReplay); }
void CVekView::OnUpdateSaveLevel(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEditMode && !m_bReplay); }
