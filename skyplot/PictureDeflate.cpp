#include "skyplot/PictureDeflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace lorvane::skyplot {
namespace {

constexpr std::uint32_t kRepeat = 1u << 31;
constexpr std::size_t kShortestRepeat = 3;
constexpr std::size_t kLongestRepeat = 258;
constexpr int kLiteralCodes = 286;  // bytes, the end of the block, the repeat lengths
constexpr int kDistanceCodes = 30;
constexpr int kLengthCodes = 19;  // of the code lengths
constexpr int kEndOfBlock = 256;
constexpr int kLongestCode = 15;
constexpr int kLongestLengthCode = 7;

// Where each repeat length and distance code starts, and its extra bits.
constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                       15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                       67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                         4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                         9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which the code lengths' own code lengths are sent.
constexpr std::array<std::uint8_t, kLengthCodes> kLengthCodeOrder = {
    16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// The length code of each repeat length, 3 to 258.
const std::array<std::uint8_t, kLongestRepeat + 1>& LengthCodes() {
  static const auto codes = [] {
    std::array<std::uint8_t, kLongestRepeat + 1> table{};
    std::uint8_t code = 0;
    for (std::size_t length = kShortestRepeat; length <= kLongestRepeat; ++length) {
      while (code + 1 < 29 && kLengthBase[code + 1u] <= length) ++code;
      table[length] = code;
    }
    return table;
  }();
  return codes;
}

int LengthCode(std::size_t length) { return LengthCodes()[length]; }

int DistanceCode(std::size_t distance) {
  int code = 0;
  while (code + 1 < kDistanceCodes && kDistanceBase[static_cast<std::size_t>(code) + 1] <= distance)
    ++code;
  return code;
}

// How many bytes from `a` on equal those from `b` on, up to `most`.
std::size_t SameBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t most) {
  std::size_t same = 0;
  while (same + 8 <= most) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, a + same, 8);
    std::memcpy(&y, b + same, 8);
    // The first byte that differs, on a little-endian machine as every
    // one that runs the site.
    if (x != y) return same + static_cast<std::size_t>(std::countr_zero(x ^ y) / 8);
    same += 8;
  }
  while (same < most && a[same] == b[same]) ++same;
  return same;
}

// Bits as deflate packs them: each value from its lowest bit on, the bytes
// filled from their lowest bit on. Writes into space made beforehand.
class BitWriter {
 public:
  explicit BitWriter(std::uint8_t* space) : start_(space), next_(space) {}

  void Put(std::uint32_t value, int count) {
    bits_ |= static_cast<std::uint64_t>(value) << filled_;
    filled_ += count;
    if (filled_ >= 32) {
      const auto word = static_cast<std::uint32_t>(bits_);
      std::memcpy(next_, &word, 4);  // little-endian, as the bits are
      next_ += 4;
      bits_ >>= 32;
      filled_ -= 32;
    }
  }

  // Writes the last, partly filled bytes; the count of bytes written.
  std::size_t Finish() {
    for (; filled_ > 0; filled_ -= 8, bits_ >>= 8) *next_++ = static_cast<std::uint8_t>(bits_);
    filled_ = 0;
    return static_cast<std::size_t>(next_ - start_);
  }

 private:
  std::uint8_t* start_;
  std::uint8_t* next_;
  std::uint64_t bits_ = 0;
  int filled_ = 0;
};

// A Huffman code for `count` symbols: each one's length (0 for a symbol not
// used) and its bits, reversed as deflate sends them.
struct HuffmanCode {
  std::array<std::uint8_t, kLiteralCodes> Lengths{};
  std::array<std::uint16_t, kLiteralCodes> Bits{};
  int Count = 0;

  void Send(BitWriter& writer, int symbol) const {
    writer.Put(Bits[static_cast<std::size_t>(symbol)], Lengths[static_cast<std::size_t>(symbol)]);
  }
};

