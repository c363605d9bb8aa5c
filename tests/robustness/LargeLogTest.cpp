// Logs far larger than anything kept in memory: a log of 200 MB without a
// single line end, whose sentence is held whole by design, and navigation
// logs of one huge line or section.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/FileSystem.h"
#include "support/ChildProgram.h"
#include "support/DocumentChecks.h"
#include "support/TempFolder.h"

namespace lorvane {
namespace {

constexpr std::uint64_t kLogSize = 200u << 20;

TEST(LargeLog, TwoHundredMegabytesWithoutALineEndConvert) {
  support::ScopedTempFolder folder;
  const std::string logPath = folder.Path() + "endless.nmea";
  {
    // One position, then a satellite sentence whose last field never ends.
    std::ofstream log(logPath, std::ios::binary);
    log << "$GPRMC,120000,A,4807.038,N,01131.000,E,0.0,0,141226,,*00"
        << "$GPGSV,1,1,01,04,40,083,";
    const std::string block(1u << 20, '7');
    for (auto written = static_cast<std::uint64_t>(log.tellp()); written < kLogSize;
         written += block.size()) {
      log.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    ASSERT_TRUE(log.good());
  }

  const auto result = support::RunChild(LORVANE_CONVERT_PROGRAM, {"--defaults", logPath});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, logPath + ".kml\t1\n");
  const std::string document = support::ReadFileBytes(logPath + ".kml");
  EXPECT_EQ(support::XmlProblem(document), "");
  EXPECT_EQ(document.find("7777777777"), std::string::npos);
  RecordProperty("peak_memory_kib", std::to_string(result.peakMemoryKiB));
}

// Navigation logs of one huge section, one huge value and one huge "["
// line. The reader keeps a fixed amount of any line or section, so each
// converts, or fails with its message, in the same memory whatever its size
// (bench/NaviLogBenchmark.cpp measures it; here it is only recorded).
TEST(LargeLog, NavigationLogsOfOneHugeSectionValueOrLineEndWithTheirMessage) {
  constexpr std::uint64_t kFill = 64u << 20;
  struct Case {
    std::string name;
    std::string id;  // of the recorded memory
    std::string head;
    std::string fillLine;  // repeated for kFill bytes, without its line end at the last
    std::string tail;
    std::string out;  // after the document's path; empty for a log without entries
  };
  const Case cases[] = {
      {"one huge section, its keys after 64 MB", "section", "[entry_1]\n",
       "a line of no known form\n", "\ncontext=1\nposPlain_merc=935000,6190000\ntime=12:00:01\n",
       "\t1\n"},
      {"one huge value", "value", "[entry_1]\ncontext=1\nposPlain_merc=935000,6190000\ntime=", "7",
       "\n", "\t1\n"},
      {"one huge \"[\" line", "bracket", "[", "x", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::ScopedTempFolder folder;
    const std::string logPath = folder.Path() + "drive.navi.log";
    {
      std::ofstream log(logPath, std::ios::binary);
      log << c.head;
      std::string block;
      while (block.size() < (1u << 20)) block += c.fillLine;
      for (std::uint64_t written = 0; written < kFill; written += block.size()) {
        log.write(block.data(), static_cast<std::streamsize>(block.size()));
      }
      log << c.tail;
      ASSERT_TRUE(log.good());
    }
    const auto result = support::RunChild(LORVANE_CONVERT_PROGRAM, {"--defaults", logPath});
    if (c.out.empty()) {
      EXPECT_EQ(result.exitCode, 1);
      EXPECT_EQ(result.err, logPath + ": Error: No Navi Log data found in file.\n" +
                                "  The log holds no entry: no section [entry_1] with a context.\n");
      EXPECT_FALSE(platform::RegularFileExists(logPath + ".kml"));
    } else {
      EXPECT_EQ(result.exitCode, 0) << result.err;
      EXPECT_EQ(result.out, logPath + ".kml" + c.out);
      EXPECT_EQ(support::XmlProblem(support::ReadFileBytes(logPath + ".kml")), "");
    }
    RecordProperty("peak_memory_kib_" + c.id, std::to_string(result.peakMemoryKiB));
  }
}

}  // namespace
}  // namespace lorvane
