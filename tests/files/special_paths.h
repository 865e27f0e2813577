// Paths that name no regular file, for the tests of every command that reads or writes a file: each
// is made at a given path (or is one of the system's own) and knows what a command must say about it.
#pragma once
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct SpecialPath {
  const char* name;
  // Makes the thing at `wanted` and gives the path to use: `wanted`, or a path of the system's own.
  std::function<std::filesystem::path(const std::filesystem::path& wanted)> make;
  // The file error a command that reads it shows, for the path `p`.
  std::function<std::string(const std::string& p)> readError;
  // A command that writes through it makes a regular file (a link naming no file yet); otherwise it
  // is refused with the read error.
  bool writable = false;
  // One of the system's own: only commands that read are aimed at it, so that a fault of a command
  // that writes can never harm it.
  bool system = false;
};

inline std::string AccessDenied(const std::string& p) { return "无法访问 " + p + "：没有权限。"; }
inline std::string NotFound(const std::string& p) { return "没有找到 " + p + "。"; }
inline std::string BadPath(const std::string& p) { return p + " 包含无效的路径。"; }

inline std::vector<SpecialPath> SpecialPaths() {
  namespace fs = std::filesystem;
  return {
      {"FIFO", [](const fs::path& p) { ::mkfifo(p.c_str(), 0666); return p; }, AccessDenied},
      {"character device",
       [](const fs::path& p) {
         // A null device of our own where we may make one, so nothing can harm the system's.
         if (::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) fs::create_symlink("/dev/null", p);
         return p;
       },
       AccessDenied},
      {"/dev/zero", [](const fs::path&) { return fs::path("/dev/zero"); }, AccessDenied, false, true},
      {"directory", [](const fs::path& p) { fs::create_directory(p); return p; }, AccessDenied},
      {"/proc file", [](const fs::path&) { return fs::path("/proc/self/status"); }, AccessDenied, false, true},
      {"link to a /proc file", [](const fs::path& p) { fs::create_symlink("/proc/self/status", p); return p; }, AccessDenied},
      {"dangling link",
       [](const fs::path& p) { fs::create_symlink(p.parent_path() / "target.vek", p); return p; }, NotFound, true},
      {"link loop",
       [](const fs::path& p) {
         fs::create_symlink(p.parent_path() / "other.vek", p);
         fs::create_symlink(p, p.parent_path() / "other.vek");
         return p;
       },
       BadPath},
  };
}

// What a path is, to show that a command left it as it was.
inline std::string KindOf(const std::filesystem::path& p) {
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(p, ec);
  std::string kind = std::to_string(static_cast<int>(status.type()));
  if (std::filesystem::is_symlink(status)) kind += " -> " + std::filesystem::read_symlink(p, ec).string();
  return kind;
}
