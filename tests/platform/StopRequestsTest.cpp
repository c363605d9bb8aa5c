// Stop requests on POSIX systems: each watched signal reaches the watcher's
// function on a thread of its own, and the signals are as before once the
// watcher is gone.
#include "platform/StopRequests.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace lorvane::platform {
namespace {

// The requests that reached the watcher's function, and on which thread.
class Received {
 public:
  void Note(StopRequest request) {
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
      threads_.push_back(std::this_thread::get_id());
    }
    changed_.notify_all();
  }

  // Waits for `count` requests (a few seconds at most) and returns them.
  std::vector<StopRequest> Await(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(5), [&] { return requests_.size() >= count; });
    return requests_;
  }

  std::vector<std::thread::id> Threads() {
    std::lock_guard lock(mutex_);
    return threads_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<StopRequest> requests_;
  std::vector<std::thread::id> threads_;
};

TEST(StopRequestWatcher, TurnsEachWatchedSignalIntoACallOnItsOwnThread) {
  struct Case {
    int signal;
    StopRequest request;
    int exitStatus;
  };
  const Case cases[] = {
      {SIGINT, StopRequest::Interrupt, 130},
      {SIGTERM, StopRequest::Terminate, 143},
      {SIGHUP, StopRequest::HangUp, 129},
  };
  Received received;
  std::vector<StopRequest> expected;
  {
    const StopRequestWatcher watcher(
        {StopRequest::Interrupt, StopRequest::Terminate, StopRequest::HangUp},
        [&received](StopRequest request) { received.Note(request); });
    for (const Case& c : cases) {
      SCOPED_TRACE(c.signal);
      EXPECT_EQ(ExitStatusFor(c.request), c.exitStatus);
      ASSERT_EQ(::raise(c.signal), 0);
      expected.push_back(c.request);
      EXPECT_EQ(received.Await(expected.size()), expected);
    }
  }
  for (const std::thread::id thread : received.Threads()) {
    EXPECT_NE(thread, std::this_thread::get_id());
  }
}

std::atomic<int> gEarlierHandlerCalls{0};

// As nohup starts a program: a hang-up ignored from the start stays ignored;
// a signal that had a handler has it again once the watcher is gone.
TEST(StopRequestWatcher, LeavesIgnoredSignalsAloneAndGivesTheOthersTheirActionsBack) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction count {};
  count.sa_handler = [](int) { ++gEarlierHandlerCalls; };
  struct sigaction savedHup {};
  struct sigaction savedTerm {};
  ASSERT_EQ(::sigaction(SIGHUP, &ignore, &savedHup), 0);
  ASSERT_EQ(::sigaction(SIGTERM, &count, &savedTerm), 0);
  Received received;
  {
    const StopRequestWatcher watcher({StopRequest::HangUp, StopRequest::Terminate},
                                     [&received](StopRequest request) { received.Note(request); });
    ::raise(SIGHUP);
    ::raise(SIGTERM);
    EXPECT_EQ(received.Await(1), std::vector<StopRequest>{StopRequest::Terminate});
  }
  EXPECT_EQ(gEarlierHandlerCalls, 0);
  ::raise(SIGTERM);
  EXPECT_EQ(gEarlierHandlerCalls, 1);
  struct sigaction now {};
  ::sigaction(SIGHUP, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
  ::sigaction(SIGHUP, &savedHup, nullptr);
  ::sigaction(SIGTERM, &savedTerm, nullptr);
}

// The end must look to a shell like death by the signal itself, so that a
// script running the program stops on Ctrl+C as it would without handlers.
TEST(EndProcessForStopRequest, EndsTheProcessByTheSignal) {
  const struct {
    StopRequest request;
    int signal;
  } cases[] = {{StopRequest::Interrupt, SIGINT},
               {StopRequest::Terminate, SIGTERM},
               {StopRequest::HangUp, SIGHUP}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // As under a watcher: the signal is handled until the end.
      ::signal(c.signal, [](int) {});
      EndProcessForStopRequest(c.request);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), c.signal);
  }
}

}  // namespace
}  // namespace lorvane::platform
