// DesktopLocalState: the locks that serialise access to the almanac and the
// daily-hexagram files. A lock whose holder failed while holding it stays
// unusable, since the file may have been left half-changed in between.
#pragma once

#include "shell/result.h"

#include <exception>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

namespace zuvo::shell {

class PoisoningMutex {
 public:
  // Runs fn under the lock. A holder that leaves by an exception poisons the
  // lock; later callers then get `unavailable_code` without running fn.
  template <class Fn>
  auto with_lock(const char* unavailable_code, Fn&& fn) -> std::invoke_result_t<Fn> {
    std::unique_lock lock(mutex_);
    if (poisoned_) return fail(unavailable_code);
    const int exceptions_before = std::uncaught_exceptions();
    struct Sentinel {
      bool& poisoned;
      int before;
      ~Sentinel() {
        if (std::uncaught_exceptions() > before) poisoned = true;
      }
    } sentinel{poisoned_, exceptions_before};
    return std::forward<Fn>(fn)();
  }

  bool poisoned() {
    std::lock_guard lock(mutex_);
    return poisoned_;
  }

 private:
  std::mutex mutex_;
  bool poisoned_ = false;
};

inline constexpr const char* kAlmanacStateUnavailable = "ALMANAC_STATE_UNAVAILABLE";
inline constexpr const char* kDailyHexagramStateUnavailable = "DAILY_HEXAGRAM_STATE_UNAVAILABLE";

class DesktopLocalState {
 public:
  // fn must return a Result<T>; it runs for the whole file access.
  template <class Fn>
  auto with_almanac(Fn&& fn) {
    return almanac_.with_lock(kAlmanacStateUnavailable, std::forward<Fn>(fn));
  }
  template <class Fn>
  auto with_daily_hexagram(Fn&& fn) {
    return daily_hexagram_.with_lock(kDailyHexagramStateUnavailable, std::forward<Fn>(fn));
  }

 private:
  PoisoningMutex almanac_;
  PoisoningMutex daily_hexagram_;
};

}  // namespace zuvo::shell
