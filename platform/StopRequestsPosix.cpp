// Stop requests on POSIX systems: signals, passed on through a self-pipe.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/StopRequests.h"

namespace lorvane::platform {
namespace {

// The pipe's end that the handler writes to; -1 while no watcher lives. A
// lock-free atomic, so the handler may read it.
std::atomic<int> gPipeWriteEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

// Written by the watcher's destructor: no signal has the number 0.
constexpr unsigned char kStopWatching = 0;

int SignalOf(StopRequest request) noexcept {
  switch (request) {
    case StopRequest::Interrupt:
      return SIGINT;
    case StopRequest::Terminate:
      return SIGTERM;
    case StopRequest::HangUp:
      return SIGHUP;
  }
  return SIGTERM;
}

std::optional<StopRequest> RequestOf(int signal) noexcept {
  switch (signal) {
    case SIGINT:
      return StopRequest::Interrupt;
    case SIGTERM:
      return StopRequest::Terminate;
    case SIGHUP:
      return StopRequest::HangUp;
    default:
      return std::nullopt;
  }
}

// Only async-signal-safe calls: one write, errno kept for the code that the
// signal interrupted. A full pipe drops the byte; the requests before it
// are still waiting to be read.
extern "C" void WriteSignalToPipe(int signal) {
  const int savedErrno = errno;
  const int pipe = gPipeWriteEnd.load(std::memory_order_relaxed);
  if (pipe >= 0) {
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(pipe, &byte, 1);
  }
  errno = savedErrno;
}

void WriteByte(int pipe, unsigned char byte) noexcept {
  while (::write(pipe, &byte, 1) < 0 && (errno == EINTR || errno == EAGAIN)) {
    std::this_thread::yield();
  }
}

}  // namespace

struct StopRequestWatcher::State {
  Handler onStop;
  int pipe[2] = {-1, -1};
  std::vector<std::pair<int, struct sigaction>> earlierActions;
  std::thread thread;

  void WatchLoop() const {
    for (;;) {
      unsigned char byte = kStopWatching;
      const ssize_t count = ::read(pipe[0], &byte, 1);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0 || byte == kStopWatching) return;
      if (const std::optional<StopRequest> request = RequestOf(byte)) onStop(*request);
    }
  }
};

StopRequestWatcher::StopRequestWatcher(std::initializer_list<StopRequest> requests, Handler onStop)
    : state_(std::make_unique<State>()) {
  state_->onStop = std::move(onStop);
  if (::pipe2(state_->pipe, O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "cannot watch for stop requests");
  }
  // The handler must never block on a pipe that nobody reads.
  ::fcntl(state_->pipe[1], F_SETFL, O_NONBLOCK);
  int none = -1;
  if (!gPipeWriteEnd.compare_exchange_strong(none, state_->pipe[1])) {
    ::close(state_->pipe[0]);
    ::close(state_->pipe[1]);
    throw std::logic_error("a second watcher for stop requests");
  }
  State& state = *state_;
  try {
    state.thread = std::thread([&state] { state.WatchLoop(); });
  } catch (...) {
    gPipeWriteEnd.store(-1);
    ::close(state.pipe[0]);
    ::close(state.pipe[1]);
    throw;
  }

  for (const StopRequest request : requests) {
    const int signal = SignalOf(request);
    struct sigaction earlier {};
    // A signal ignored from the start stays ignored: nohup ignores SIGHUP,
    // and a shell without job control SIGINT for a program in the
    // background, so that they reach the others only.
    if (::sigaction(signal, nullptr, &earlier) != 0) continue;
    if ((earlier.sa_flags & SA_SIGINFO) == 0 && earlier.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = WriteSignalToPipe;
    sigemptyset(&action.sa_mask);
    // System calls that a signal interrupts elsewhere in the process go on
    // as if nothing had happened.
    action.sa_flags = SA_RESTART;
    if (::sigaction(signal, &action, nullptr) == 0)
      state.earlierActions.emplace_back(signal, earlier);
  }
}

StopRequestWatcher::~StopRequestWatcher() {
  // A signal from here on is dropped; one whose handler runs already writes
  // into a pipe that stays open until the thread has ended.
  gPipeWriteEnd.store(-1);
  for (const auto& [signal, earlier] : state_->earlierActions) {
    ::sigaction(signal, &earlier, nullptr);
  }
  WriteByte(state_->pipe[1], kStopWatching);
  state_->thread.join();
  ::close(state_->pipe[0]);
  ::close(state_->pipe[1]);
}

void EndProcessForStopRequest(StopRequest request) noexcept {
  const int signal = SignalOf(request);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signal, &standard, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  // Not reached unless the signal's default action was changed under us.
  ::_exit(ExitStatusFor(request));
}

}  // namespace lorvane::platform
