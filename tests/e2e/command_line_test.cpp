// The real program started with options of Qt's own: Qt takes them, and the game starts on the rest.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kStillRunning = -1;

// Runs the program on Qt's offscreen platform for `ms` milliseconds: its exit status (128 + signal
// when a signal ended it), or kStillRunning when it was still running and had to be stopped.
int RunFor(const std::vector<std::string>& arguments, int ms) {
  std::vector<std::string> words = {VEK_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  const pid_t child = ::fork();
  if (child == 0) {
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  for (int waited = 0; waited < ms; waited += 50) {
    if (::waitpid(child, &status, WNOHANG) == child)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return kStillRunning;
}

TEST(CommandLine, QtsOwnOptionsStartTheGame) {
  const std::vector<std::vector<std::string>> options = {
      {"-style", "Fusion"}, {"-reverse"}, {"-platform", "offscreen"}, {"-geometry", "100x100"},
      {"-qwindowtitle", "X"}, {"-style", "Fusion", "-reverse", "-geometry", "100x100"}};
  for (const auto& o : options) {
    SCOPED_TRACE(o.front());
    EXPECT_EQ(RunFor(o, 1500), kStillRunning) << "the game ended instead of running";
  }
}

}  // namespace
