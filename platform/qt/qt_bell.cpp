/*
 * Finds a bell sound in the data folders, decodes it from memory to 16-bit samples and plays it
 * through ALSA on a separate thread. The first Ring does the finding and decoding and starts the
 * thread; later ones only set a flag and wake it. That flag and the stop flag are shared under the
 * mutex, while the decoded sound stays unchanged once the thread runs.
 */
#include "platform/qt/qt_bell.h"

#include <alsa/asoundlib.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/file.h"

namespace {
std::atomic<int> g_decodes = 0;

constexpr std::size_t kMaxFileBytes = 1 << 20;
constexpr long kMaxSeconds = 5;

// ALSA's reports (no sound card, no such device) go nowhere: a failed bell falls back quietly.
void IgnoreAlsaReport(const char*, int, const char*, int, const char*, ...) {}

// The folders the sound theme's files may be in, the user's first.
std::vector<std::filesystem::path> DataFolders() {
  std::vector<std::filesystem::path> folders;
  // HOME counts only when XDG_DATA_HOME is unset or not an absolute path.
  if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home == '/') folders.emplace_back(home);
  else if (const char* user = std::getenv("HOME"); user && *user) folders.push_back(std::filesystem::path(user) / ".local/share");
  const char* system = std::getenv("XDG_DATA_DIRS");
  std::string list = system && *system ? system : "/usr/local/share:/usr/share";
  // Empty and relative entries are skipped: "/a::b:/c" yields /a and /c. At the last entry `end`
  // is the list's size, so `start` passes it and the loop ends.
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    if (end > start && list[start] == '/') folders.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

// The bytes of a file in memory, for the decoder.
struct Memory {
  const std::vector<std::uint8_t>* bytes;
  std::size_t at = 0;
};

std::size_t ReadMemory(void* into, std::size_t size, std::size_t count, void* source) {
  auto* m = static_cast<Memory*>(source);
  // Near the end a read gets just the bytes left, and at the end 0, which tells the decoder the
  // data is over.
  const std::size_t n = std::min(size * count, m->bytes->size() - m->at);
  std::memcpy(into, m->bytes->data() + m->at, n);
  m->at += n;
  return size ? n / size : 0;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* m = static_cast<Memory*>(source);
  const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->at)
                                                                       : static_cast<ogg_int64_t>(m->bytes->size());
  const ogg_int64_t to = base + offset;
  if (to < 0 || to > static_cast<ogg_int64_t>(m->bytes->size())) return -1;
  m->at = static_cast<std::size_t>(to);
  return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<Memory*>(source)->at); }
}  // namespace

std::filesystem::path FindBellFile() {
  // The theme every desktop has, as the sound service falls back to it too.
  for (const std::filesystem::path& folder : DataFolders())
    for (const char* name : {"bell.oga", "bell.ogg"}) {
      const std::filesystem::path file = folder / "sounds/freedesktop/stereo" / name;
      // With an error code, an unreadable folder counts as having no bell instead of throwing.
      std::error_code error;
      if (std::filesystem::is_regular_file(file, error)) return file;
    }
  return {};
}

std::optional<BellSound> DecodeBell(const std::filesystem::path& file) {
  ++g_decodes;
  std::vector<std::uint8_t> bytes;
  try {
    // One byte above the limit is asked for, so that a file too large shows itself by its size.
    bytes = ReadFileStart(file, kMaxFileBytes + 1);
  } catch (const CFileException&) {
    return std::nullopt;
  }
  if (bytes.size() > kMaxFileBytes) return std::nullopt;
  Memory memory{&bytes};
  OggVorbis_File vorbis;
  // There is no close callback, since `bytes` owns the data; it and `memory` must outlive
  // ov_clear.
  const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
  if (ov_open_callbacks(&memory, &vorbis, nullptr, 0, callbacks) != 0) return std::nullopt;
  BellSound sound;
  if (const vorbis_info* info = ov_info(&vorbis, -1); info && info->channels > 0 && info->channels <= 8) {
    sound.channels = info->channels;
    sound.rate = info->rate;
  }
  // Counted in samples over all channels: 44100 Hz stereo gives 44100 * 5 * 2 = 441000. It is
  // tested before each read, so the last chunk may run a little past it.
  const std::size_t most = static_cast<std::size_t>(std::max(0L, sound.rate) * kMaxSeconds * sound.channels);
  char chunk[4096];
  int section = 0;
  while (sound.channels > 0 && sound.samples.size() < most) {
    const long n = ov_read(&vorbis, chunk, sizeof chunk, 0 /* little-endian */, 2, 1, &section);
    // A hole is a gap in the data, and decoding goes on after it; the end or another error stops
    // it, keeping the samples so far.
    if (n == OV_HOLE) continue;
    if (n <= 0) break;
    const auto* samples = reinterpret_cast<const std::int16_t*>(chunk);
    sound.samples.insert(sound.samples.end(), samples, samples + n / 2);
  }
  ov_clear(&vorbis);
  if (sound.samples.empty() || sound.rate <= 0) return std::nullopt;
  return sound;
}

