// The soak: a random player on the bench for as long as asked, the invariants checked after every
// action. A failure prints its seed, keeps the actions that led to it and cuts them down to a short
// sequence that still fails the same way.
//
//   vek_soak [--seconds N] [--seed S] [--out FOLDER]   play at random (default 30 s, a seed from the clock)
//   vek_soak --replay FILE                             play an action file again; fails as it failed
//   vek_soak --shrink FILE                             write FILE.min, the shortest sequence found
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/files/temp_folder.h"
#include "tests/soak/player.h"

namespace {

using Clock = std::chrono::steady_clock;

// How a run of an action file ended, as the exit status of the process that ran it.
constexpr int EXIT_PASSED = 0;
constexpr int EXIT_FAULT_BASE = 10;  // + the SoakFault
constexpr int EXIT_CRASHED = 99;     // a sanitizer report, a signal, a hang

// How a replay failed, kept coarse enough that a shorter sequence breaking the same rule matches:
// the kind of fault and the first line of its message without numbers (cells, counts, folders).
struct Outcome {
  int status = EXIT_PASSED;
  std::string rule;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

std::string Rule(const SoakFailure& f) {
  std::string rule = std::string(SoakFaultName(f.fault)) + ": ";
  for (char c : f.what.substr(0, f.what.find('\n')))
    if (c < '0' || c > '9') rule += c;
  return rule;
}

Outcome ReplayHere(const std::vector<SoakAction>& recorded, bool verbose) {
  TempFolder folder;
  SoakSession session(folder.path());
  std::vector<SoakAction> actions = recorded;
  for (std::size_t i = 0; i < actions.size(); ++i)
    if (const SoakFailure f = session.Run(actions[i])) {
      if (verbose)
        std::fprintf(stderr, "soak: action %zu (%s) breaks %s: %s\n", i + 1, FormatAction(actions[i]).c_str(),
                     SoakFaultName(f.fault), f.what.c_str());
      return {EXIT_FAULT_BASE + static_cast<int>(f.fault), Rule(f)};
    }
  return {};
}

// Replays in a child process, so a crash or a sanitizer's abort is an answer too.
Outcome ReplayInChild(const std::vector<SoakAction>& actions) {
  int pipe[2];
  if (::pipe(pipe) != 0) return {EXIT_CRASHED, "no pipe"};
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    ::close(pipe[0]);
    alarm(60);
    // The child's output would bury the shrinker's: only its outcome counts.
    if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(EXIT_CRASHED);
    const Outcome outcome = ReplayHere(actions, false);
    if (::write(pipe[1], outcome.rule.data(), outcome.rule.size()) < 0) _exit(EXIT_CRASHED);
    _exit(outcome.status);
  }
  ::close(pipe[1]);
  std::string rule;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) rule.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return {EXIT_CRASHED, "crash"};
  const int code = WEXITSTATUS(status);
  if (code == EXIT_PASSED) return {};
  if (code > EXIT_FAULT_BASE && code < EXIT_CRASHED) return {code, rule};
  return {EXIT_CRASHED, "crash"};
}

// Removes runs of actions, long ones first, while the sequence still fails the same way.
std::vector<SoakAction> Shrink(std::vector<SoakAction> actions, const Outcome& failure, Clock::duration budget) {
  const Clock::time_point end = Clock::now() + budget;
  for (std::size_t chunk = actions.size() / 2; chunk >= 1; chunk /= 2) {
    for (std::size_t at = 0; at < actions.size() && Clock::now() < end;) {
      std::vector<SoakAction> shorter(actions.begin(), actions.begin() + static_cast<std::ptrdiff_t>(at));
      shorter.insert(shorter.end(), actions.begin() + static_cast<std::ptrdiff_t>(std::min(actions.size(), at + chunk)), actions.end());
      if (ReplayInChild(shorter) == failure) actions = std::move(shorter);
      else at += chunk;
    }
    if (Clock::now() >= end) break;
  }
  // Typed solutions are cut down the same way, their moves long runs first.
  for (SoakAction& a : actions) {
    if (a.kind != SoakAction::Kind::Keys) continue;
    for (std::size_t chunk = a.moves.size() / 2; chunk >= 1 && Clock::now() < end; chunk /= 2)
      for (std::size_t at = 0; at < a.moves.size() && a.moves.size() > 1 && Clock::now() < end;) {
        const std::string kept = a.moves;
        a.moves.erase(at, chunk);
        if (a.moves.empty() || ReplayInChild(actions) != failure) {
          a.moves = kept;
          at += chunk;
        }
      }
  }
  // Answers the shortened play no longer reaches are dropped as well.
  for (SoakAction& a : actions)
    while (!a.answers.empty() && Clock::now() < end) {
      SoakAction fewer = a;
      fewer.answers.pop_back();
      const SoakAction kept = a;
      a = fewer;
      if (ReplayInChild(actions) != failure) {
        a = kept;
        break;
      }
    }
  return actions;
}

