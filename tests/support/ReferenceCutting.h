// The plain, byte-at-a-time forms of the converter's fast cutting: the tests
// and the fuzz targets hold AssembleSentenceBlocks, CutField and
// CutIntegerField to them, sentence by sentence and field by field.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lognumbers/NumberReading.h"
#include "nmea/SentenceAssembly.h"

namespace lorvane::support {

// The byte rules of the assembly read one byte at a time: the plain form that
// the tests and the fuzz target hold AssembleSentenceBlocks to.
//
// Cuts `size` bytes, taken one by one from `source.Next()`, into sentences.
// For each one, `sentence` holds its text and `onSentence(position)` is called
// with the count of bytes consumed so far.
//
// A sentence starts with the "$" that the assembly puts first; a "$" byte of
// the log ends the sentence being assembled without entering it, so a log
// that starts with "$" first yields the sentence "$" alone. The last byte of
// the log never enters a sentence, since the size test stops the assembly as
// soon as it has been read. A CR or LF ends the sentence's text, and so do
// the two characters after its first '*': from there to the next "$" nothing
// enters.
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
    bool lineOver = false;
    int checksumLeft = -1;  // -1 until the '*' is met
    while (current != '$' && position < size) {
      if (current == '\r' || current == '\n') lineOver = true;
      if (!lineOver && nmea::EntersSentence(current)) {
        sentence += static_cast<char>(current);
        if (checksumLeft > 0) --checksumLeft;
        if (checksumLeft == -1 && current == '*') checksumLeft = 2;
        if (checksumLeft == 0) lineOver = true;
      }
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

// Cuts the text before the first ',' of `rest` into `field`, and with
// `remove` takes it and the ',' off `rest`. Without a ',' the field is empty
// and `rest` is left alone.
inline void TakeField(std::string& rest, bool remove, std::string& field) {
  const std::size_t comma = rest.find(',');
  if (comma == std::string::npos) {
    field.clear();
    return;
  }
  field.assign(rest, 0, comma);
  if (remove) rest.erase(0, comma + 1);
}

// TakeField read with ParseInteger: 0 for an empty or unreadable field, and
// when `rest` holds no ','.
inline std::int32_t TakeIntegerField(std::string& rest, bool remove) {
  const std::size_t comma = rest.find(',');
  if (comma == std::string::npos) return 0;
  const std::optional<std::int32_t> value =
      lognumbers::ParseInteger(std::string_view(rest).substr(0, comma));
  if (remove) rest.erase(0, comma + 1);
  return value.value_or(0);
}

}  // namespace lorvane::support