QtBell::QtBell(std::function<void()> onCardFailure) : m_onCardFailure(std::move(onCardFailure)) {}

QtBell::~QtBell() {
  {
    // Setting the flag under the lock keeps the wake-up from falling between the player's test and
    // its sleep.
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  if (m_player.joinable()) m_player.join();
}

int QtBell::Decodes() { return g_decodes; }

bool QtBell::Ring() {
  if (!m_decoded) {
    // Set before trying, so a missing or bad file is not looked for again at each ring.
    m_decoded = true;
    if (const std::filesystem::path file = FindBellFile(); !file.empty()) m_sound = DecodeBell(file);
    if (m_sound) {
      snd_lib_error_set_handler(&IgnoreAlsaReport);
      // Started only after m_sound is filled, which lets the player read it without the lock.
      m_player = std::thread([this] { Play(); });
    }
  }
  if (!m_sound) return false;
  {
    std::lock_guard lock(m_mutex);
    // A flag, not a count: several rings during one bell bring a single further bell.
    m_pending = true;
  }
  m_wake.notify_one();
  return true;
}

void QtBell::Play() {
  for (;;) {
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_pending || m_stop; });
      // Stop is tested first, so a bell still pending at destruction is not played.
      if (m_stop) return;
      m_pending = false;
    }
    if (!PlayOnce() && m_onCardFailure) m_onCardFailure();
  }
}

// One bell on the default card; false when there is no card to play it on. The card is opened for
// each bell and let go after it, so the game never holds it.
bool QtBell::PlayOnce() {
  snd_pcm_t* pcm = nullptr;
  // Opening without blocking makes a busy card fail at once; the writes below then block, which
  // paces the loop.
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return false;
  const BellSound& sound = *m_sound;
  bool played = snd_pcm_nonblock(pcm, 0) == 0 &&
                snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                                   static_cast<unsigned>(sound.channels), static_cast<unsigned>(sound.rate), 1,
                                   100000) == 0;
  const std::size_t frames = sound.samples.size() / static_cast<std::size_t>(sound.channels);
  std::size_t done = 0;
  bool stopped = false;
  while (played && done < frames) {
    {
      std::lock_guard lock(m_mutex);
      stopped = m_stop;
    }
    if (stopped) break;
    // Small pieces let the stop flag be seen soon: 1024 frames at 44100 Hz last about 23 ms.
    const snd_pcm_uframes_t count = std::min<std::size_t>(frames - done, 1024);
    const snd_pcm_sframes_t n = snd_pcm_writei(pcm, sound.samples.data() + done * sound.channels, count);
    // A write may take fewer frames than offered, so `done` grows by what was taken; after a
    // recovered error the same piece is tried again.
    if (n >= 0) done += static_cast<std::size_t>(n);
    else if (snd_pcm_recover(pcm, static_cast<int>(n), 1) < 0) played = false;
  }
  // Drain waits until the queued sound is heard; a stop or failure discards it.
  if (played && !stopped) snd_pcm_drain(pcm);
  else snd_pcm_drop(pcm);
  snd_pcm_close(pcm);
  // Still true after a stop, so closing down is not reported as a card failure.
  return played;
}
