#include "tests/soak/player.h"

#include <string>

#include "board/catalogue.h"

namespace {

enum Mode : unsigned { PLAY = 1, EDIT = 2, REPLAY = 4, ANY = 7 };

// One thing a person may do, how often in each mode, and how it reaches the game: a command by its
// key, or by its menu item or toolbar button (one route: the command by id) while its menu is shown.
struct Move {
  unsigned modes;
  int weight;
  enum class Shape { Arrow, Key, Accelerator, Command, Clock, Ticks, Solution } shape;
  UINT key = 0, modifiers = 0, command = 0;
};

constexpr Move kMoves[] = {
    {PLAY | EDIT, 40, Move::Shape::Arrow},
    {REPLAY, 14, Move::Shape::Arrow},
    {ANY, 16, Move::Shape::Clock},
    {ANY, 8, Move::Shape::Ticks},
    {PLAY, 4, Move::Shape::Solution},
    {EDIT, 10, Move::Shape::Key, VK_SPACE},
    {EDIT, 6, Move::Shape::Key, VK_BACK},
    {REPLAY, 4, Move::Shape::Key, VK_SPACE},
    {ANY, 1, Move::Shape::Key, VK_RETURN},
    {PLAY | REPLAY, 5, Move::Shape::Accelerator, 'B', MOD_ALT, ID_UNDO},
    {ANY, 2, Move::Shape::Accelerator, 'N', MOD_CONTROL, ID_FILE_NEW},
    {ANY, 2, Move::Shape::Accelerator, 'N', MOD_ALT, ID_NEXT_LEVEL},
    {ANY, 2, Move::Shape::Accelerator, 'G', MOD_ALT, ID_SELECT_LEVEL},
    {ANY, 3, Move::Shape::Accelerator, 'S', MOD_CONTROL, ID_FILE_SAVE},
    {ANY, 2, Move::Shape::Accelerator, 'O', MOD_CONTROL, ID_FILE_OPEN},
    {PLAY | REPLAY, 1, Move::Shape::Accelerator, 'E', MOD_ALT, ID_EDIT_LEVEL},
    {EDIT, 4, Move::Shape::Accelerator, 'W', MOD_ALT, ID_SAVE_LEVEL},
    {ANY, 1, Move::Shape::Command, 0, 0, ID_SOUND},
    {REPLAY, 3, Move::Shape::Accelerator, 'D', MOD_ALT, ID_REPLAY},
    {REPLAY, 2, Move::Shape::Accelerator, 'S', MOD_ALT, ID_REPLAY_STOP},
    {REPLAY, 4, Move::Shape::Command, 0, 0, ID_REPLAY_START},
    {REPLAY, 6, Move::Shape::Command, 0, 0, ID_REPLAY_PREV},
    {REPLAY, 6, Move::Shape::Command, 0, 0, ID_REPLAY_NEXT},
    {REPLAY, 3, Move::Shape::Command, 0, 0, ID_REPLAY_END},
    {ANY, 1, Move::Shape::Accelerator, 'H', MOD_CONTROL | MOD_ALT | MOD_SHIFT, ID_APP_ABOUT},
    // The solver's help: a hint (also while one is searched), the warning's switch, a watched solution,
    // the editor's check.
    {ANY, 3, Move::Shape::Accelerator, 'I', MOD_ALT, ID_HINT},
    {PLAY | EDIT, 1, Move::Shape::Command, 0, 0, ID_DEAD_PUSH_WARNING},
    {PLAY, 1, Move::Shape::Command, 0, 0, ID_WATCH_SOLUTION},
    {EDIT, 2, Move::Shape::Command, 0, 0, ID_CHECK_LEVEL},
};

constexpr UINT kArrows[] = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN};
constexpr char kMoveLetters[] = "lurd";

unsigned ModeOf(const CVekView& v) { return v.m_bReplay ? REPLAY : v.m_bEditMode ? EDIT : PLAY; }

// Whether the menu shown holds the command (the toolbar shown holds no other).
bool InMenuShown(const Bench& b, UINT id) {
  if (!b.ws.menu) return false;
  for (const PopupDef& popup : b.ws.menu->popups)
    for (const MenuItemDef& item : popup.items)
      if (item.id == id) return true;
  return false;
}

bool IsSelectLevel(const ModalRecord& shown) { return shown.fieldsShown.count(IDC_LEVEL_NUMBER) != 0; }
bool IsMaxSteps(const ModalRecord& shown) { return shown.fieldsShown.count(IDC_MAX_STEPS) != 0; }

}  // namespace