// The code of least total length for `frequencies` whose codes are at most
// `longest` bits: Moffat and Katajainen's computation of the lengths in
// place, then the lengths past `longest` moved up as deflate's encoders
// do. At least two symbols get a code (deflate's decoders want a complete
// code, or one of a single symbol of length 1).
HuffmanCode BuildCode(const std::uint32_t* frequencies, int count, int longest) {
  struct Symbol {
    std::uint32_t Key;  // the frequency; then the parent; then the length
    int Index;
  };
  std::array<Symbol, kLiteralCodes> used{};
  int n = 0;
  for (int i = 0; i < count; ++i) {
    if (frequencies[i] > 0) used[static_cast<std::size_t>(n++)] = {frequencies[i], i};
  }
  for (int i = 0; n < 2; ++i) {
    const bool taken = std::any_of(used.begin(), used.begin() + n,
                                   [i](const Symbol& symbol) { return symbol.Index == i; });
    if (!taken) used[static_cast<std::size_t>(n++)] = {1, i};
  }
  Symbol* a = used.data();
  std::sort(a, a + n, [](const Symbol& x, const Symbol& y) { return x.Key < y.Key; });

  a[0].Key += a[1].Key;
  int root = 0;
  int leaf = 2;
  for (int next = 1; next < n - 1; ++next) {
    if (leaf >= n || a[root].Key < a[leaf].Key) {
      a[next].Key = a[root].Key;
      a[root++].Key = static_cast<std::uint32_t>(next);
    } else {
      a[next].Key = a[leaf++].Key;
    }
    if (leaf >= n || (root < next && a[root].Key < a[leaf].Key)) {
      a[next].Key += a[root].Key;
      a[root++].Key = static_cast<std::uint32_t>(next);
    } else {
      a[next].Key += a[leaf++].Key;
    }
  }
  a[n - 2].Key = 0;
  for (int next = n - 3; next >= 0; --next) a[next].Key = a[a[next].Key].Key + 1;
  int available = 1;
  int taken = 0;
  std::uint32_t depth = 0;
  root = n - 2;
  int next = n - 1;
  while (available > 0) {
    while (root >= 0 && a[root].Key == depth) {
      ++taken;
      --root;
    }
    while (available > taken) {
      a[next--].Key = depth;
      --available;
    }
    available = 2 * taken;
    ++depth;
    taken = 0;
  }

  // How many codes of each length; those longer than `longest` made
  // `longest`, and the code made whole again by lengthening shorter ones.
  std::array<int, 33> ofLength{};
  for (int i = 0; i < n; ++i) ++ofLength[std::min<std::uint32_t>(a[i].Key, 32)];
  for (int length = longest + 1; length <= 32; ++length) ofLength[longest] += ofLength[length];
  std::uint32_t total = 0;
  for (int length = longest; length > 0; --length)
    total += static_cast<std::uint32_t>(ofLength[length]) << (longest - length);
  while (total != (1u << longest)) {
    --ofLength[longest];
    for (int length = longest - 1; length > 0; --length) {
      if (ofLength[length] != 0) {
        --ofLength[length];
        ofLength[length + 1] += 2;
        break;
      }
    }
    --total;
  }

  HuffmanCode code;
  code.Count = count;
  // The most frequent symbols (last in `a`) take the shortest codes.
  int symbol = n;
  for (int length = 1; length <= longest; ++length) {
    for (int k = ofLength[length]; k > 0; --k)
      code.Lengths[static_cast<std::size_t>(a[--symbol].Index)] = static_cast<std::uint8_t>(length);
  }
  // The canonical codes, bit-reversed.
  std::array<int, kLongestCode + 2> perLength{};
  for (int i = 0; i < count; ++i) ++perLength[code.Lengths[static_cast<std::size_t>(i)]];
  perLength[0] = 0;
  std::array<std::uint32_t, kLongestCode + 2> nextCode{};
  std::uint32_t value = 0;
  for (int length = 1; length <= kLongestCode; ++length) {
    value = (value + static_cast<std::uint32_t>(perLength[length - 1])) << 1;
    nextCode[length] = value;
  }
  for (int i = 0; i < count; ++i) {
    const int length = code.Lengths[static_cast<std::size_t>(i)];
    if (length == 0) continue;
    std::uint32_t bits = nextCode[length]++;
    std::uint32_t reversed = 0;
    for (int b = 0; b < length; ++b, bits >>= 1) reversed = (reversed << 1) | (bits & 1);
    code.Bits[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(reversed);
  }
  return code;
}

}  // namespace