int ShrinkFile(const std::string& path, std::vector<SoakAction> actions, const Outcome& failure) {
  std::fprintf(stderr, "soak: shrinking %zu actions...\n", actions.size());
  actions = Shrink(std::move(actions), failure, std::chrono::seconds(60));
  const std::string out = path + ".min";
  WriteActionFile(out, actions, "shrunk from " + path);
  std::fprintf(stderr, "soak: %zu actions still fail, in %s:\n", actions.size(), out.c_str());
  for (const SoakAction& a : actions) std::fprintf(stderr, "  %s\n", FormatAction(a).c_str());
  ReplayHere(actions, true);
  return 1;
}

struct RandomRun {
  std::vector<SoakAction> played;
  Outcome failure;
};

// The game is started afresh, with an empty folder, every so many actions: a failure's file then
// holds the actions since the last start, few enough to replay and shrink in seconds.
constexpr std::size_t ACTIONS_PER_START = 1000;

RandomRun PlayAtRandom(double seconds, std::uint64_t seed, const std::string& file) {
  RandomPlayer player(seed);
  RandomRun run;
  std::size_t total = 0, files = 0;
  const Clock::time_point start = Clock::now();
  const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  for (int game = 1; Clock::now() < end; ++game) {
    // Written as the play goes, answers too, so a crash leaves the file that replays it.
    std::ofstream log(file, std::ios::trunc);
    log << "# vek_soak --seed " << seed << ", game " << game << "\n";
    TempFolder folder;
    SoakSession session(folder.path());
    const SoakSession::Chooser choose = [&](const ModalRecord& shown, const SoakAction& action) {
      return player.Answer(shown, action, session);
    };
    run.played.clear();
    while (run.played.size() < ACTIONS_PER_START && Clock::now() < end) {
      SoakAction action = player.Next(session);
      log << FormatAction(action) << std::flush;
      const SoakSession::AnswerSink sink = [&](const SoakAnswer& answer) {
        const std::string line = FormatAction({SoakAction::Kind::Clock, 0, 0, {}, {answer}});
        log << line.substr(line.find(" | ")) << std::flush;
      };
      const SoakFailure f = session.Run(action, choose, sink);
      log << "\n" << std::flush;
      run.played.push_back(action);
      if (f) {
        std::fprintf(stderr, "soak: seed %llu fails in game %d after %zu actions: %s: %s\n",
                     static_cast<unsigned long long>(seed), game, run.played.size(), SoakFaultName(f.fault), f.what.c_str());
        std::fprintf(stderr, "soak: the actions are in %s (vek_soak --replay %s)\n", file.c_str(), file.c_str());
        run.failure = {EXIT_FAULT_BASE + static_cast<int>(f.fault), Rule(f)};
        return run;
      }
    }
    total += run.played.size();
    files += session.writtenFiles().size();
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("soak: %zu actions in %.1f s (%.0f a second), %zu files written and opened again, no fault\n", total,
              elapsed, static_cast<double>(total) / elapsed, files);
  return run;
}

int Usage(const char* program) {
  std::fprintf(stderr, "usage: %s [--seconds N] [--seed S] [--out FOLDER] | --replay FILE | --shrink FILE\n", program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 30;
  std::uint64_t seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000007u;
  std::string out = ".", replay, shrink;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage(argv[0]);
    const std::string value = argv[++i];
    if (arg == "--seconds") seconds = std::atof(value.c_str());
    else if (arg == "--seed") seed = std::strtoull(value.c_str(), nullptr, 10);
    else if (arg == "--out") out = value;
    else if (arg == "--replay") replay = value;
    else if (arg == "--shrink") shrink = value;
    else return Usage(argv[0]);
  }
  if (!replay.empty()) {
    const bool passed = ReplayHere(ReadActionFile(replay), true).status == EXIT_PASSED;
    std::fprintf(stderr, "soak: %s %s\n", replay.c_str(), passed ? "plays without fault" : "fails");
    return passed ? 0 : 1;
  }
  if (!shrink.empty()) {
    const std::vector<SoakAction> actions = ReadActionFile(shrink);
    const Outcome failure = ReplayInChild(actions);
    if (failure.status == EXIT_PASSED) {
      std::fprintf(stderr, "soak: %s plays without fault; nothing to shrink\n", shrink.c_str());
      return 0;
    }
    return ShrinkFile(shrink, actions, failure);
  }
  const std::string file = out + "/soak-" + std::to_string(seed) + ".actions";
  std::printf("soak: seed %llu for %.0f s; actions go to %s\n", static_cast<unsigned long long>(seed), seconds, file.c_str());
  std::fflush(stdout);
  RandomRun run = PlayAtRandom(seconds, seed, file);
  if (run.failure.status == EXIT_PASSED) {
    std::filesystem::remove(file);
    return 0;
  }
  return ShrinkFile(file, std::move(run.played), run.failure);
}
