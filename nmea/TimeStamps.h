// The date and time of a fix as a document's time stamps write them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lorvane::nmea {

// A day of the calendar; a year of 0 stands for no date.
struct CalendarDate {
  std::int32_t Year = 0;
  std::int32_t Month = 0;
  std::int32_t Day = 0;

  bool Known() const noexcept { return Year != 0; }
  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// The date field of an RMC sentence, ddmmyy: "230394" is 23 March 1994.
// Years 80 to 99 are 1980 to 1999, 00 to 79 are 2000 to 2079 (receivers
// began after 1980). Anything but six digits of a day that exists gives
// nothing: receivers without a fix leave the field empty or fill it with
// zeros.
std::optional<CalendarDate> ReadNmeaDate(std::string_view field) noexcept;

// "hh:mm:ss" or "hh:mm:ss.fff" (any number of fraction digits) as
// nanoseconds since midnight, the fraction cut after nine digits; nothing
// for any other text or for a time that no clock shows (24:00:00, 12:60:00,
// a leap second's 23:59:60).
std::optional<std::uint64_t> ReadTimeOfDay(std::string_view time) noexcept;

// A moment in the order of time: the date's day and the time of day.
struct Moment {
  std::int64_t Day = 0;  // yyyymmdd
  std::uint64_t Nanoseconds = 0;
  friend auto operator<=>(const Moment&, const Moment&) = default;
};

// Appends "YYYY-MM-DD".
void AppendDate(std::string& out, const CalendarDate& date);

// Appends an XML date and time in UTC, "YYYY-MM-DDThh:mm:ssZ", with the
// fraction of `time` as it stands ("...T12:35:19.40Z"). `time` must be one
// that ReadTimeOfDay reads.
void AppendTimeStamp(std::string& out, const CalendarDate& date, std::string_view time);

}  // namespace lorvane::nmea
