// Cutting the bytes of a log into sentences.
#pragma once

#include <cstdint>
#include <string>

namespace lorvane::nmea {

// Bytes that may enter a sentence: printable ASCII and DEL, apart from '#'
// (and '$', which ends a sentence instead). Line ends, other control bytes
// and everything from 0x80 up never do.
constexpr bool EntersSentence(unsigned char byte) noexcept {
  return byte >= 0x20 && byte <= 0x7F && byte != '#';
}

// Cuts `size` bytes, taken one by one from `source.Next()`, into sentences.
// For each one, `sentence` holds its text and `onSentence(position)` is called
// with the count of bytes consumed so far.
//
// A sentence starts with the "$" that the assembly puts first; a "$" byte of
// the log ends the sentence being assembled without entering it, so a log
// that starts with "$" first yields the sentence "$" alone. The last byte of
// the log never enters a sentence, since the size test stops the assembly as
// soon as it has been read. Text between sentences belongs to the sentence
// before it.
template <typename ByteSource, typename OnSentence>
void AssembleSentences(ByteSource& source, std::uint64_t size, std::string& sentence,
                       OnSentence&& onSentence) {
  std::uint64_t position = 0;
  unsigned char current = 0;
  if (position < size) {
    current = source.Next();
    ++position;
  }
  while (position < size) {
    sentence.assign(1, '$');
    while (current != '$' && position < size) {
      if (EntersSentence(current)) sentence += static_cast<char>(current);
      current = source.Next();
      ++position;
    }
    if (position < size) {
      current = source.Next();
      ++position;
    }
    onSentence(position);
  }
}

}  // namespace lorvane::nmea
