/*
 * Tests ConvertInParallel, which takes log paths, a job count, a LogConverter and ConversionHooks,
 * and returns an exit status. Each converter here is a lambda that records what it sees. The tests
 * check five things: Report follows log order on the calling thread even when later logs finish
 * first; no more logs run at once than there are jobs; one job converts the logs in order on one
 * thread; a failure or exception becomes an outcome and status 1 without stopping the rest; and
 * each conversion gets the progress receiver made for its own index.
 */
#include "cli/ParallelConversions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace lorvane::cli {
namespace {

using conversion::ConversionOutcome;
using conversion::ConversionStatus;

// Count 1 and a document path of the log path plus ".kml" let each report be matched to its log.
ConversionOutcome Converted(const std::string& logPath) {
  ConversionOutcome outcome;
  outcome.Status = ConversionStatus::Converted;
  outcome.Count = 1;
  outcome.DocumentPath = logPath + ".kml";
  return outcome;
}

// Lets converters wait until a number of them are running at once. Waits
// time out, so that a fault shows as a failed expectation, never as a hang.
class Gate {
 public:
  // Counts one converter in and waits until `count` are in; false on time-out.
  bool ArriveAndWait(int count) {
    std::unique_lock lock(mutex_);
    ++arrived_;
    changed_.notify_all();
    // The predicate form returns the predicate's final value, so this is false only when fewer
    // than `count` have arrived after 20 seconds; notify_all wakes earlier arrivals to recheck.
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return arrived_ >= count; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  // Never reset, so one Gate serves a single meeting of converters.
  int arrived_ = 0;
};

TEST(ConvertInParallel, ReportsInTheOrderOfTheLogsWhenLaterOnesFinishFirst) {
  const std::vector<std::string> logs = {"a", "b", "c"};
  // "a" can only finish once "b" and "c" have finished: the reports must
  // still come as a, b, c.
  std::mutex mutex;
  std::condition_variable changed;
  std::set<std::string> finished;
  // All converters share one mutex; "a" releases it while waiting, so "b" and "c" can finish, and
  // notify_all wakes "a" to recheck.
  const LogConverter convert = [&](const std::string& logPath, const nmea::ProgressCallback&) {
    std::unique_lock lock(mutex);
    if (logPath == "a") {
      changed.wait_for(lock, std::chrono::seconds(20),
                       [&] { return finished.count("b") && finished.count("c"); });
    }
    finished.insert(logPath);
    changed.notify_all();
    return Converted(logPath);
  };
  std::vector<std::string> reported;
  std::vector<std::thread::id> reportThreads;
  ConversionHooks hooks;
  hooks.Report = [&](std::size_t index, const ConversionOutcome& outcome) {
    reported.push_back(logs[index] + "=" + outcome.DocumentPath);
    reportThreads.push_back(std::this_thread::get_id());
  };

  // Status 0 because every conversion succeeded.
  EXPECT_EQ(ConvertInParallel(logs, 3, convert, hooks), 0);
  EXPECT_EQ(reported, (std::vector<std::string>{"a=a.kml", "b=b.kml", "c=c.kml"}));
  EXPECT_EQ(finished.size(), 3u);
  // Report must run on the test's own thread, which is also why `reported` needs no lock.
  for (const auto& id : reportThreads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(ConvertInParallel, RunsAsManyLogsAtOnceAsThereAreJobsAndNoMore) {
  const std::vector<std::string> logs = {"1", "2", "3", "4", "5", "6", "7"};
  std::mutex mutex;
  int running = 0;
  int mostRunning = 0;
  Gate gate;
  const LogConverter convert = [&](const std::string& logPath, const nmea::ProgressCallback&) {
    {
      std::lock_guard lock(mutex);
      // `running` counts converters inside this lambda and `mostRunning` keeps its peak.
      mostRunning = std::max(mostRunning, ++running);
    }
    // The first three wait for each other: only three jobs running at once
    // can get them all past this point.
    if (logPath <= "3") {
      // Fewer than three jobs would leave the gate to time out and fail this expectation.
      EXPECT_TRUE(gate.ArriveAndWait(3)) << logPath;
    }
    // The pause keeps each converter running long enough for overlaps to show in the peak.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    {
      std::lock_guard lock(mutex);
      --running;
    }
    return Converted(logPath);
  };
  std::vector<std::size_t> begun;
  std::vector<std::size_t> ended;
  ConversionHooks hooks;
  hooks.Begin = [&](std::size_t index) {
    std::lock_guard lock(mutex);
    begun.push_back(index);
  };
  hooks.End = [&](std::size_t index) {
    std::lock_guard lock(mutex);
    ended.push_back(index);
  };

  EXPECT_EQ(ConvertInParallel(logs, 3, convert, hooks), 0);
  EXPECT_EQ(mostRunning, 3);
  EXPECT_EQ(std::set<std::size_t>(begun.begin(), begun.end()),
            (std::set<std::size_t>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(std::set<std::size_t>(ended.begin(), ended.end()),
            (std::set<std::size_t>{0, 1, 2, 3, 4, 5, 6}));
  // The set comparisons show every index began and ended; the size check adds that none began
  // twice.
  EXPECT_EQ(begun.size(), logs.size());
}

TEST(ConvertInParallel, OneJobConvertsTheLogsOneAfterTheOtherInOrder) {
  const std::vector<std::string> logs = {"x", "y", "z"};
  std::vector<std::string> converted;
  std::set<std::thread::id> threads;
  const LogConverter convert = [&](const std::string& logPath, const nmea::ProgressCallback&) {
    converted.push_back(logPath);
    threads.insert(std::this_thread::get_id());
    return Converted(logPath);
  };
  // No hooks are set, so ConvertInParallel must run with every hook empty.
  EXPECT_EQ(ConvertInParallel(logs, 1, convert, {}), 0);
  EXPECT_EQ(converted, logs);
  EXPECT_EQ(threads.size(), 1u);
}

TEST(ConvertInParallel, AFailedOrThrowingConversionGivesStatusOneAndTheOthersGoOn) {
  const std::vector<std::string> logs = {"good", "empty", "throws", "good too"};
  const LogConverter convert = [](const std::string& logPath, const nmea::ProgressCallback&) {
    // An exception is expected to become a Failed outcome with the parsing message and the
    // exception text as Detail.
    if (logPath == "throws") throw std::runtime_error("disk on fire");
    if (logPath == "empty") {
      ConversionOutcome outcome;
      outcome.Status = ConversionStatus::NoData;
      outcome.Message = conversion::kNoNmeaDataMessage;
      return outcome;
    }
    return Converted(logPath);
  };
  std::vector<ConversionOutcome> outcomes;
  ConversionHooks hooks;
  hooks.Report = [&](std::size_t, const ConversionOutcome& outcome) {
    outcomes.push_back(outcome);
  };

  // Status 1 since some conversions failed, yet all four outcomes arrive, in log order.
  EXPECT_EQ(ConvertInParallel(logs, 2, convert, hooks), 1);
  ASSERT_EQ(outcomes.size(), 4u);
  EXPECT_EQ(outcomes[0].Status, ConversionStatus::Converted);
  EXPECT_EQ(outcomes[1].Status, ConversionStatus::NoData);
  EXPECT_EQ(outcomes[2].Status, ConversionStatus::Failed);
  EXPECT_EQ(outcomes[2].Message, conversion::kParsingErrorMessage);
  EXPECT_EQ(outcomes[2].Detail, "disk on fire");
  EXPECT_EQ(outcomes[3].DocumentPath, "good too.kml");
}

TEST(ConvertInParallel, HandsEachConversionTheReceiverOfItsOwnLog) {
  const std::vector<std::string> logs = {"p", "q"};
  std::mutex mutex;
  std::vector<std::string> received;
  const LogConverter convert = [](const std::string& logPath,
                                  const nmea::ProgressCallback& progress) {
    // Both paths are one letter long; the test expects a Percent() of 50 from either report, so
    // only the prefix tells which receiver got it.
    if (progress) progress(nmea::ProgressReport(static_cast<std::int32_t>(logPath.size()), 1, 2));
    return Converted(logPath);
  };
  ConversionHooks hooks;
  hooks.Receiver = [&](std::size_t index) -> nmea::ProgressCallback {
    // `index` is captured by value so each receiver tags its own log; the lock guards `received`
    // because two jobs may report at once.
    return [&, index](const nmea::ProgressReport& report) {
      std::lock_guard lock(mutex);
      received.push_back(logs[index] + ":" + std::to_string(report.Percent()));
    };
  };
  EXPECT_EQ(ConvertInParallel(logs, 2, convert, hooks), 0);
  EXPECT_EQ(std::set<std::string>(received.begin(), received.end()),
            (std::set<std::string>{"p:50", "q:50"}));
}

}  // namespace
}  // namespace lorvane::cli
