// Deciding when a long-running task may give the window time: a progress
// report arrives after every sentence, a repaint is worth it a few dozen
// times a second.
#pragma once

#include <chrono>
#include <cstdint>

namespace lorvane::app {

// How often a running conversion repaints the window and lets it handle its
// events: a few dozen times a second.
inline constexpr std::chrono::milliseconds kProgressRepaintInterval{40};
// Of the progress reports, one per sentence, the window looks at every this
// many (and the last) to see whether a repaint is due.
inline constexpr std::uint32_t kReportsPerRepaintCheck = 256;

class ProgressThrottle {
 public:
  using Clock = std::chrono::steady_clock;

  // Due at the first report that comes `interval` or more after the last due
  // one (or after construction). An interval of zero makes every report due.
  explicit ProgressThrottle(Clock::duration interval) noexcept
      : interval_(interval), last_(Clock::now()) {}

  bool Due() noexcept {
    const Clock::time_point now = Clock::now();
    if (now - last_ < interval_) return false;
    last_ = now;
    return true;
  }

 private:
  Clock::duration interval_;
  Clock::time_point last_;
};

}  // namespace lorvane::app
