#include "nmea/SentenceAssembly.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ReferenceCutting.h"

namespace lorvane::nmea {
namespace {

struct StringSource {
  std::string_view bytes;
  std::size_t next = 0;
  unsigned char Next() { return static_cast<unsigned char>(bytes.at(next++)); }
};

struct Assembled {
  std::vector<std::string> sentences;
  std::vector<std::uint64_t> positions;
};

Assembled Assemble(std::string_view log) {
  StringSource source{log};
  Assembled result;
  std::string sentence;
  support::AssembleSentences(source, log.size(), sentence, [&](std::uint64_t position) {
    result.sentences.push_back(sentence);
    result.positions.push_back(position);
  });
  return result;
}

struct AssemblyCase {
  std::string_view name;
  std::string_view log;
  std::vector<std::string> sentences;
};

const std::vector<AssemblyCase> kAssemblyCases = {
    {"empty log", "", {}},
    {"one byte", "$", {}},
    {"one byte, no dollar", "x", {}},
    {"leading dollar gives a lone sentence first", "$GPRMC,1\r\n", {"$", "$GPRMC,1"}},
    {"two dollars in a row mid-log",
     "$GPRMC,1\r\n$$GPGGA,2\r\n",
     {"$", "$GPRMC,1", "$", "$GPGGA,2"}},
    {"two dollars at the start", "$$GPGGA,2\n", {"$", "$", "$GPGGA,2"}},
    {"last byte without line end is lost", "$GPGGA,12", {"$", "$GPGGA,1"}},
    {"a line that does not begin with a dollar belongs to no sentence",
     "$A,1\r\nhello\r\n$B\n",
     {"$", "$A,1", "$B"}},
    {"an AIS line after a fix stays out of it",
     "$GPRMC,1*6A\r\n!AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0*26\r\n$GPGGA,2*47\r\n",
     {"$", "$GPRMC,1*6A", "$GPGGA,2*47"}},
    {"a phone's prefix and suffix stay out of its sentences",
     "NMEA,$GPRMC,1*6A,1700000000000\nNMEA,$GPGGA,2*47,1700000000001\n",
     {"$NMEA,", "$GPRMC,1*6A", "$GPGGA,2*47"}},
    {"lines ended by CR alone", "$A,1\r$B,2\rjunk\r$C\r", {"$", "$A,1", "$B,2", "$C"}},
    {"a checksum cut short by its line end", "$A*6\r\n$B\n", {"$", "$A*6", "$B"}},
    {"a line end before the checksum ends the text", "$A,1\rB*12\n$C\n", {"$", "$A,1", "$C"}},
    {"dropped bytes do not count as checksum characters", "$A*\t6#A,x\n$B\n", {"$", "$A*6A", "$B"}},
    {"a second star is a checksum character", "$A**1,x\n$B\n", {"$", "$A**1", "$B"}},
    {"text before the first dollar ends at its line", "junk\r\nmore$A\n", {"$junk", "$A"}},
    {"hash, tab, controls and high bytes are dropped",
     std::string_view("$A#B\x80\xff\tC\x01\x7f\n", 12),
     {"$", "$ABC\x7f"}},
    {"text before the first dollar is a sentence of its own", "xyz$A\n", {"$xyz", "$A"}},
    {"blanks and quotes stay", "$A \"b\" !\n", {"$", "$A \"b\" !"}},
    {"a dollar as the last byte", "$A,1$", {"$", "$A,1"}},
};

TEST(AssembleSentences, FollowsTheByteRules) {
  for (const auto& c : kAssemblyCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Assemble(c.log).sentences, c.sentences);
  }
}

TEST(AssembleSentences, ReportsTheBytesConsumedAfterEachSentence) {
  const Assembled result = Assemble("$GPRMC,1\r\n$GPGGA\n");
  EXPECT_EQ(result.positions, (std::vector<std::uint64_t>{2, 12, 17}));
}

TEST(AssembleSentences, NoSentenceHoldsALineEnd) {
  const Assembled result = Assemble("$A\r\n\r\n$B\r$C\n\n$D\r\n");
  for (const auto& sentence : result.sentences) {
    EXPECT_EQ(sentence.find_first_of("\r\n"), std::string::npos) << sentence;
  }
}

}  // namespace
}  // namespace lorvane::nmea
