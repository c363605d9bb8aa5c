// Why a conversion gave no document, in the user's words: the second line of
// its message.
#pragma once

#include <string>
#include <string_view>

#include "nmea/SentenceCensus.h"
#include "platform/ConversionError.h"

namespace lorvane::conversion {

// The reason a conversion that raised `error` failed; empty when nothing
// more than the message can be said.
std::string ReasonOfError(const platform::ConversionError& error);

// Why the log at `logPath` gave no position (or no entry): no such file, a
// folder, no permission to read it, an empty file, not text. For an NMEA log
// `census` tells more: no RMC or GGA sentence at all, or only those of other
// talkers (`otherTalkersOnly` is then set, and the reason ends where the
// front end adds how to read them all); without one (a navigation log), no
// entry. Empty when none is known.
std::string ReasonOfNoData(const std::string& logPath, const nmea::SentenceCensus* census,
                           bool& otherTalkersOnly);

// Whether `start`, the first bytes of a file, is no text: compressed or
// binary data.
bool LooksBinary(std::string_view start) noexcept;

}  // namespace lorvane::conversion
