// The desktop's alert sound: the sound theme's bell, decoded once and kept in memory, played on the
// sound card through ALSA by a thread of its own, so a beep never waits and writes no file. Without a
// bell, a decoder or a sound card nothing is heard, and nothing is printed.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Sound as the card takes it: 16-bit samples, channels interleaved.
struct BellSound {
  int channels = 0;
  long rate = 0;
  std::vector<std::int16_t> samples;
};

// The theme's bell file, looked up in the user's and the system's data folders; empty if none.
std::filesystem::path FindBellFile();
// Decodes an Ogg Vorbis file of at most a few seconds; nothing when it cannot.
std::optional<BellSound> DecodeBell(const std::filesystem::path& file);

class QtBell {
 public:
  // `onCardFailure` runs on the playing thread when the sound card cannot play the bell.
  explicit QtBell(std::function<void()> onCardFailure);
  ~QtBell();
  QtBell(const QtBell&) = delete;
  QtBell& operator=(const QtBell&) = delete;

  // Plays the bell, or says at once that there is none (no file, or it would not decode). The
  // first ring decodes it.
  bool Ring();
  // How many bell files this process has decoded.
  static int Decodes();

 private:
  void Play();
  bool PlayOnce();

  std::function<void()> m_onCardFailure;
  bool m_decoded = false;
  std::optional<BellSound> m_sound;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_pending = false, m_stop = false;
  std::thread m_player;
};
