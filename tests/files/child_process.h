// Runs a part of a test in a child process, where it may meet what would end the test program: a
// signal, another user's rights. The child's checks give its exit code.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

struct ChildResult {
  bool exited = false;
  int code = 0;    // the exit code when it exited
  int signal = 0;  // the signal that ended it otherwise

  std::string Describe() const {
    return exited ? "exited with " + std::to_string(code) : "ended by signal " + std::to_string(signal);
  }
};

// `body` returns 0 when every check in the child held, else the number of the first that failed.
inline ChildResult RunInChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) std::_Exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  ChildResult r;
  r.exited = WIFEXITED(status);
  r.code = r.exited ? WEXITSTATUS(status) : 0;
  r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return r;
}
