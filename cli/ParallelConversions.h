// Converting many logs, several at once, with the outcomes in the order of
// the logs.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "conversion/LogConversion.h"
#include "nmea/ConversionProgress.h"

namespace lorvane::cli {

// Converts one log, reporting its progress to the receiver it is given.
// Must be safe to call from several threads at once.
using LogConverter = std::function<conversion::ConversionOutcome(
    const std::string& logPath, const nmea::ProgressCallback& progress)>;

// Hooks around each conversion, each optional. Begin runs on the worker
// thread just before a log's conversion, Receiver gives its progress receiver
// there and End runs there when it is over; Report runs on the calling
// thread, once per log, in the order of `logs`, as soon as that log and all
// before it are done.
struct ConversionHooks {
  std::function<void(std::size_t index)> Begin;
  std::function<nmea::ProgressCallback(std::size_t index)> Receiver;
  std::function<void(std::size_t index)> End;
  std::function<void(std::size_t index, const conversion::ConversionOutcome& outcome)> Report;
};

// Converts every log with `convert`, up to `jobs` at once on threads of their
// own (never more threads than logs; with one job, one worker thread).
// Returns 0 when every log converted, 1 when any did not. A converter that
// throws counts as a failed conversion of that log.
int ConvertInParallel(const std::vector<std::string>& logs, int jobs, const LogConverter& convert,
                      const ConversionHooks& hooks);

}  // namespace lorvane::cli
