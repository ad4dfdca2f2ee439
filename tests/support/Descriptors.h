#pragma once
// Open file descriptors of this process, for tests that a close really
// releases what an open took: the count, and a lowered descriptor limit
// that a leak runs into after a few dozen opens.
#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <sys/resource.h>

namespace qevtest {

// The descriptors open now (without the one the count itself uses).
inline int openDescriptorCount() {
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return -1;
  int n = 0;
  while (dirent* e = readdir(dir))
    if (e->d_name[0] != '.') ++n;
  closedir(dir);
  return n - 1;
}

// Lowers the soft limit of open descriptors to `room` above the highest one
// in use for the life of the object; limit() is that limit, 0 when it could
// not be lowered.
class ScopedDescriptorLimit {
 public:
  explicit ScopedDescriptorLimit(int room) {
    if (getrlimit(RLIMIT_NOFILE, &old_) != 0) return;
    int highest = -1;
    if (DIR* dir = opendir("/proc/self/fd")) {
      while (dirent* e = readdir(dir))
        if (e->d_name[0] != '.') highest = std::max(highest, atoi(e->d_name));
      closedir(dir);
    }
    rlimit lowered = old_;
    lowered.rlim_cur = static_cast<rlim_t>(highest + 1 + room);
    if (highest < 0 || lowered.rlim_cur > old_.rlim_cur || setrlimit(RLIMIT_NOFILE, &lowered) != 0) return;
    limit_ = static_cast<int>(lowered.rlim_cur);
  }
  ~ScopedDescriptorLimit() {
    if (limit_) setrlimit(RLIMIT_NOFILE, &old_);
  }
  ScopedDescriptorLimit(const ScopedDescriptorLimit&) = delete;
  ScopedDescriptorLimit& operator=(const ScopedDescriptorLimit&) = delete;
  int limit() const { return limit_; }

 private:
  rlimit old_ = {};
  int limit_ = 0;
};

}  // namespace qevtest
