/*
 * Turns soak actions into single lines of text and back, and whole lists of them into files. A
 * line holds the action first and then its answers, each after a bar between blanks, as in key 66
 * alt | ok 250. Formatting and parsing have to be changed together, because the file reader drops
 * a line that does not parse without reporting it. Nothing is kept between calls.
 */
#include "tests/soak/actions.h"

#include <fstream>
#include <sstream>

namespace {
struct ModifierName {
  UINT bit;
  const char* name;
};
// Both directions use this table, so a name is spelled the same in each. Modifiers are written in
// this order but read in any.
constexpr ModifierName kModifiers[] = {{MOD_CONTROL, "ctrl"}, {MOD_ALT, "alt"}, {MOD_SHIFT, "shift"}};

std::string FormatAnswerItself(const SoakAnswer& a) {
  switch (a.kind) {
    case SoakAnswer::Kind::Ok: return "ok";
    case SoakAnswer::Kind::Cancel: return "cancel";
    // The = keeps an empty text visible as a word of its own. The text must hold no blanks, since
    // ParseAnswer reads only up to the next one.
    case SoakAnswer::Kind::Type: return "type " + std::to_string(a.control) + " =" + a.text;
    case SoakAnswer::Kind::File: return "file " + a.text;
    case SoakAnswer::Kind::NoFile: return "nofile";
  }
  return "?";
}

std::string FormatAnswer(const SoakAnswer& a) {
  return FormatAnswerItself(a) + (a.waitMs ? " " + std::to_string(a.waitMs) : std::string());
}

std::optional<SoakAnswer> ParseAnswer(std::istringstream& in) {
  std::string word;
  if (!(in >> word)) return std::nullopt;
  SoakAnswer a;
  if (word == "ok") a.kind = SoakAnswer::Kind::Ok;
  else if (word == "cancel") a.kind = SoakAnswer::Kind::Cancel;
  else if (word == "nofile") a.kind = SoakAnswer::Kind::NoFile;
  else if (word == "file" && in >> a.text) a.kind = SoakAnswer::Kind::File;
  else if (word == "type" && in >> a.control >> a.text && a.text[0] == '=') {
    a.kind = SoakAnswer::Kind::Type;
    // For type 7 = 30 the word read is a lone =, which becomes the empty text, and 30 is left for
    // the wait below.
    a.text.erase(0, 1);
  } else {
    return std::nullopt;
  }
  if (std::string wait; in >> wait) {
    // The wait must be all digits and the last word: ok 250 is read, while ok -5 and ok 250 x are
    // refused.
    if (wait.find_first_not_of("0123456789") != std::string::npos || in >> word) return std::nullopt;
    a.waitMs = static_cast<UINT>(std::stoul(wait));
  }
  return a;
}
}  // namespace


std::string FormatAction(const SoakAction& action) {
  std::string out;
  switch (action.kind) {
    case SoakAction::Kind::Key:
      out = "key " + std::to_string(action.code);
      for (const ModifierName& m : kModifiers)
        if (action.modifiers & m.bit) out += std::string(" ") + m.name;
      break;
    case SoakAction::Kind::Command: out = "cmd " + std::to_string(action.code); break;
    case SoakAction::Kind::Clock: out = "clock " + std::to_string(action.code); break;
    case SoakAction::Kind::Keys: out = "keys " + action.moves; break;
  }
  for (const SoakAnswer& a : action.answers) out += " | " + FormatAnswer(a);
  return out;
}

std::optional<SoakAction> ParseAction(const std::string& line) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t bar = line.find(" | ", start);
    // Without a further bar the part runs to the end of the line. At least one part is stored even
    // for an empty line, so parts[0] exists.
    parts.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 3;
  }
  std::istringstream head(parts[0]);
  std::string word;
  if (!(head >> word) || word[0] == '#') return std::nullopt;
  SoakAction action;
  if (word == "key" && head >> action.code) {
    action.kind = SoakAction::Kind::Key;
    while (head >> word) {
      bool known = false;
      for (const ModifierName& m : kModifiers)
        if (word == m.name) {
          action.modifiers |= m.bit;
          known = true;
        }
      if (!known) return std::nullopt;
    }
  } else if (word == "cmd" && head >> action.code) {
    action.kind = SoakAction::Kind::Command;
  } else if (word == "clock" && head >> action.code) {
    action.kind = SoakAction::Kind::Clock;
  } else if (word == "keys" && head >> action.moves) {
    action.kind = SoakAction::Kind::Keys;
  } else {
    return std::nullopt;
  }
  for (std::size_t i = 1; i < parts.size(); ++i) {
    std::istringstream in(parts[i]);
    const std::optional<SoakAnswer> answer = ParseAnswer(in);
    // One unreadable answer refuses the whole line, not just itself.
    if (!answer) return std::nullopt;
    action.answers.push_back(*answer);
  }
  return action;
}

std::vector<SoakAction> ReadActionFile(const std::string& path) {
  // A file that cannot be opened gives an empty list.
  std::ifstream in(path);
  std::vector<SoakAction> actions;
  for (std::string line; std::getline(in, line);)
    if (std::optional<SoakAction> a = ParseAction(line)) actions.push_back(std::move(*a));
  return actions;
}

void WriteActionFile(const std::string& path, const std::vector<SoakAction>& actions, const std::string& comment) {
  std::ofstream out(path, std::ios::trunc);
  // The leading # makes ParseAction refuse this line. The comment must hold no line break, or its
  // rest would be read as an action.
  out << "# " << comment << "\n";
  for (const SoakAction& a : actions) out << FormatAction(a) << "\n";
}
