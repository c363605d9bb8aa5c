#include "conversion/LogConversion.h"

#include <exception>

#include "kml/WrittenDocument.h"
#include "navilog/NaviLogConversion.h"
#include "nmea/NmeaLogConversion.h"
#include "platform/AsciiText.h"

namespace lorvane::conversion {

ConversionOutcome FailedOutcome(std::string detail) {
  ConversionOutcome outcome;
  outcome.Status = ConversionStatus::Failed;
  outcome.Message = kParsingErrorMessage;
  outcome.Detail = std::move(detail);
  return outcome;
}

bool IsNaviLogPath(std::string_view logPath) noexcept {
  return platform::ContainsIgnoringCase(logPath, ".NAVI.LOG");
}

ConversionOutcome ConvertLog(const std::string& logPath, const options::ConversionOptions& options,
                             const nmea::ProgressCallback& progress,
                             const util::PlacementSystem& placement) {
  const bool naviLog = IsNaviLogPath(logPath);
  kml::WrittenDocument written;
  try {
    written = naviLog ? navilog::ConvertNaviLog(logPath, placement)
                      : nmea::ConvertNmeaLog(logPath, options, progress, placement);
  } catch (const std::exception& error) {
    return FailedOutcome(error.what());
  }
  ConversionOutcome outcome;
  outcome.Count = written.Count;
  outcome.DocumentPath = std::move(written.Path);
  if (outcome.Count == 0) {
    outcome.Status = ConversionStatus::NoData;
    outcome.Message = naviLog ? kNoNaviLogDataMessage : kNoNmeaDataMessage;
    return outcome;
  }
  outcome.Status = ConversionStatus::Converted;
  return outcome;
}

}  // namespace lorvane::conversion
