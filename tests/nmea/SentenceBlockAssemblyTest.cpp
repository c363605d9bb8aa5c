// The block-wise assembly must cut every log exactly as the byte-wise rules
// do, wherever the blocks happen to end.
#include <gtest/gtest.h>

#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "nmea/SentenceAssembly.h"
#include "support/ReferenceCutting.h"

namespace lorvane::nmea {
namespace {

struct Assembled {
  std::vector<std::string> sentences;
  std::vector<std::uint64_t> positions;
  bool operator==(const Assembled&) const = default;
};

// The log one byte at a time; throws past `available` bytes, like a file cut
// short while it is read.
struct ByteSource {
  std::string_view bytes;
  std::size_t available;
  std::size_t next = 0;
  unsigned char Next() {
    if (next >= available) throw std::runtime_error("cut short");
    return static_cast<unsigned char>(bytes[next++]);
  }
};

// The log in blocks of the given sizes (the last one repeated); throws when
// asked for more than `available` bytes.
struct BlockSource {
  std::string_view bytes;
  std::vector<std::size_t> sizes;
  std::size_t available;
  std::size_t next = 0;
  std::size_t calls = 0;
  std::span<const char> NextBlock() {
    if (next >= available) throw std::runtime_error("cut short");
    const std::size_t size = sizes[std::min(calls++, sizes.size() - 1)];
    const std::size_t count = std::min(size, available - next);
    const std::span<const char> block(bytes.data() + next, count);
    next += count;
    return block;
  }
};

template <typename Assemble>
Assembled Collect(Assemble&& assemble, bool& threw) {
  Assembled result;
  std::string sentence;
  threw = false;
  try {
    assemble(sentence, [&](std::uint64_t position) {
      result.sentences.push_back(sentence);
      result.positions.push_back(position);
    });
  } catch (const std::runtime_error&) {
    threw = true;
  }
  return result;
}

// Both assemblies of `log`, whose file claims `size` bytes while only
// `available` can be read.
void ExpectSameCut(std::string_view log, const std::vector<std::size_t>& blockSizes,
                   std::size_t available) {
  bool byteThrew = false;
  bool blockThrew = false;
  ByteSource bytes{log, available};
  const Assembled expected = Collect(
      [&](std::string& sentence, auto onSentence) {
        support::AssembleSentences(bytes, log.size(), sentence, onSentence);
      },
      byteThrew);
  BlockSource blocks{log, blockSizes, available};
  const Assembled actual = Collect(
      [&](std::string& sentence, auto onSentence) {
        AssembleSentenceBlocks(blocks, log.size(), sentence, onSentence);
      },
      blockThrew);
  EXPECT_EQ(actual.sentences, expected.sentences);
  EXPECT_EQ(actual.positions, expected.positions);
  EXPECT_EQ(blockThrew, byteThrew);
}

TEST(AssembleSentenceBlocks, CutsLikeTheByteRulesAtEveryBlockSize) {
  const std::string_view logs[] = {
      "",
      "$",
      "x",
      "$$",
      "$GPRMC,1\r\n",
      "$GPRMC,1\r\n$$GPGGA,2\r\n",
      "$$GPGGA,2\n",
      "$GPGGA,12",
      "$A,1\r\nhello\r\n$B\n",
      std::string_view("$A#B\x80\xff\tC\x01\x7f\n", 12),
      "xyz$A\n",
      "$A \"b\" !\n",
      "$A,1$",
      "$GPRMC,1*6A\r\n!AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0*26\r\n$GPGGA,2*47\r\n",
      "NMEA,$GPRMC,1*6A,1700000000000\nNMEA,$GPGGA,2*47,1700000000001\n",
      "$A*\t6#A,x\n$B**1,y\r$C*6\r\n$D,1\rE*12\n",
      "$GPGSV,3,1,12,03,66,315,26,05,27,285,37,07,53,163,43,08,39,060,43*72\r\n"
      "$GPGSA,A,3,05,07,08,11,12,15,17,19,20,23,25,,2.8,2.2,2.5*38\r\n#comment\r\n",
  };
  for (const std::string_view log : logs) {
    for (const std::size_t block : {1u, 2u, 3u, 7u, 8u, 9u, 64u, 4096u}) {
      SCOPED_TRACE(testing::PrintToString(std::string(log)) + " in blocks of " +
                   std::to_string(block));
      ExpectSameCut(log, {block}, log.size());
    }
  }
}

TEST(AssembleSentenceBlocks, CutsRandomBytesLikeTheByteRules) {
  // Bytes drawn mostly from the ones that matter: '$', '#', line ends, high
  // bytes, and runs long enough to cross the eight-byte steps.
  const std::string alphabet = std::string("$$$##\r\n\t\x01\x7f\x80\xff,**GPRMCabc012 ", 25);
  std::mt19937 random(20240601);
  for (int round = 0; round < 400; ++round) {
    std::string log;
    const std::size_t length = random() % 300;
    for (std::size_t i = 0; i < length; ++i) {
      log += random() % 4 == 0 ? alphabet[random() % alphabet.size()]
                               : static_cast<char>('A' + random() % 26);
    }
    std::vector<std::size_t> blocks;
    for (int i = 0; i < 8; ++i) blocks.push_back(1 + random() % 40);
    SCOPED_TRACE(round);
    ExpectSameCut(log, blocks, log.size());
  }
}

TEST(AssembleSentenceBlocks, ALogCutShortFailsAtTheSameSentence) {
  const std::string log = "$GPRMC,1,2,3\r\n$GPGGA,4,5\r\n$GPGSA,6\r\n$GPGSV,7,8,9\r\n$X\r\n";
  for (std::size_t available = 0; available < log.size(); ++available) {
    for (const std::size_t block : {1u, 5u, 16u, 1000u}) {
      SCOPED_TRACE(std::to_string(available) + " bytes readable, blocks of " +
                   std::to_string(block));
      ExpectSameCut(log, {block}, available);
    }
  }
}

}  // namespace
}  // namespace lorvane::nmea
