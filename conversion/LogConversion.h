// Converting one log, whichever kind it is, and telling how it went in the
// words the user sees.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nmea/ConversionProgress.h"
#include "options/ConversionOptions.h"
#include "placement/OutputPlacement.h"

namespace lorvane::conversion {

inline constexpr std::string_view kNoNaviLogDataMessage = "Error: No Navi Log data found in file.";
inline constexpr std::string_view kNoNmeaDataMessage = "Error: No NMEA data found in file.";
inline constexpr std::string_view kParsingErrorMessage = "Error: error when parsing data";
// Said once after a conversion with time stamps of a log that gave no date.
inline constexpr std::string_view kNoDateNote =
    "No time stamps: the log holds no date (no RMC sentence gave one).";

// Said after a conversion of a log whose positions came from its GLL
// sentences.
inline constexpr std::string_view kGllReadNote =
    "This log holds GLL sentences only: positions come from them, without speed where no VTG "
    "gives one.";

// Said after a conversion none of whose `count` positions had a fix.
std::string NoFixNote(std::int32_t count);

// Said after a conversion that read every talker because the log held RMC
// and GGA sentences of other talkers only, whose tags `tagList` names
// ("$GNRMC and $GNGGA").
std::string AllSystemsReadNote(std::string_view tagList);

enum class ConversionStatus {
  Converted,  // the document is in place; Count is above 0
  NoData,     // the converter found nothing (also: no such log)
  Failed,     // the converter raised an error
};

struct ConversionOutcome {
  ConversionStatus Status = ConversionStatus::NoData;
  std::int32_t Count = 0;
  // Where the converter put the document; empty when it wrote none.
  std::string DocumentPath;
  // The user's message for every status but Converted.
  std::string_view Message;
  // What the error said, for a Failed outcome.
  std::string Detail;
  // Why, where it is known: the second line of the message. Empty when no
  // reason is known.
  std::string Reason;
  // What the user should know about a document that was written, each a
  // line of its own: that its positions come from GLL sentences
  // (kGllReadNote), that every talker was read (AllSystemsReadNote), that
  // no position had a fix (NoFixNote), that there are no time stamps
  // (kNoDateNote), that some viewers cannot import so many placemarks
  // (PlacemarkLimitNote). Not failures.
  std::vector<std::string> Notes;
};

// The outcome of a conversion that raised an error saying `detail`, for the
// reason `reason`.
ConversionOutcome FailedOutcome(std::string detail, std::string reason = {});

// True when the log goes to the navigation-log converter: its path,
// upper-cased in ASCII, contains ".NAVI.LOG" anywhere.
bool IsNaviLogPath(std::string_view logPath) noexcept;

// Converts the log with the converter that its path picks and reports the
// outcome. Never throws for a failed conversion.
ConversionOutcome ConvertLog(
    const std::string& logPath, const options::ConversionOptions& options,
    const nmea::ProgressCallback& progress = {},
    const placement::PlacementSystem& placement = placement::SystemPlacement());

}  // namespace lorvane::conversion
