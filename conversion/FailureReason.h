// Why a conversion gave no document, in the user's words: the second line of
// its message.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "nmea/SentenceCensus.h"
#include "platform/ConversionError.h"

namespace lorvane::conversion {

// The reason a conversion that raised `error` failed; empty when nothing
// more than the message can be said.
std::string ReasonOfError(const platform::ConversionError& error);

// Why the log at `logPath` gave no position (or no entry): no such file, a
// folder, no permission to read it, an empty file. For an NMEA log `census`
// is asked next: when it saw RMC or GGA sentences, nothing more is known;
// else the log is not text, or holds no such sentence. Without a census (a
// navigation log), not text or no entry. Empty when none is known.
std::string ReasonOfNoData(const std::string& logPath, const nmea::SentenceCensus* census);

// Whether `start`, the first bytes of a file, is no text: compressed or
// binary data. Text of any 8-bit encoding holds no NUL byte and few other
// control bytes.
bool LooksBinary(std::string_view start) noexcept;

// "$GNRMC", "$GNRMC and $GNGGA", "$GNRMC, $GNGGA and $INRMC": sentence tags
// by talker, the RMC before the GGA, as receivers send them.
std::string SentenceTagList(std::vector<std::string> tags);

}  // namespace lorvane::conversion
