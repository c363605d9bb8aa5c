// What lorvane-convert does when it is asked to stop (Ctrl+C, a termination,
// a hang-up): it removes the temporary files of every conversion still
// running (documents under their temporary names, scratch files), prints
// nothing more, and ends with the request's usual exit status (130, 143,
// 129). Documents already put in place stay as they are.
#pragma once

#include <chrono>
#include <shared_mutex>

#include "platform/StopRequests.h"

namespace lorvane::cli {

// How long the end waits for a line that is being printed.
inline constexpr std::chrono::seconds kLongestWaitForOutput{2};

// Ends the process as described above on every stop request that comes
// while it lives; one per process.
class EndOnStopRequests {
 public:
  EndOnStopRequests();

 private:
  platform::StopRequestWatcher watcher_;
};

// While it lives, a stop request does not end the process (for up to
// kLongestWaitForOutput), so that a line being printed comes out whole or
// not at all. Once a stop request is being served, making one waits until
// the process has ended: nothing is printed after it.
class WholeOutput {
 public:
  WholeOutput();

 private:
  std::shared_lock<std::shared_timed_mutex> lock_;
};

}  // namespace lorvane::cli
