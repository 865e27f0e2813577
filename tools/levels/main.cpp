// vek-levels: turns the genre's text collections into level sets and back, and checks levels with
// the solver. Built from the game's own board and file code.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "board/step_limits.h"
#include "platform/file.h"
#include "tools/levels/level_sources.h"
#include "tools/levels/proof.h"

namespace {

constexpr const char* USAGE =
    "usage: vek-levels import COLLECTION.txt -o SET.vek [--limit N | --limit auto] [--budget SECONDS]\n"
    "       vek-levels export SET.vek | SAVED.vek | --builtin [-o OUT.txt]\n"
    "       vek-levels check FILE [--budget SECONDS]\n"
    "\n"
    "import   the levels of a text collection that fit the board, as a level set; the others are named\n"
    "         with the reason. Limits: 3000 steps, the limit our own export wrote, --limit N for every\n"
    "         level, or --limit auto: the solver's best solution x 1.25 rounded up to tens.\n"
    "export   a level set, a saved game (with its solution as u d l r / U D L R) or the 100 built-in\n"
    "         levels (with their solutions) as text: a title line, a limit comment and the rows.\n"
    "check    the rules of each level (known tiles, one man, closed, as many goals as crates), then\n"
    "         the solver: solvable within its limit or not. Exit status 1 when any level fails.\n"
    "--budget the solver's time per level in seconds (default 10).\n";

constexpr double DEFAULT_BUDGET = 10;
constexpr int USAGE_ERROR = 2;

struct Options {
  std::string command;
  std::optional<std::string> input;
  std::optional<std::string> output;
  bool builtin = false;
  std::optional<std::string> limit;
  double budget = DEFAULT_BUDGET;
};

int Fail(const std::string& why) {
  std::cerr << "vek-levels: " << why << "\n";
  return 1;
}

int UsageError(const std::string& why) {
  std::cerr << "vek-levels: " << why << "\n" << USAGE;
  return USAGE_ERROR;
}

// Parses the arguments; nothing, with the reason, when they are wrong.
std::optional<Options> ParseArguments(const std::vector<std::string>& args, std::string& error) {
  Options o;
  o.command = args.empty() ? "" : args[0];
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    const auto value = [&]() -> std::optional<std::string> {
      if (i + 1 < args.size()) return args[++i];
      error = a + " needs a value";
      return std::nullopt;
    };
    if (a == "-o") {
      if (!(o.output = value())) return std::nullopt;
    } else if (a == "--limit") {
      if (!(o.limit = value())) return std::nullopt;
    } else if (a == "--budget") {
      const std::optional<std::string> v = value();
      if (!v) return std::nullopt;
      char* end = nullptr;
      o.budget = std::strtod(v->c_str(), &end);
      if (end == v->c_str() || *end != '\0' || !(o.budget > 0)) {
        error = "--budget takes a number of seconds above 0, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--builtin") {
      o.builtin = true;
    } else if (!a.empty() && a[0] == '-') {
      error = "unknown option " + a;
      return std::nullopt;
    } else if (o.input) {
      error = "one file at a time, not also " + a;
      return std::nullopt;
    } else {
      o.input = a;
    }
  }
  return o;
}

std::string Describe(const SourceLevel& level) { return "level " + std::to_string(level.number); }

std::optional<LevelSource> Read(const std::string& path) {
  std::string error;
  std::optional<LevelSource> source = ReadLevelSource(path, error);
  if (!source) Fail(error);
  return source;
}

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  try {
    WriteWholeFile(path, bytes);
    return true;
  } catch (const CFileException& e) {
    Fail("cannot write " + path + ": " + e.ErrorMessage());
    return false;
  }
}

