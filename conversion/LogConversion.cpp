#include "conversion/LogConversion.h"

#include <exception>

#include "platform/FileSystem.h"
#ifdef LORVANE_HAVE_NAVILOG
#include "navilog/NaviLogConversion.h"
#endif

namespace lorvane::conversion {

bool IsNaviLogPath(std::string_view logPath) noexcept {
  static constexpr std::string_view kMarker = ".NAVI.LOG";
  if (logPath.size() < kMarker.size()) return false;
  for (std::size_t start = 0; start + kMarker.size() <= logPath.size(); ++start) {
    bool match = true;
    for (std::size_t k = 0; k < kMarker.size() && match; ++k) {
      char c = logPath[start + k];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      match = c == kMarker[k];
    }
    if (match) return true;
  }
  return false;
}

ConversionOutcome ConvertLog(const std::string& logPath, const options::ConversionOptions& options,
                             const nmea::ProgressCallback& progress,
                             const util::PlacementSystem& placement) {
  ConversionOutcome outcome;
  const bool naviLog = IsNaviLogPath(logPath);
  try {
#ifdef LORVANE_HAVE_NAVILOG
    outcome.Count = naviLog ? navilog::ConvertNaviLog(logPath, placement)
                            : nmea::ConvertNmeaLog(logPath, options, progress, placement);
#else
    outcome.Count = nmea::ConvertNmeaLog(logPath, options, progress, placement);
#endif
  } catch (const std::exception& error) {
    outcome.Status = ConversionStatus::Failed;
    outcome.Message = kParsingErrorMessage;
    outcome.Detail = error.what();
    return outcome;
  }
  if (outcome.Count == 0) {
    outcome.Status = ConversionStatus::NoData;
    outcome.Message = naviLog ? kNoNaviLogDataMessage : kNoNmeaDataMessage;
    return outcome;
  }
  outcome.DocumentPath = util::GetWritableFileName(logPath + ".kml", placement);
  if (!platform::RegularFileExists(outcome.DocumentPath)) {
    outcome.Status = ConversionStatus::DocumentMissing;
    outcome.Message = kKmlNotCreatedMessage;
    return outcome;
  }
  outcome.Status = ConversionStatus::Converted;
  return outcome;
}

}  // namespace lorvane::conversion