void PictureDeflate::Compress(std::span<const std::uint8_t> rows, std::size_t rowBytes,
                              std::size_t pixelBytes, std::string& out) {
  // Cut the rows into literals and repeats of the pixel before or the row
  // above, whichever is longer, and count the symbols.
  static_assert(std::endian::native == std::endian::little);
  tokens_.clear();
  // Deflate reaches back 32 KiB at most.
  const bool rowAboveInReach = rowBytes <= 32768;
  std::array<std::uint32_t, kLiteralCodes> literalCount{};
  std::array<std::uint32_t, kDistanceCodes> distanceCount{};
  // The two distances that repeats have: a pixel back, a row back.
  const std::array<std::size_t, 2> distanceOf = {pixelBytes, rowBytes};
  const std::array<int, 2> distanceCodeOf = {DistanceCode(pixelBytes), DistanceCode(rowBytes)};
  const std::uint8_t* data = rows.data();
  const std::size_t size = rows.size();
  for (std::size_t at = 0; at < size;) {
    const std::size_t most = std::min(kLongestRepeat, size - at);
    std::size_t length = 0;
    std::uint32_t back = 0;  // 0 for a pixel, 1 for a row
    // The first byte tells most literals from repeats before a comparison
    // of many bytes begins.
    if (at >= pixelBytes && data[at] == data[at - pixelBytes]) {
      length = SameBytes(data + at, data + at - pixelBytes, most);
    }
    if (rowAboveInReach && at >= rowBytes && length < most && data[at] == data[at - rowBytes]) {
      const std::size_t above = SameBytes(data + at, data + at - rowBytes, most);
      if (above > length) {
        length = above;
        back = 1;
      }
    }
    if (length >= kShortestRepeat) {
      tokens_.push_back(kRepeat | static_cast<std::uint32_t>(length << 1) | back);
      ++literalCount[static_cast<std::size_t>(257 + LengthCode(length))];
      ++distanceCount[static_cast<std::size_t>(distanceCodeOf[back])];
      at += length;
    } else {
      tokens_.push_back(data[at]);
      ++literalCount[data[at]];
      ++at;
    }
  }
  ++literalCount[kEndOfBlock];

  const HuffmanCode literals = BuildCode(literalCount.data(), kLiteralCodes, kLongestCode);
  const HuffmanCode distances = BuildCode(distanceCount.data(), kDistanceCodes, kLongestCode);
  int literalsSent = kLiteralCodes;
  while (literalsSent > 257 && literals.Lengths[static_cast<std::size_t>(literalsSent) - 1] == 0)
    --literalsSent;
  int distancesSent = kDistanceCodes;
  while (distancesSent > 1 && distances.Lengths[static_cast<std::size_t>(distancesSent) - 1] == 0)
    --distancesSent;

  // The code lengths of both codes in one sequence, with runs shortened:
  // 16 repeats the length before 3 to 6 times, 17 and 18 give 3 to 10 and
  // 11 to 138 zeros.
  std::vector<std::uint8_t> lengths;
  lengths.insert(lengths.end(), literals.Lengths.begin(), literals.Lengths.begin() + literalsSent);
  lengths.insert(lengths.end(), distances.Lengths.begin(),
                 distances.Lengths.begin() + distancesSent);
  struct LengthSymbol {
    std::uint8_t Symbol;
    std::uint8_t Extra;
  };
  std::vector<LengthSymbol> sequence;
  std::array<std::uint32_t, kLengthCodes> lengthCount{};
  const auto emit = [&](int symbol, int extra) {
    sequence.push_back({static_cast<std::uint8_t>(symbol), static_cast<std::uint8_t>(extra)});
    ++lengthCount[static_cast<std::size_t>(symbol)];
  };
  for (std::size_t i = 0; i < lengths.size();) {
    const std::uint8_t value = lengths[i];
    std::size_t run = 1;
    while (i + run < lengths.size() && lengths[i + run] == value) ++run;
    i += run;
    if (value == 0) {
      for (; run >= 11; run -= std::min<std::size_t>(run, 138))
        emit(18, static_cast<int>(std::min<std::size_t>(run, 138) - 11));
      if (run >= 3) {
        emit(17, static_cast<int>(run - 3));
        run = 0;
      }
    } else {
      emit(value, 0);
      --run;
      for (; run >= 3; run -= std::min<std::size_t>(run, 6))
        emit(16, static_cast<int>(std::min<std::size_t>(run, 6) - 3));
    }
    for (; run > 0; --run) emit(value, 0);
  }
  const HuffmanCode lengthCode = BuildCode(lengthCount.data(), kLengthCodes, kLongestLengthCode);
  int lengthCodesSent = kLengthCodes;
  while (lengthCodesSent > 4 &&
         lengthCode.Lengths[kLengthCodeOrder[static_cast<std::size_t>(lengthCodesSent) - 1]] == 0)
    --lengthCodesSent;

  // The zlib header: deflate with a 32 KiB window, no dictionary, the check
  // bits that make it a multiple of 31.
  out += '\x78';
  out += '\x01';
  // Room for the worst: the code lengths, then 15 bits for every literal,
  // or 48 for every repeat of three bytes.
  const std::size_t start = out.size();
  out.resize(start + 1024 + 2 * size + 8);
  BitWriter writer(reinterpret_cast<std::uint8_t*>(out.data() + start));
  writer.Put(1, 1);  // the last block
  writer.Put(2, 2);  // with codes of its own
  writer.Put(static_cast<std::uint32_t>(literalsSent - 257), 5);
  writer.Put(static_cast<std::uint32_t>(distancesSent - 1), 5);
  writer.Put(static_cast<std::uint32_t>(lengthCodesSent - 4), 4);
  for (int i = 0; i < lengthCodesSent; ++i)
    writer.Put(lengthCode.Lengths[kLengthCodeOrder[static_cast<std::size_t>(i)]], 3);
  for (const LengthSymbol& symbol : sequence) {
    lengthCode.Send(writer, symbol.Symbol);
    if (symbol.Symbol == 16) writer.Put(symbol.Extra, 2);
    if (symbol.Symbol == 17) writer.Put(symbol.Extra, 3);
    if (symbol.Symbol == 18) writer.Put(symbol.Extra, 7);
  }
  for (const std::uint32_t token : tokens_) {
    if ((token & kRepeat) == 0) {
      literals.Send(writer, static_cast<int>(token));
      continue;
    }
    const std::size_t length = (token >> 1) & 0x1ff;
    const std::size_t distance = distanceOf[token & 1];
    const int lengthCodeIndex = LengthCode(length);
    literals.Send(writer, 257 + lengthCodeIndex);
    writer.Put(
        static_cast<std::uint32_t>(length - kLengthBase[static_cast<std::size_t>(lengthCodeIndex)]),
        kLengthExtra[static_cast<std::size_t>(lengthCodeIndex)]);
    const int distanceCode = distanceCodeOf[token & 1];
    distances.Send(writer, distanceCode);
    writer.Put(static_cast<std::uint32_t>(distance -
                                          kDistanceBase[static_cast<std::size_t>(distanceCode)]),
               kDistanceExtra[static_cast<std::size_t>(distanceCode)]);
  }
  literals.Send(writer, kEndOfBlock);
  out.resize(start + writer.Finish());
  const uLong check = adler32(adler32(0, nullptr, 0), data, static_cast<uInt>(size));
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((check >> shift) & 0xff);
}

}  // namespace lorvane::skyplot
