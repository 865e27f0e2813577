// Ends the test program with a message when a step hangs, so a hang fails instead of waiting for ever.
#pragma once
#include <condition_variable>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class HangGuard {
 public:
  HangGuard(std::string what, int seconds) : m_what(std::move(what)) {
    m_watch = std::thread([this, seconds] {
      std::unique_lock lock(m_mutex);
      if (m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_finished; })) return;
      std::fprintf(stderr, "hung for %d s: %s\n", seconds, m_what.c_str());
      std::fflush(stderr);
      std::_Exit(3);
    });
  }
  ~HangGuard() {
    {
      std::lock_guard lock(m_mutex);
      m_finished = true;
    }
    m_done.notify_one();
    m_watch.join();
  }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  std::string m_what;
  std::mutex m_mutex;
  std::condition_variable m_done;
  bool m_finished = false;
  std::thread m_watch;
};
