#include "cli/ParallelConversions.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace lorvane::cli {
namespace {

// The outcomes, filled by the workers in any order and taken by the caller in
// the order of the logs.
class OutcomeBoard {
 public:
  explicit OutcomeBoard(std::size_t count) : outcomes_(count) {}

  void Put(std::size_t index, conversion::ConversionOutcome outcome) {
    {
      std::lock_guard lock(mutex_);
      outcomes_[index] = std::move(outcome);
    }
    ready_.notify_all();
  }

  conversion::ConversionOutcome Take(std::size_t index) {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return outcomes_[index].has_value(); });
    conversion::ConversionOutcome outcome = std::move(*outcomes_[index]);
    outcomes_[index].reset();
    return outcome;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<std::optional<conversion::ConversionOutcome>> outcomes_;
};

conversion::ConversionOutcome ConvertOne(const std::string& logPath, std::size_t index,
                                         const LogConverter& convert,
                                         const ConversionHooks& hooks) {
  try {
    if (hooks.Begin) hooks.Begin(index);
    const nmea::ProgressCallback progress =
        hooks.Receiver ? hooks.Receiver(index) : nmea::ProgressCallback();
    return convert(logPath, progress);
  } catch (const std::exception& error) {
    return conversion::FailedOutcome(error.what());
  } catch (...) {
    return conversion::FailedOutcome({});
  }
}

}  // namespace

int ConvertInParallel(const std::vector<std::string>& logs, int jobs, const LogConverter& convert,
                      const ConversionHooks& hooks) {
  OutcomeBoard board(logs.size());
  std::atomic<std::size_t> nextLog{0};
  const auto work = [&] {
    for (std::size_t index = nextLog++; index < logs.size(); index = nextLog++) {
      conversion::ConversionOutcome outcome = ConvertOne(logs[index], index, convert, hooks);
      if (hooks.End) hooks.End(index);
      board.Put(index, std::move(outcome));
    }
  };

  const std::size_t threadCount =
      std::min(logs.size(), static_cast<std::size_t>(std::max(jobs, 1)));
  std::vector<std::jthread> workers;
  workers.reserve(threadCount);
  for (std::size_t i = 0; i < threadCount; ++i) {
    try {
      workers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // the system gives no more threads: the ones started share the work
    }
  }
  // Not even one thread: the logs are converted here, one after the other.
  if (workers.empty()) work();

  int status = 0;
  for (std::size_t index = 0; index < logs.size(); ++index) {
    const conversion::ConversionOutcome outcome = board.Take(index);
    if (outcome.Status != conversion::ConversionStatus::Converted) status = 1;
    if (hooks.Report) hooks.Report(index, outcome);
  }
  return status;
}

}  // namespace lorvane::cli
