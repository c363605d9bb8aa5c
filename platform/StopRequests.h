// Requests from outside that the process stop: Ctrl+C, a termination, the
// end of its terminal or session.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>

namespace lorvane::platform {

enum class StopRequest {
  Interrupt,  // SIGINT; Ctrl+C or Ctrl+Break on a Windows console
  Terminate,  // SIGTERM; the user logging off or the system shutting down on Windows
  HangUp,     // SIGHUP; the console window closed on Windows
};

// The exit status that tells a shell which request ended the process: 128
// plus the signal's number (130, 143, 129), on every system.
constexpr int ExitStatusFor(StopRequest request) noexcept {
  switch (request) {
    case StopRequest::Interrupt:
      return 130;  // SIGINT
    case StopRequest::HangUp:
      return 129;  // SIGHUP
    case StopRequest::Terminate:
      break;
  }
  return 143;  // SIGTERM
}

// While it lives, turns each of `requests` into a call of `onStop` on a
// thread of the watcher's own, never inside a signal handler: the handler
// only writes the signal's number into a pipe that this thread reads, so
// `onStop` may lock, allocate and touch files. Requests not named keep their
// earlier action, and so does a signal that the process was started with
// ignored (as nohup ignores SIGHUP). One watcher per process at a time (a
// second one throws std::logic_error). On Windows the console's control handler runs on a
// thread that the system starts for it, and calls `onStop` there; for a
// closed console, a logoff or a shutdown the system ends the process when
// that call returns.
class StopRequestWatcher {
 public:
  using Handler = std::function<void(StopRequest)>;

  StopRequestWatcher(std::initializer_list<StopRequest> requests, Handler onStop);
  // Gives the requests their earlier actions back, then ends the thread once
  // a call of `onStop` in progress has returned.
  ~StopRequestWatcher();
  StopRequestWatcher(const StopRequestWatcher&) = delete;
  StopRequestWatcher& operator=(const StopRequestWatcher&) = delete;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Ends the process at once, as `request` ends a process that does not handle
// it: no destructors run and no buffered output is written. Its exit status
// is the one of ExitStatusFor (on POSIX systems the process dies by the
// signal itself, so a shell that ran it sees the signal too).
[[noreturn]] void EndProcessForStopRequest(StopRequest request) noexcept;

}  // namespace lorvane::platform
