#include "nmea/FieldCutting.h"

#include <cstring>

#include "platform/AsciiText.h"

namespace lorvane::nmea {

bool IsTalker(char first, char second) noexcept {
  const auto letter = [](char c) {
    return platform::UpperAscii(c) >= 'A' && platform::UpperAscii(c) <= 'Z';
  };
  return letter(first) && letter(second) && platform::UpperAscii(first) != 'P';
}

bool HasExpectedFieldCount(std::string_view sentence, bool anyTalker) noexcept {
  // The tag is the text between the '$' and the first '*'; a tag of five
  // letters holds no '*', so the first six characters decide.
  if (sentence.size() < 6 || sentence.front() != '$') return false;
  const bool talker = anyTalker ? IsTalker(sentence[1], sentence[2])
                                : platform::StartsWithIgnoringCase(sentence.substr(1), "GP");
  if (!talker) return false;
  const std::string_view kind = sentence.substr(3);
  const bool rmc = platform::StartsWithIgnoringCase(kind, "RMC");
  if (!rmc && !platform::StartsWithIgnoringCase(kind, "GGA")) return false;
  // The count covers the checksum piece too; the checksum itself is never
  // checked, so a sentence without one passes as well.
  const std::size_t commas = detail::CountCommas(sentence);
  return rmc ? commas >= 11 && commas <= 13 : commas == 14;
}

namespace detail {

// The number of ',' in `text`, eight bytes at a time: every RMC and GGA
// sentence is counted whole.
std::size_t CountCommas(std::string_view text) noexcept {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  std::size_t count = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    const std::uint64_t commas = word ^ (',' * kOnes);
    // The high bit of each byte that was ',' (exact, without carries
    // between bytes).
    const std::uint64_t zero = ~(((commas & kLow7) + kLow7) | commas | kLow7);
    // One bit per ',' at the top of its byte: moved to the bottom, the bytes
    // add up in the highest one (without a processor's popcount, the library
    // call would cost more than the count).
    count += static_cast<std::size_t>(((zero >> 7) * kOnes) >> 56);
  }
  for (; i < text.size(); ++i) count += text[i] == ',' ? 1 : 0;
  return count;
}

}  // namespace detail

}  // namespace lorvane::nmea
