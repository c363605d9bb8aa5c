// Cutting the bytes of a log into sentences.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lorvane::nmea {

// Bytes that may enter a sentence: printable ASCII and DEL, apart from '#'
// (and '$', which ends a sentence instead). Line ends, other control bytes
// and everything from 0x80 up never do.
constexpr bool EntersSentence(unsigned char byte) noexcept {
  return byte >= 0x20 && byte <= 0x7F && byte != '#';
}

// A line end ends the text of a sentence: what follows it up to the next
// '$' is no sentence's (an AIS line, a phone's "NMEA," before its next
// sentence).
constexpr bool EndsLine(unsigned char byte) noexcept { return byte == '\r' || byte == '\n'; }

// How many characters after the '*' still belong to a sentence: its
// checksum. The rest of its line does not (a phone's ",<milliseconds>").
inline constexpr int kChecksumLength = 2;

namespace detail {

// The length of the run of bytes at the front of [first, last) that enter a
// sentence and are neither the '$' that ends it nor the '*' before its
// checksum. Sixteen or eight bytes are tested at a time: a sentence is
// mostly such bytes, and only its checksum, its line end and the next '$'
// stop the run.
inline std::size_t PlainRunLength(const char* first, const char* last) noexcept {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  const char* next = first;
#if defined(__SSE2__)
  // As signed bytes, 0x80 and above are negative: one comparison with 0x20
  // finds them and the control bytes alike.
  const __m128i blank = _mm_set1_epi8(0x20);
  const __m128i hash = _mm_set1_epi8('#');
  const __m128i dollar = _mm_set1_epi8('$');
  const __m128i star = _mm_set1_epi8('*');
  while (last - next >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next));
    const __m128i stops =
        _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(bytes, blank), _mm_cmpeq_epi8(bytes, star)),
                     _mm_or_si128(_mm_cmpeq_epi8(bytes, hash), _mm_cmpeq_epi8(bytes, dollar)));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(stops));
    if (mask != 0) return static_cast<std::size_t>(next - first) + std::countr_zero(mask);
    next += 16;
  }
#endif
  const auto hasByte = [](std::uint64_t word, char byte) {
    const std::uint64_t x = word ^ (static_cast<unsigned char>(byte) * kOnes);
    return (x - kOnes) & ~x & kHighBits;
  };
  while (last - next >= 8) {
    std::uint64_t word;
    std::memcpy(&word, next, sizeof word);
    // A byte of 0x80 or above, one below 0x20 (once the high ones are ruled
    // out, subtracting 0x20 borrows into bit 7 only there), a '#', a '$' or
    // a '*'.
    const std::uint64_t high = word & kHighBits;
    const std::uint64_t low = (word - 0x20 * kOnes) & ~word & kHighBits;
    if ((high | low | hasByte(word, '#') | hasByte(word, '$') | hasByte(word, '*')) != 0) break;
    next += 8;
  }
  while (next != last && *next != '$' && *next != '*' &&
         EntersSentence(static_cast<unsigned char>(*next))) {
    ++next;
  }
  return static_cast<std::size_t>(next - first);
}

}  // namespace detail

// Where the assembly stands in the line of the sentence it assembles.
enum class LinePart : std::uint8_t {
  Text,      // bytes that enter go into the sentence
  Checksum,  // after the '*': the next kChecksumLength that enter still do
  After,     // past the line end or the checksum: nothing enters until '$'
};

// The byte rules of the sentence assembly, for a log that arrives in blocks:
// `source.NextBlock()` returns the next bytes of the log (a std::span<const
// char>) and throws when the log ends before `size` bytes were read. Blocks
// are asked for exactly when the byte-by-byte reading would first need one
// of their bytes, so a log cut short fails at the same sentence. Between the
// '$' bytes the assembly copies whole runs instead of single bytes.
//
// Every '$' begins a sentence, and `onSentence(position)` is called once for
// each, with the count of bytes read so far; the text before the first '$'
// is a sentence of its own. A sentence's text ends at its line end, or two
// characters after its '*'; the rest up to the next '$' is skipped. The last
// byte of the log never enters a sentence.
template <typename BlockSource, typename OnSentence>
void AssembleSentenceBlocks(BlockSource& source, std::uint64_t size, std::string& sentence,
                            OnSentence&& onSentence) {
  if (size == 0) return;
  std::span<const char> block;
  std::uint64_t blockStart = 0;  // the log offset of block[0]
  // Makes the byte at log offset `index` part of `block`.
  const auto reach = [&](std::uint64_t index) {
    while (index >= blockStart + block.size()) {
      blockStart += block.size();
      block = source.NextBlock();
    }
  };
  // The last byte of the log is read but never enters a sentence.
  const std::uint64_t last = size - 1;
  std::uint64_t current = 0;  // the offset of the byte last read
  reach(current);
  while (current < last) {
    sentence.assign(1, '$');
    bool dollar = false;
    LinePart part = LinePart::Text;
    int checksumLeft = 0;
    while (current < last) {
      reach(current);
      const char* const first = block.data() + (current - blockStart);
      const std::uint64_t scanEnd = std::min<std::uint64_t>(blockStart + block.size(), last);
      const char* const end = first + (scanEnd - current);
      const char* next = first;
      while (next != end) {
        if (part == LinePart::After) {
          const void* const found = std::memchr(next, '$', static_cast<std::size_t>(end - next));
          if (found == nullptr) {
            next = end;
            break;
          }
          next = static_cast<const char*>(found);
          dollar = true;
          break;
        }
        if (part == LinePart::Text) {
          const std::size_t run = detail::PlainRunLength(next, end);
          sentence.append(next, run);
          next += run;
          if (next == end) break;
        }
        const auto byte = static_cast<unsigned char>(*next);
        if (byte == '$') {
          dollar = true;
          break;
        }
        ++next;
        if (EndsLine(byte)) {
          part = LinePart::After;
          continue;
        }
        if (!EntersSentence(byte)) continue;  // dropped, wherever it stands
        sentence += static_cast<char>(byte);
        if (part == LinePart::Text) {
          // Of the bytes that enter, only the '*' stops a run.
          part = LinePart::Checksum;
          checksumLeft = kChecksumLength;
        } else if (--checksumLeft == 0) {
          part = LinePart::After;
        }
      }
      current += static_cast<std::uint64_t>(next - first);
      if (dollar) break;
    }
    std::uint64_t position = size;
    if (dollar) {
      // The byte after the '$' is read before the sentence is handed on.
      ++current;
      position = current + 1;
    }
    reach(current);
    onSentence(position);
  }
}

}  // namespace lorvane::nmea
