// Stop requests on Windows: the console's control events. The system calls
// the control handler on a thread that it starts for the event, an ordinary
// thread, so the handler calls the watcher's function there directly.
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/StopRequests.h"

namespace lorvane::platform {
namespace {

struct Watching {
  std::vector<StopRequest> requests;
  StopRequestWatcher::Handler onStop;
};

std::mutex gMutex;
// The live watcher's requests and function; shared with a handler that is
// running, so that the watcher may go meanwhile.
std::shared_ptr<const Watching> gWatching;

std::optional<StopRequest> RequestOf(DWORD event) noexcept {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      return StopRequest::Interrupt;
    case CTRL_CLOSE_EVENT:
      return StopRequest::HangUp;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      return StopRequest::Terminate;
    default:
      return std::nullopt;
  }
}

// FALSE passes the event on to the next handler, in the end to the system's
// own, which ends the process.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  const std::optional<StopRequest> request = RequestOf(event);
  if (!request) return FALSE;
  std::shared_ptr<const Watching> watching;
  {
    std::lock_guard lock(gMutex);
    watching = gWatching;
  }
  if (!watching) return FALSE;
  bool wanted = false;
  for (const StopRequest each : watching->requests) wanted = wanted || each == *request;
  if (!wanted) return FALSE;
  watching->onStop(*request);
  return TRUE;
}

}  // namespace

struct StopRequestWatcher::State {};

StopRequestWatcher::StopRequestWatcher(std::initializer_list<StopRequest> requests, Handler onStop)
    : state_(std::make_unique<State>()) {
  auto watching = std::make_shared<Watching>();
  watching->requests.assign(requests.begin(), requests.end());
  watching->onStop = std::move(onStop);
  {
    std::lock_guard lock(gMutex);
    if (gWatching) throw std::logic_error("a second watcher for stop requests");
    gWatching = std::move(watching);
  }
  // Without a console (a program started from the desktop) there are no
  // console events, and this does nothing.
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

StopRequestWatcher::~StopRequestWatcher() {
  ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
  std::lock_guard lock(gMutex);
  gWatching.reset();
}

void EndProcessForStopRequest(StopRequest request) noexcept {
  // Like a process that the event ends: no destructors, no buffers written.
  ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(ExitStatusFor(request)));
  std::_Exit(ExitStatusFor(request));
}

}  // namespace lorvane::platform