int Import(const Options& o) {
  if (!o.input || !o.output) return UsageError("import needs a collection and -o SET.vek");
  std::optional<std::int32_t> fixedLimit;
  const bool autoLimit = o.limit == "auto";
  if (o.limit && !autoLimit) {
    char* end = nullptr;
    const long n = std::strtol(o.limit->c_str(), &end, 10);
    if (end == o.limit->c_str() || *end != '\0' || !IsDialogStepLimit(n))
      return UsageError("--limit takes auto or a number from 1 to 3000, not '" + *o.limit + "'");
    fixedLimit = static_cast<std::int32_t>(n);
  }
  const std::optional<LevelSource> source = Read(*o.input);
  if (!source) return 1;
  if (source->kind != LevelSource::Text) return Fail(*o.input + ": not a text collection (export turns a .vek file into one)");

  std::vector<SourceLevel> fitting;
  for (const SourceLevel& level : source->levels) {
    if (level.misfit != Misfit::None) {
      std::cout << Describe(level) << " skipped: " << MisfitEnglish(level.misfit) << "\n";
      continue;
    }
    SourceLevel placed = level;
    if (fixedLimit) placed.stepLimit = *fixedLimit;
    if (autoLimit) {
      const Proof proof = ProveLevel(level.layout, MAX_DIALOG_STEP_LIMIT, o.budget);
      placed.stepLimit = DEFAULT_STEP_LIMIT;
      if (proof.outcome == Proof::Solved) {
        placed.stepLimit = LimitFromSolution(static_cast<int>(proof.solution.size()));
        std::cout << Describe(level) << ": solved in " << proof.solution.size() << " steps, limit " << placed.stepLimit << "\n";
      } else if (proof.outcome == Proof::NoSolution) {
        std::cout << Describe(level) << ": no solution within 3000 steps; limit 3000\n";
      } else {
        std::cout << Describe(level) << ": not proved within " << o.budget << " s; limit 3000\n";
      }
    }
    fitting.push_back(placed);
  }
  if (fitting.empty()) return Fail(*o.input + ": no level fits the board; nothing written");
  if (!Write(*o.output, LevelSetBytes(fitting))) return 1;
  std::cout << fitting.size() << " of " << source->levels.size() << " levels written to " << *o.output << "\n";
  return 0;
}

int Export(const Options& o) {
  if (o.builtin == o.input.has_value()) return UsageError("export takes one .vek file or --builtin");
  std::optional<LevelSource> source = o.builtin ? BuiltinLevels() : Read(*o.input);
  if (!source) return 1;
  std::vector<SourceLevel> levels;
  for (const SourceLevel& level : source->levels) {
    // A text level that does not fit has no layout on our board to write.
    if (source->kind == LevelSource::Text && level.misfit != Misfit::None)
      std::cerr << Describe(level) << " skipped: " << MisfitEnglish(level.misfit) << "\n";
    else
      levels.push_back(level);
  }
  const std::string text = LevelsAsText(levels);
  if (!o.output) {
    std::cout << text;
    return std::cout.flush() ? 0 : 1;
  }
  return Write(*o.output, std::vector<std::uint8_t>(text.begin(), text.end())) ? 0 : 1;
}

int Check(const Options& o) {
  if (!o.input) return UsageError("check needs a file");
  const std::optional<LevelSource> source = Read(*o.input);
  if (!source) return 1;
  int failed = 0;
  for (const SourceLevel& level : source->levels) {
    std::cout << Describe(level) << " (limit " << level.stepLimit << "): ";
    if (level.misfit != Misfit::None) {
      std::cout << "FAILS: " << MisfitEnglish(level.misfit) << "\n";
      ++failed;
      continue;
    }
    const Proof proof = ProveLevel(level.layout, level.stepLimit, o.budget);
    switch (proof.outcome) {
      case Proof::Solved:
        std::cout << "solvable in " << proof.solution.size() << " steps: " << proof.solution << "\n";
        break;
      case Proof::NoSolution:
        std::cout << "FAILS: no solution within its limit\n";
        ++failed;
        break;
      case Proof::Undecided:
        std::cout << "FAILS: not decided within " << o.budget << " s (no solution under " << proof.lowerBound
                  << " steps)\n";
        ++failed;
        break;
    }
  }
  std::cout << source->levels.size() - static_cast<std::size_t>(failed) << " of " << source->levels.size()
            << " levels pass\n";
  return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      std::cout << USAGE;
      return 0;
    }
  std::string error;
  const std::optional<Options> options = ParseArguments(args, error);
  if (!options) return UsageError(error);
  if (options->limit && options->command != "import") return UsageError("--limit is for import");
  if (options->output && options->command == "check") return UsageError("check writes no file");
  if (options->builtin && options->command != "export") return UsageError("--builtin is for export");
  if (options->command == "import") return Import(*options);
  if (options->command == "export") return Export(*options);
  if (options->command == "check") return Check(*options);
  return UsageError(options->command.empty() ? "no command" : "unknown command " + options->command);
}
