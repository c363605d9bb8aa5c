// Cutting fields off the front of a sentence. None of these ever fails
// outward: a field that is not there is empty or 0, and the sentence handlers
// rely on that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lognumbers/NumberReading.h"

namespace lorvane::nmea {

// Cuts the text before the first ',' off `rest` and returns it; `rest` then
// starts after that ','. Without a ',' the field is empty and `rest` is left
// alone: a trailing piece (the checksum) is not a field. Nothing is copied:
// the field views what `rest` viewed.
inline std::string_view CutField(std::string_view& rest) noexcept {
  // Fields are short: a plain loop beats a call to memchr here.
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == ',') {
      const std::string_view field = rest.substr(0, i);
      rest.remove_prefix(i + 1);
      return field;
    }
  }
  return {};
}

// CutField read with ParseInteger: 0 for an empty or unreadable field, and
// when `rest` holds no ',' (then nothing is cut).
inline std::int32_t CutIntegerField(std::string_view& rest) noexcept {
  // Satellite fields are a few plain digits: read them while the comma is
  // sought. Anything else takes the full grammar.
  const char* const begin = rest.data();
  const char* const end = begin + rest.size();
  const char* next = begin;
  std::uint32_t value = 0;  // wraps past nine digits, and is then not used
  while (next != end && static_cast<unsigned char>(*next - '0') < 10) {
    value = value * 10 + static_cast<std::uint32_t>(*next - '0');
    ++next;
  }
  const auto digits = static_cast<std::size_t>(next - begin);
  if (next != end && *next == ',' && digits > 0 && digits <= 9) {
    rest.remove_prefix(digits + 1);
    return static_cast<std::int32_t>(value);
  }
  return lognumbers::ParseInteger(CutField(rest)).value_or(0);
}

// True only for a whole $GPRMC sentence with 11, 12 or 13 commas or a $GPGGA
// sentence with exactly 14, counted over the whole text (after the '*' too).
// The tag may be in any letter case; the checksum is not looked at. With
// `anyTalker`, an RMC or GGA sentence of any talker counts (see IsTalker).
bool HasExpectedFieldCount(std::string_view sentence, bool anyTalker = false) noexcept;

// Whether the two characters are a talker: two ASCII letters, any case, the
// first not a 'P' ("$P" begins a maker's own sentence, such as $PGRMC).
bool IsTalker(char first, char second) noexcept;

namespace detail {

// The number of ',' in `text`, counted eight bytes at a time.
std::size_t CountCommas(std::string_view text) noexcept;

}  // namespace detail

}  // namespace lorvane::nmea
