#include "conversion/LogConversion.h"

#include <exception>
#include <optional>

#include "conversion/FailureReason.h"
#include "conversion/ViewerLimits.h"
#include "kml/WrittenDocument.h"
#include "navilog/NaviLogConversion.h"
#include "nmea/NmeaLogConversion.h"
#include "platform/AsciiText.h"

namespace lorvane::conversion {

ConversionOutcome FailedOutcome(std::string detail, std::string reason) {
  ConversionOutcome outcome;
  outcome.Status = ConversionStatus::Failed;
  outcome.Message = kParsingErrorMessage;
  outcome.Detail = std::move(detail);
  outcome.Reason = std::move(reason);
  return outcome;
}

std::string AllSystemsReadNote(std::string_view tagList) {
  return "This log holds " + std::string(tagList) +
         " sentences only: all satellite systems were read.";
}

std::string NoFixNote(std::int32_t count) {
  return "None of the " + std::to_string(count) +
         " positions of this log has a fix: the map is empty.";
}

bool IsNaviLogPath(std::string_view logPath) noexcept {
  return platform::ContainsIgnoringCase(logPath, ".NAVI.LOG");
}

ConversionOutcome ConvertLog(const std::string& logPath, const options::ConversionOptions& options,
                             const nmea::ProgressCallback& progress,
                             const placement::PlacementSystem& placement) {
  const bool naviLog = IsNaviLogPath(logPath);
  kml::WrittenDocument written;
  std::optional<nmea::SentenceCensus> census;
  bool allSystemsRead = false;
  bool gllRead = false;
  std::optional<std::int32_t> positionsWithFix;
  try {
    if (naviLog) {
      written = navilog::ConvertNaviLog(logPath, placement);
    } else {
      nmea::NmeaConversion converted = nmea::ConvertNmeaLog(logPath, options, progress, placement);
      census = std::move(converted.Census);
      allSystemsRead = converted.AllSystemsRead;
      gllRead = converted.GllRead;
      positionsWithFix = converted.PositionsWithFix;
      written = std::move(converted);
    }
  } catch (const platform::ConversionError& error) {
    return FailedOutcome(error.what(), ReasonOfError(error));
  } catch (const std::exception& error) {
    return FailedOutcome(error.what());
  }
  ConversionOutcome outcome;
  outcome.Count = written.Count;
  outcome.DocumentPath = std::move(written.Path);
  if (outcome.Count == 0) {
    outcome.Status = ConversionStatus::NoData;
    outcome.Message = naviLog ? kNoNaviLogDataMessage : kNoNmeaDataMessage;
    outcome.Reason = ReasonOfNoData(logPath, census ? &*census : nullptr);
    return outcome;
  }
  outcome.Status = ConversionStatus::Converted;
  if (gllRead) outcome.Notes.emplace_back(kGllReadNote);
  // Read otherwise than the options say: the user learns why the document
  // holds other systems' satellites.
  if (allSystemsRead) {
    outcome.Notes.push_back(AllSystemsReadNote(SentenceTagList(census->OtherTalkerTags)));
  }
  // A receiver that never had a fix writes sentences all the same: the
  // count alone would hide that nothing could be drawn.
  if (positionsWithFix == 0) outcome.Notes.push_back(NoFixNote(outcome.Count));
  // Without a date the document is what it would be without time stamps
  // but for its form: worth a word, so that the missing time slider is no
  // surprise.
  if (options.TimeStamps && census && !census->DateSeen) {
    outcome.Notes.emplace_back(kNoDateNote);
  }
  if (auto note = PlacemarkLimitNote(written.Placemarks)) outcome.Notes.push_back(std::move(*note));
  return outcome;
}

}  // namespace lorvane::conversion
