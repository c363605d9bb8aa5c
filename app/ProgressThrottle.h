// Deciding when a long-running task may give the window time: a progress
// report arrives after every sentence, a repaint is worth it a few dozen
// times a second.
#pragma once

#include <chrono>

namespace lorvane::app {

class ProgressThrottle {
 public:
  using Clock = std::chrono::steady_clock;

  // The clock is read at every this many reports only: sentences come a few
  // million a second, and reading the clock after each one would cost a
  // long log a noticeable share of its conversion time.
  static constexpr unsigned kReportsPerClockRead = 256;

  // Due at the first report, of those at which the clock is read, that comes
  // `interval` or more after the last due one (or after construction). An
  // interval of zero makes every report due.
  explicit ProgressThrottle(Clock::duration interval) noexcept
      : interval_(interval), last_(Clock::now()) {}

  bool Due() noexcept {
    if (interval_ <= Clock::duration::zero()) return true;
    if (++reportsSinceClockRead_ < kReportsPerClockRead) return false;
    reportsSinceClockRead_ = 0;
    const Clock::time_point now = Clock::now();
    if (now - last_ < interval_) return false;
    last_ = now;
    return true;
  }

 private:
  Clock::duration interval_;
  Clock::time_point last_;
  unsigned reportsSinceClockRead_ = 0;
};

}  // namespace lorvane::app
