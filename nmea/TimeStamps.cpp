#include "nmea/TimeStamps.h"

namespace lorvane::nmea {
namespace {

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// The two digits at `at` as a number; -1 when they are not two digits.
int TwoDigits(std::string_view text, std::size_t at) noexcept {
  if (at + 2 > text.size() || !IsDigit(text[at]) || !IsDigit(text[at + 1])) return -1;
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

bool IsLeapYear(int year) noexcept { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) noexcept {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

void AppendDigits(std::string& out, int value, int count) {
  char digits[4];
  for (int i = count - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(digits, static_cast<std::size_t>(count));
}

}  // namespace

std::optional<CalendarDate> ReadNmeaDate(std::string_view field) noexcept {
  if (field.size() != 6) return std::nullopt;
  const int day = TwoDigits(field, 0);
  const int month = TwoDigits(field, 2);
  const int year = TwoDigits(field, 4);
  if (day < 0 || month < 1 || month > 12 || year < 0) return std::nullopt;
  const int fullYear = year >= 80 ? 1900 + year : 2000 + year;
  if (day < 1 || day > DaysInMonth(fullYear, month)) return std::nullopt;
  return CalendarDate{fullYear, month, day};
}

std::optional<std::uint64_t> ReadTimeOfDay(std::string_view time) noexcept {
  if (time.size() < 8 || time[2] != ':' || time[5] != ':') return std::nullopt;
  const int hours = TwoDigits(time, 0);
  const int minutes = TwoDigits(time, 3);
  const int seconds = TwoDigits(time, 6);
  if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59) {
    return std::nullopt;
  }
  constexpr std::uint64_t kPerSecond = 1'000'000'000;
  std::uint64_t nanoseconds =
      (static_cast<std::uint64_t>(hours) * 3600 + static_cast<std::uint64_t>(minutes) * 60 +
       static_cast<std::uint64_t>(seconds)) *
      kPerSecond;
  if (time.size() == 8) return nanoseconds;
  const std::string_view fraction = time.substr(9);
  if (time[8] != '.' || fraction.empty()) return std::nullopt;
  std::uint64_t scale = kPerSecond;
  for (const char c : fraction) {
    if (!IsDigit(c)) return std::nullopt;
    scale /= 10;
    nanoseconds += static_cast<std::uint64_t>(c - '0') * scale;
  }
  return nanoseconds;
}

void AppendDate(std::string& out, const CalendarDate& date) {
  AppendDigits(out, date.Year, 4);
  out += '-';
  AppendDigits(out, date.Month, 2);
  out += '-';
  AppendDigits(out, date.Day, 2);
}

void AppendTimeStamp(std::string& out, const CalendarDate& date, std::string_view time) {
  AppendDate(out, date);
  out += 'T';
  out += time;
  out += 'Z';
}

}  // namespace lorvane::nmea
