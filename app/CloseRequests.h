// Requests from outside the window that it close: a termination (SIGTERM), a
// hang-up (SIGHUP) and the end of the desktop session. Each is a close
// request like the close box's, so the options are saved; but a running
// conversion is stopped, its temporary document removed, instead of being
// finished first, and the program then ends.
#pragma once

#include "platform/StopRequests.h"

namespace lorvane::app {

// While it lives, each termination or hang-up of the process, and the end of
// the session where the toolkit reports it, reaches the main window on the
// window's thread as TLorvaneForm::CloseOnStopRequest. Needs the application
// object; one per process.
class OutsideCloseRequests {
 public:
  OutsideCloseRequests();
  ~OutsideCloseRequests();
  OutsideCloseRequests(const OutsideCloseRequests&) = delete;
  OutsideCloseRequests& operator=(const OutsideCloseRequests&) = delete;

 private:
  platform::StopRequestWatcher watcher_;
};

}  // namespace lorvane::app
