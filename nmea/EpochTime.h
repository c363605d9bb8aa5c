// The time of day that identifies an epoch: the text that the RMC and GGA
// sentences of one fix share.
#pragma once

#include <string>
#include <string_view>

namespace lorvane::nmea {

// The time field at the front of `rest` (hhmmss or hhmmss.ss, up to the
// next ',') as hh:mm:ss into `time`: a colon before the last four
// characters of the whole seconds, then one before the last two, each at
// the front when the text is shorter. So 2359 gives ":23:59" and an empty
// field "::". The fraction is dropped, unless `keepFraction`: then a
// fraction that is not all zeros follows as the receiver wrote it
// ("123519.40" gives "12:35:19.40"), and an all-zero one (".00") is no
// fraction at all, so that a log at 1 Hz gives the times it always gave.
void WriteEpochTime(std::string_view rest, std::string& time, bool keepFraction);

// Whether two epoch times name one fix: equal texts, or equal but for the
// trailing zeros of their fractions ("12:35:19.40" and "12:35:19.4"), as
// when the RMC and GGA sentences of one fix write it with different
// precision.
bool SameEpochTime(std::string_view first, std::string_view second) noexcept;

}  // namespace lorvane::nmea
