// The time and date of a fix: the epoch's time text with and without its
// fraction, when two texts name one fix, the RMC date and the time of day
// that a time stamp accepts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "nmea/EpochTime.h"
#include "nmea/TimeStamps.h"

namespace lorvane::nmea {
namespace {

struct EpochTimeCase {
  std::string_view rest;  // the sentence from its time field on
  bool keepFraction;
  std::string_view time;
};

constexpr EpochTimeCase kEpochTimeCases[] = {
    {"123519,A,", false, "12:35:19"},
    {"123519.40,A,", false, "12:35:19"},
    {"123519.4,A,", true, "12:35:19.4"},
    {"123519.40,A,", true, "12:35:19.40"},  // as the receiver wrote it
    {"123519.125,A,", true, "12:35:19.125"},
    {"123519.00,A,", true, "12:35:19"},  // a fraction of zeros is none
    {"123519.0,A,", true, "12:35:19"},
    {"123519.,A,", true, "12:35:19"},
    {"123519,A,", true, "12:35:19"},
    {"2359,A,", true, ":23:59"},
    {",A,", true, "::"},
    {"000000.50,A,", true, "00:00:00.50"},
};

TEST(WriteEpochTime, KeepsTheFractionOnlyWhenAskedAndNeverOneOfZeros) {
  std::string time = "left over from the sentence before";
  for (const auto& c : kEpochTimeCases) {
    SCOPED_TRACE(std::string(c.rest) + (c.keepFraction ? " keeping fractions" : ""));
    WriteEpochTime(c.rest, time, c.keepFraction);
    EXPECT_EQ(time, c.time);
  }
}

struct SameTimeCase {
  std::string_view first;
  std::string_view second;
  bool same;
};

constexpr SameTimeCase kSameTimeCases[] = {
    {"12:35:19", "12:35:19", true},
    {"12:35:19.40", "12:35:19.4", true},  // RMC and GGA of one fix
    {"12:35:19.4", "12:35:19.400", true},
    {"12:35:19.4", "12:35:19.5", false},
    {"12:35:19.4", "12:35:19", false},
    {"12:35:19.04", "12:35:19.4", false},
    {"12:35:19", "12:35:20", false},
    {"::", "::", true},
};

TEST(SameEpochTime, IgnoresOnlyTheZerosThatEndAFraction) {
  for (const auto& c : kSameTimeCases) {
    SCOPED_TRACE(std::string(c.first) + " and " + std::string(c.second));
    EXPECT_EQ(SameEpochTime(c.first, c.second), c.same);
    EXPECT_EQ(SameEpochTime(c.second, c.first), c.same);
  }
}

struct DateCase {
  std::string_view field;
  std::optional<CalendarDate> date;
};

const DateCase kDateCases[] = {
    {"230394", CalendarDate{1994, 3, 23}},
    {"010180", CalendarDate{1980, 1, 1}},  // the first year of 19xx
    {"311299", CalendarDate{1999, 12, 31}},
    {"010100", CalendarDate{2000, 1, 1}},
    {"311279", CalendarDate{2079, 12, 31}},  // the last year of 20xx
    {"141226", CalendarDate{2026, 12, 14}},
    {"290200", CalendarDate{2000, 2, 29}},  // a leap year
    {"290226", std::nullopt},               // not one
    {"000000", std::nullopt},               // receivers without a fix
    {"", std::nullopt},
    {"320194", std::nullopt},
    {"310494", std::nullopt},
    {"011394", std::nullopt},
    {"010094", std::nullopt},
    {"23039", std::nullopt},
    {"2303944", std::nullopt},
    {"23O394", std::nullopt},
    {" 30394", std::nullopt},
    {"-10394", std::nullopt},
};

TEST(ReadNmeaDate, ReadsDdmmyyOfADayThatExists) {
  for (const auto& c : kDateCases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(ReadNmeaDate(c.field), c.date);
  }
}

constexpr std::uint64_t kSecond = 1'000'000'000;

struct TimeOfDayCase {
  std::string_view time;
  std::optional<std::uint64_t> nanoseconds;
};

constexpr TimeOfDayCase kTimeOfDayCases[] = {
    {"00:00:00", 0},
    {"12:35:19", (12 * 3600 + 35 * 60 + 19) * kSecond},
    {"12:35:19.4", (12 * 3600 + 35 * 60 + 19) * kSecond + 400'000'000},
    {"12:35:19.40", (12 * 3600 + 35 * 60 + 19) * kSecond + 400'000'000},
    {"12:35:19.125", (12 * 3600 + 35 * 60 + 19) * kSecond + 125'000'000},
    {"23:59:59.9999999999", 86'400 * kSecond - 1},  // cut after nine digits
    {"24:00:00", std::nullopt},
    {"12:60:00", std::nullopt},
    {"23:59:60", std::nullopt},  // a leap second has no time stamp
    {"::", std::nullopt},
    {":23:59", std::nullopt},
    {"12:35:19.", std::nullopt},
    {"12:35:19.4x", std::nullopt},
    {"12:35:19,4", std::nullopt},
    {"1a:35:19", std::nullopt},
};

TEST(ReadTimeOfDay, ReadsOnlyTimesThatAClockShows) {
  for (const auto& c : kTimeOfDayCases) {
    SCOPED_TRACE(c.time);
    EXPECT_EQ(ReadTimeOfDay(c.time), c.nanoseconds);
  }
}

TEST(AppendTimeStamp, WritesTheDateAndTheTimeInUtcWithItsFraction) {
  std::string out;
  AppendTimeStamp(out, {1994, 3, 23}, "12:35:19.40");
  EXPECT_EQ(out, "1994-03-23T12:35:19.40Z");
  out.clear();
  AppendTimeStamp(out, {2000, 1, 1}, "00:00:00");
  EXPECT_EQ(out, "2000-01-01T00:00:00Z");
}

}  // namespace
}  // namespace lorvane::nmea
