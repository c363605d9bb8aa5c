#include "cli/Interruption.h"

#include "platform/TemporaryFiles.h"

namespace lorvane::cli {
namespace {

// Held shared while output is written, taken whole by the end.
std::shared_timed_mutex& OutputGate() {
  static std::shared_timed_mutex gate;
  return gate;
}

// On the watcher's thread. The gate stays taken: the process ends here.
[[noreturn]] void EndForStopRequest(platform::StopRequest request) {
  // A printer that does not let go in time is stuck on a full pipe, where a
  // line goes in whole or not at all.
  [[maybe_unused]] const bool quiet = OutputGate().try_lock_for(kLongestWaitForOutput);
  platform::LiveTemporaryFiles().RemoveAll();
  platform::EndProcessForStopRequest(request);
}

}  // namespace

EndOnStopRequests::EndOnStopRequests()
    : watcher_({platform::StopRequest::Interrupt, platform::StopRequest::Terminate,
                platform::StopRequest::HangUp},
               EndForStopRequest) {}

WholeOutput::WholeOutput() : lock_(OutputGate()) {}

}  // namespace lorvane::cli
