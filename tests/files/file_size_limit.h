// Makes writes beyond a size fail while the object lives. The kernel signals such a write with
// SIGXFSZ; the program itself must turn that into a failed write, so the signal is left alone here.
#pragma once
#include <sys/resource.h>

// Lets files grow to `bytes` at most while it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_saved);
    rlimit limit = m_saved;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }

 private:
  rlimit m_saved{};
};
