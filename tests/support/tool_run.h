// Runs a command-line tool as a person would from a shell: its exit status and all it printed.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct ToolRun {
  int status = -1;
  std::string output;  // what it printed, both streams
};

inline ToolRun RunTool(const std::string& command) {
  ToolRun run;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
