// vek-levels: turns the genre's text collections into level sets and back, and checks levels with
// the solver. Built from the game's own board and file code.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "board/step_limits.h"
#include "formats/level_set_format.h"
#include "platform/file.h"
#include "tools/levels/level_sources.h"
#include "tools/levels/proof.h"

namespace {

// The numbers in this text are typed out, not taken from DEFAULT_BUDGET, UNDECIDED or the step
// limits, so a change to one of those has to be made here too.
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
    "         the solution the level carries, replayed within its limit, else the solver. Exit status\n"
    "         1 when any level fails, 3 when none fails but the solver could not decide one.\n"
    "-o -     writes to standard output. No output may be the input file.\n"
    "--budget the solver's time per level in seconds (default 10).\n"
    "--version, --help\n";
constexpr const char* SHORT_USAGE = "usage: vek-levels import|export|check FILE [-o OUT] [options]; vek-levels --help tells more\n";

constexpr double DEFAULT_BUDGET = 10;
// Kept apart from 1, which stands for a failed run or a failed level, so a script can tell a
// mistyped command from a bad file.
constexpr int USAGE_ERROR = 2;
// Check's status when no level fails but the solver ran out of time on one: not a pass, not a failure.
constexpr int UNDECIDED = 3;

// The optional fields tell an option left out from one given, which the commands need for their
// own checks. The limit stays text because it may be the word auto; Import turns it into a number.
struct Options {
  std::string command;
  std::optional<std::string> input;
  std::optional<std::string> output;
  bool builtin = false;
  std::optional<std::string> limit;
  double budget = DEFAULT_BUDGET;
};

// Returns the exit status 1 so that a command can end with it directly; Open and Write use it for
// the message alone.
int Fail(const std::string& why) {
  std::cerr << "vek-levels: " << why << "\n";
  return 1;
}

int UsageError(const std::string& why) {
  std::cerr << "vek-levels: " << why << "\n" << SHORT_USAGE;
  return USAGE_ERROR;
}

// Parses the arguments; nothing, with the reason, when they are wrong.
std::optional<Options> ParseArguments(const std::vector<std::string>& args, std::string& error) {
  Options o;
  // The first argument is taken as the command whatever it is; main judges the name after parsing.
  o.command = args.empty() ? "" : args[0];
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves i past it, so the loop does not read it again. It is taken
    // even when it begins with a dash, which is what lets "-o -" work. The reference a still names
    // the option, as it was bound before i moved.
    const auto value = [&]() -> std::optional<std::string> {
      if (i + 1 < args.size()) return args[++i];
      error = a + " needs a value";
      return std::nullopt;
    };
    if (a == "-o") {
      // Stores and tests in one step; when the value is missing, the lambda has already set the
      // error. An option given twice keeps its last value.
      if (!(o.output = value())) return std::nullopt;
    } else if (a == "--limit") {
      if (!(o.limit = value())) return std::nullopt;
    } else if (a == "--budget") {
      const std::optional<std::string> v = value();
      if (!v) return std::nullopt;
      char* end = nullptr;
      o.budget = std::strtod(v->c_str(), &end);
      // The whole argument must be a number: "10s" stops at the s, and an empty one does not move
      // end at all. Writing !(x > 0) instead of x <= 0 also turns away NaN, for which every
      // comparison is false.
      if (end == v->c_str() || *end != '\0' || !(o.budget > 0)) {
        error = "--budget takes a number of seconds above 0, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--builtin") {
      o.builtin = true;
    } else if (a.size() > 1 && a[0] == '-') {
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

// Only 1 goes without the s: "0 steps", "1 step", "2 steps".
std::string Count(std::size_t n, const char* thing) { return std::to_string(n) + " " + thing + (n == 1 ? "" : "s"); }

// An absent output compares unequal to "-", so this is false when -o was left out; Export and
// OutputRefused handle that case themselves.
bool ToStandardOutput(const Options& o) { return o.output == "-"; }

// Where the tool tells what it did: standard output, unless the file itself goes there.
std::ostream& Report(const Options& o) { return ToStandardOutput(o) ? std::cerr : std::cout; }

// Prints the reason itself, so a caller that gets nothing back just returns 1.
std::optional<LevelFile> Open(const std::string& path) {
  std::string error;
  std::optional<LevelFile> file = OpenLevelFile(path, error);
  if (!file) Fail(error);
  return file;
}

// Why the output cannot be written before anything is read: it is the input under any name (by
// device and inode: another spelling, a link, a hard link, standard output sent into the input), a
// folder, or no regular file.
std::optional<std::string> OutputRefused(const Options& o) {
  // Export without -o writes to standard output too.
  const bool toStandardOutput = !o.output || ToStandardOutput(o);
  const std::string name = toStandardOutput ? std::string("standard output") : *o.output;
  struct stat out {};
  // When nothing can be learned about the output, most often because the file does not exist yet,
  // there is no clash with the input to find, and the write itself reports any trouble.
  if (toStandardOutput ? ::fstat(STDOUT_FILENO, &out) != 0 : ::stat(o.output->c_str(), &out) != 0) return std::nullopt;
  if (!toStandardOutput && S_ISDIR(out.st_mode)) return "cannot write " + name + ": a folder, not a file";
  // Standard output is exempt, since it may well be a pipe or a terminal.
  if (!toStandardOutput && !S_ISREG(out.st_mode))
    return "cannot write " + name + ": not a regular file (-o - writes to standard output)";
  struct stat in {};
  // Both numbers are compared because an inode number is unique only within its device. Export of
  // the built-in levels has no input and skips this test.
  if (o.input && ::stat(o.input->c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
    return "cannot write " + name + ": it is the input file " + *o.input + "; nothing written";
  return std::nullopt;
}

// Needs o.output to be set, as it is dereferenced for a file; Export deals with a missing -o
// before it comes here.
bool Write(const Options& o, const std::vector<std::uint8_t>& bytes) {
  if (ToStandardOutput(o)) {
    std::cout.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream buffers, so a full disk or a closed pipe may show only at the flush; success is
    // not told before it.
    if (std::cout.flush()) return true;
    Fail("cannot write to standard output");
    return false;
  }
  try {
    WriteWholeFile(*o.output, bytes);
    return true;
  } catch (const CFileException& e) {
    const std::string why = e.m_lOsError == EISDIR ? "a folder, not a file"
                            : e.m_lOsError != 0    ? std::strerror(e.m_lOsError)
                                                   : "the file system refused it";
    Fail("cannot write " + *o.output + ": " + why);
    return false;
  }
}

// Checks the options, then the output, then reads the input, so a wrong call costs no solver time.
// The set is built in memory and written once after the last level, so a run that stops earlier
// leaves an existing output as it was.
int Import(const Options& o) {
  if (!o.input || !o.output) return UsageError("import needs a collection and -o SET.vek");
  std::optional<std::int32_t> fixedLimit;
  const bool autoLimit = o.limit == "auto";
  if (o.limit && !autoLimit) {
    char* end = nullptr;
    const long n = std::strtol(o.limit->c_str(), &end, 10);
    // Trailing characters are refused, as in "250x", and the range is checked before the number is
    // narrowed to 32 bits.
    if (end == o.limit->c_str() || *end != '\0' || !IsDialogStepLimit(n))
      return UsageError("--limit takes auto or a number from 1 to 3000, not '" + *o.limit + "'");
    fixedLimit = static_cast<std::int32_t>(n);
  }
  if (const auto refused = OutputRefused(o)) return Fail(*refused);
  const std::optional<LevelFile> file = Open(*o.input);
  if (!file) return 1;
  if (file->kind != LevelFile::Text) return Fail(*o.input + ": not a text collection (export turns a .vek file into one)");

  std::ostream& report = Report(o);
  std::vector<std::uint8_t> set;
  // Room for every record at once: growing by copies would hold the set twice for a moment.
  set.reserve(LEVEL_RECORD_BYTES * CountLevelBlocks({reinterpret_cast<const char*>(file->bytes.data()), file->bytes.size()}));
  std::size_t levels = 0, written = 0;
  ForEachLevel(*file, [&](const SourceLevel& level) {
    ++levels;
    // A level that does not fit is counted in levels but not in written, which gives the closing
    // "written of levels" line its two numbers.
    if (level.misfit != Misfit::None) {
      report << Describe(level) << " skipped: " << MisfitEnglish(level.misfit) << "\n";
      return;
    }
    // A copy, because the visited level is const and only its limit may change. Without --limit it
    // keeps the limit the text reader gave it.
    SourceLevel placed = level;
    if (fixedLimit) placed.stepLimit = *fixedLimit;
    if (autoLimit) {
      // Searches up to the highest limit allowed, not the level's own, since the limit is what is
      // being worked out here. The budget applies to each level anew, so a long collection can
      // take many times that.
      const Proof proof = ProveLevel(level.layout, MAX_DIALOG_STEP_LIMIT, o.budget);
      // Set before the outcome is looked at, so it stands for both outcomes without a solution.
      placed.stepLimit = DEFAULT_STEP_LIMIT;
      if (proof.outcome == Proof::Solved) {
        // The solution has one letter per step, so its length is the step count: 50 steps give
        // 62.5 with a quarter more, rounded up to a limit of 70.
        placed.stepLimit = LimitFromSolution(static_cast<int>(proof.solution.size()));
        report << Describe(level) << ": solved in " << Count(proof.solution.size(), "step") << ", limit " << placed.stepLimit << "\n";
      } else if (proof.outcome == Proof::NoSolution) {
        report << Describe(level) << ": no solution within 3000 steps; limit 3000\n";
      } else {
        report << Describe(level) << ": not proved within " << o.budget << " s; limit 3000\n";
      }
    }
    // A level the solver found no solution for is written all the same; only a misfit keeps one
    // out of the set.
    AppendLevelRecord(set, placed);
    ++written;
  });
  // Stops before Write, so an existing output file is not replaced by an empty set.
  if (written == 0) return Fail(*o.input + ": no level fits the board; nothing written");
  if (!Write(o, set)) return 1;
  report << written << " of " << Count(levels, "level") << " written to " << (ToStandardOutput(o) ? "standard output" : *o.output) << "\n";
  return 0;
}

int Export(const Options& o) {
  // Equal means both or neither: --builtin together with a file is refused, and so is a call with
  // no source at all. Past this line o.input is set whenever builtin is false.
  if (o.builtin == o.input.has_value()) return UsageError("export takes one .vek file or --builtin");
  if (const auto refused = OutputRefused(o)) return Fail(*refused);
  const std::optional<LevelFile> file = o.builtin ? BuiltinLevelFile() : Open(*o.input);
  if (!file) return 1;
  std::string text;
  ForEachLevel(*file, [&](const SourceLevel& level) {
    // A text level that does not fit has no layout on our board to write.
    if (file->kind == LevelFile::Text && level.misfit != Misfit::None) {
      // Goes to standard error because the exported text itself may be going to standard output.
      std::cerr << Describe(level) << " skipped: " << MisfitEnglish(level.misfit) << "\n";
      return;
    }
    // Joins blocks as LevelsAsText does, but one visited level at a time, so only the text is held
    // and not a list of all levels.
    if (!text.empty()) text += "\n";
    text += LevelAsText(level);
  });
  if (!o.output) {
    std::cout << text;
    // The flush brings out a write error that buffering would hide, and the exit status carries
    // it.
    return std::cout.flush() ? 0 : 1;
  }
  return Write(o, std::vector<std::uint8_t>(text.begin(), text.end())) ? 0 : 1;
}

// Each level ends in one of three ways: pass, fail or undecided. Only the last two are counted;
// the passes are what remains of the total.
int Check(const Options& o) {
  if (!o.input) return UsageError("check needs a file");
  const std::optional<LevelFile> file = Open(*o.input);
  if (!file) return 1;
  std::size_t levels = 0, failed = 0, undecided = 0;
  ForEachLevel(*file, [&](const SourceLevel& level) {
    ++levels;
    // Leaves the line open; whichever branch follows ends it with the verdict.
    std::cout << Describe(level) << " (limit " << level.stepLimit << "): ";
    if (level.misfit != Misfit::None) {
      std::cout << "FAILS: " << MisfitEnglish(level.misfit) << "\n";
      ++failed;
      return;
    }
    // The solution the level carries proves it at once, played by the game's rules.
    if (!level.solution.empty()) {
      // A carried solution longer than the limit does not count, even if it would solve the level.
      if (SolutionSolves(level.layout, level.solution, level.stepLimit)) {
        std::cout << "solvable in " << Count(level.solution.size(), "step") << " by the solution it carries\n";
        return;
      }
      // No line end and no failure yet: a bad solution does not prove the level unsolvable, so the
      // solver decides and finishes this line.
      std::cout << "its solution does not solve it within its limit; ";
    }
    // Uses the level's own limit, so a level that can only be solved in more steps than that
    // fails.
    const Proof proof = ProveLevel(level.layout, level.stepLimit, o.budget);
    switch (proof.outcome) {
      case Proof::Solved:
        std::cout << "solvable in " << Count(proof.solution.size(), "step") << ": " << proof.solution << "\n";
        break;
      case Proof::NoSolution:
        std::cout << "FAILS: no solution within its limit\n";
        ++failed;
        break;
      case Proof::Undecided:
        // The bound is what the search did settle: with a lower bound of 40, no solution has fewer
        // than 40 steps.
        std::cout << "UNDECIDED: not decided within " << o.budget << " s (no solution under "
                  << Count(static_cast<std::size_t>(proof.lowerBound), "step") << ")\n";
        ++undecided;
        break;
    }
  });
  // With 10 levels, 2 failed and 1 undecided, this prints "7 of 10 levels pass, 2 fail, 1
  // undecided".
  std::cout << levels - failed - undecided << " of " << Count(levels, "level") << " pass";
  if (failed > 0) std::cout << ", " << failed << " fail";
  if (undecided > 0) std::cout << ", " << undecided << " undecided";
  std::cout << "\n";
  // A failure outweighs an undecided level: with both present the status is 1.
  return failed > 0 ? 1 : undecided > 0 ? UNDECIDED : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Looked for in all arguments before parsing, so help and version answer even when the rest of
  // the line is wrong.
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      std::cout << USAGE;
      return 0;
    }
    if (a == "--version") {
      // The macro must be a string literal, as it is joined to its neighbours when compiled.
      std::cout << "vek-levels " VEK_VERSION "\n";
      return 0;
    }
  }
  std::string error;
  const std::optional<Options> options = ParseArguments(args, error);
  if (!options) return UsageError(error);
  // The parser takes any option with any command; these tests refuse the pairs that make no sense,
  // before a command opens a file.
  if (options->limit && options->command != "import") return UsageError("--limit is for import");
  if (options->output && options->command == "check") return UsageError("check writes no file");
  if (options->builtin && options->command != "export") return UsageError("--builtin is for export");
  if (options->command == "import") return Import(*options);
  if (options->command == "export") return Export(*options);
  if (options->command == "check") return Check(*options);
  return UsageError(options->command.empty() ? "no command" : "unknown command " + options->command);
}
