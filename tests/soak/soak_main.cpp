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

int ReplayHere(const std::vector<SoakAction>& recorded, bool verbose) {
  TempFolder folder;
  SoakSession session(folder.path());
  std::vector<SoakAction> actions = recorded;
  for (std::size_t i = 0; i < actions.size(); ++i)
    if (const SoakFailure f = session.Run(actions[i])) {
      if (verbose)
        std::fprintf(stderr, "soak: action %zu (%s) breaks %s: %s\n", i + 1, FormatAction(actions[i]).c_str(),
                     SoakFaultName(f.fault), f.what.c_str());
      return EXIT_FAULT_BASE + static_cast<int>(f.fault);
    }
  return EXIT_PASSED;
}

// Replays in a child process, so a crash or a sanitizer's abort is an answer too.
int ReplayInChild(const std::vector<SoakAction>& actions) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    alarm(60);
    // The child's output would bury the shrinker's: only its status counts.
    if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(EXIT_CRASHED);
    _exit(ReplayHere(actions, false));
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return EXIT_CRASHED;
  if (!WIFEXITED(status)) return EXIT_CRASHED;
  const int code = WEXITSTATUS(status);
  return code == EXIT_PASSED || (code > EXIT_FAULT_BASE && code < EXIT_CRASHED) ? code : EXIT_CRASHED;
}

// Removes runs of actions, long ones first, while the sequence still fails the same way.
std::vector<SoakAction> Shrink(std::vector<SoakAction> actions, int failure, Clock::duration budget) {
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
  // Answers the shortened play no longer reaches are dropped as well.
  for (SoakAction& a : actions)
    while (!a.answers.empty()) {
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

int ShrinkFile(const std::string& path, std::vector<SoakAction> actions, int failure) {
  std::fprintf(stderr, "soak: shrinking %zu actions...\n", actions.size());
  actions = Shrink(std::move(actions), failure, std::chrono::seconds(120));
  const std::string out = path + ".min";
  WriteActionFile(out, actions, "shrunk from " + path);
  std::fprintf(stderr, "soak: %zu actions still fail, in %s:\n", actions.size(), out.c_str());
  for (const SoakAction& a : actions) std::fprintf(stderr, "  %s\n", FormatAction(a).c_str());
  ReplayHere(actions, true);
  return 1;
}

struct RandomRun {
  std::vector<SoakAction> played;
  int failure = EXIT_PASSED;
};

RandomRun PlayAtRandom(double seconds, std::uint64_t seed, const std::string& file) {
  // Written as the play goes, answers too, so a crash leaves the file that replays it.
  std::ofstream log(file, std::ios::trunc);
  log << "# vek_soak --seed " << seed << "\n";
  TempFolder folder;
  SoakSession session(folder.path());
  RandomPlayer player(seed);
  const SoakSession::Chooser choose = [&](const ModalRecord& shown, const SoakAction& action) {
    return player.Answer(shown, action, session);
  };
  RandomRun run;
  const Clock::time_point start = Clock::now();
  const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (Clock::now() < end) {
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
      std::fprintf(stderr, "soak: seed %llu fails after %zu actions: %s: %s\n", static_cast<unsigned long long>(seed),
                   run.played.size(), SoakFaultName(f.fault), f.what.c_str());
      std::fprintf(stderr, "soak: the actions are in %s (vek_soak --replay %s)\n", file.c_str(), file.c_str());
      run.failure = EXIT_FAULT_BASE + static_cast<int>(f.fault);
      return run;
    }
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("soak: %zu actions in %.1f s (%.0f a second), %zu files written and opened again, no fault\n", run.played.size(),
              elapsed, static_cast<double>(run.played.size()) / elapsed, session.writtenFiles().size());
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
    const int status = ReplayHere(ReadActionFile(replay), true);
    std::fprintf(stderr, "soak: %s %s\n", replay.c_str(), status == EXIT_PASSED ? "plays without fault" : "fails");
    return status == EXIT_PASSED ? 0 : 1;
  }
  if (!shrink.empty()) {
    const std::vector<SoakAction> actions = ReadActionFile(shrink);
    const int failure = ReplayInChild(actions);
    if (failure == EXIT_PASSED) {
      std::fprintf(stderr, "soak: %s plays without fault; nothing to shrink\n", shrink.c_str());
      return 0;
    }
    return ShrinkFile(shrink, actions, failure);
  }
  const std::string file = out + "/soak-" + std::to_string(seed) + ".actions";
  std::printf("soak: seed %llu for %.0f s; actions go to %s\n", static_cast<unsigned long long>(seed), seconds, file.c_str());
  std::fflush(stdout);
  RandomRun run = PlayAtRandom(seconds, seed, file);
  if (run.failure == EXIT_PASSED) {
    std::filesystem::remove(file);
    return 0;
  }
  return ShrinkFile(file, std::move(run.played), run.failure);
}