SoakAction RandomPlayer::Next(SoakSession& session) {
  const CVekView& v = session.bench().view();
  const unsigned mode = ModeOf(v);
  int total = 0;
  for (const Move& m : kMoves)
    if (m.modes & mode) total += m.weight;
  int pick = Below(total);
  const Move* move = nullptr;
  for (const Move& m : kMoves)
    if ((m.modes & mode) && (pick -= m.weight) < 0) {
      move = &m;
      break;
    }

  SoakAction a;
  switch (move->shape) {
    case Move::Shape::Arrow:
      a.kind = SoakAction::Kind::Key;
      a.code = kArrows[Below(4)];
      break;
    case Move::Shape::Key:
      a.kind = SoakAction::Kind::Key;
      a.code = move->key;
      break;
    case Move::Shape::Accelerator:
      // Half the time by key, half from the menu or the toolbar when they are shown.
      if (Chance(50) || !InMenuShown(session.bench(), move->command)) {
        a.kind = SoakAction::Kind::Key;
        a.code = move->key;
        a.modifiers = move->modifiers;
      } else {
        a.kind = SoakAction::Kind::Command;
        a.code = move->command;
      }
      break;
    case Move::Shape::Command:
      a.kind = SoakAction::Kind::Command;
      a.code = move->command;
      if (!InMenuShown(session.bench(), a.code)) a = {SoakAction::Kind::Clock, GAME_TICK_MS, 0, {}, {}};
      break;
    case Move::Shape::Clock:
      // Any moment: several actions may come between two ticks, or several ticks between two actions.
      a.code = static_cast<UINT>(1 + Below(Chance(80) ? 60 : 400));
      break;
    case Move::Shape::Ticks:
      a.code = static_cast<UINT>(GAME_TICK_MS * (1 + Below(Chance(90) ? 3 : 40)));
      break;
    case Move::Shape::Solution: {
      // A built-in level's stored solution from its start, whole or in part, with a slip now and then.
      a.kind = SoakAction::Kind::Keys;
      const std::string solution = g_levelIndex >= 0 && g_levelIndex < BUILTIN_LEVEL_COUNT && v.m_steps == 0
                                       ? g_builtinSolutions[g_levelIndex]
                                       : std::string();
      const int length = solution.empty() ? 1 + Below(8)
                         : Chance(60)     ? static_cast<int>(solution.size())
                                          : 1 + Below(static_cast<int>(solution.size()));
      for (int i = 0; i < length; ++i)
        a.moves += solution.empty() || Chance(2) ? kMoveLetters[Below(4)] : solution[static_cast<std::size_t>(i)];
      break;
    }
  }
  return a;
}

SoakAnswer RandomPlayer::Answer(const ModalRecord& shown, const SoakAction& action, const SoakSession& session) {
  SoakAnswer a = Decide(shown, action, session);
  // Now and then the player takes a while before answering.
  if (Chance(15)) a.waitMs = static_cast<UINT>(1 + Below(600));
  return a;
}

SoakAnswer RandomPlayer::Decide(const ModalRecord& shown, const SoakAction& action, const SoakSession& session) {
  using K = SoakAnswer::Kind;
  const auto answer = [](K kind) { return SoakAnswer{kind, 0, {}, 0}; };
  const bool tooMany = action.answers.size() > 8;  // a player who keeps typing wrong numbers gives up
  switch (shown.kind) {
    case ModalAnswer::Kind::Message:
      return answer(shown.type & MB_OKCANCEL ? (Chance(60) ? K::Ok : K::Cancel) : K::Ok);
    case ModalAnswer::Kind::Dialog: {
      if (tooMany || Chance(10)) return answer(K::Cancel);
      if (IsSelectLevel(shown)) {
        static const char* const kOdd[] = {"0", "101", "", "x7", "-3", "007", "100", "99999999999"};
        const std::string text = Chance(85) ? std::to_string(1 + Below(BUILTIN_LEVEL_COUNT)) : kOdd[Below(8)];
        return {K::Type, IDC_LEVEL_NUMBER, text, 0};
      }
      if (IsMaxSteps(shown)) {
        static const char* const kOdd[] = {"0", "3001", "", "abc", "3000", "1"};
        const std::string text = Chance(85) ? std::to_string(1 + Below(Chance(70) ? 40 : 3000)) : kOdd[Below(6)];
        return {K::Type, IDC_MAX_STEPS, text, 0};
      }
      return answer(K::Ok);
    }
    case ModalAnswer::Kind::File: break;
  }
  if (Chance(8)) return answer(K::NoFile);
  const std::vector<std::string>& written = session.writtenFiles();
  if (shown.open) {
    if (written.empty()) return answer(K::NoFile);
    return {K::File, 0, written[static_cast<std::size_t>(Below(static_cast<int>(written.size())))], 0};
  }
  if (shown.defaultName == "GATE" && Chance(90)) return {K::File, 0, "set" + std::to_string(Below(3)) + ".vek", 0};
  return {K::File, 0, "game" + std::to_string(Below(5)) + ".vek", 0};
}
