// A store of options that holds garbage: the tool converts with the built-in
// defaults and leaves the store exactly as it found it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "robustness/PositionLog.h"
#include "support/ProgramRun.h"
#include "support/RandomBytes.h"
#include "support/TempFolder.h"

namespace lorvane {
namespace {

using support::RandomBytes;
using support::ReadFileBytes;
using support::RunProgram;
using support::ScopedTempFolder;

const std::string kConverter = LORVANE_CONVERT_PROGRAM;
const std::string kHeader = "Windows Registry Editor Version 5.00\r\n\r\n";
const std::string kKey = "[HKEY_CURRENT_USER\\Software\\Kestrow\\Lorvane]\r\n";

TEST(GarbageStore, TheToolConvertsWithTheDefaultsAndLeavesTheStoreAlone) {
  struct Case {
    std::string name;
    std::string store;
  };
  // Each would turn the speed unit to mph if any of it were read.
  const Case cases[] = {
      {"binary garbage", RandomBytes(8u << 20, 7)},
      {"a NUL byte in a good store",
       kHeader + kKey + "\"VelocityUnit_kmh\"=dword:00000000\r\n" + std::string(1, '\0') + "\r\n"},
      {"a number of a million digits",
       kHeader + kKey + "\"VelocityUnit_kmh\"=dword:" + std::string(1u << 20, '0') + "\r\n"},
      {"a byte list that never ends",
       kHeader + kKey + "\"VelocityUnit_kmh\"=dword:00000000\r\n\"Blob\"=hex:00,\\\r\n"},
      {"a key that never closes", kHeader + "[HKEY_CURRENT_USER\\Software\\Kestrow\\Lorvane\r\n"
                                            "\"VelocityUnit_kmh\"=dword:00000000\r\n"},
  };
  ScopedTempFolder folder;
  const std::string log = folder.WriteFile("drive.nmea", robustness::PositionLog(2));
  ASSERT_EQ(RunProgram(kConverter, {"--defaults", log}).exitCode, 0);
  const std::string defaultDocument = ReadFileBytes(log + ".kml");
  ASSERT_NE(defaultDocument.find(" km/h"), std::string::npos);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempFolder storeFolder;
    const std::string store = storeFolder.WriteFile("registry.reg", c.store);
    const auto result = RunProgram(kConverter, {log}, {}, {"LORVANE_REGISTRY_FILE=" + store});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, log + ".kml\t2\n");
    EXPECT_TRUE(ReadFileBytes(log + ".kml") == defaultDocument);
    EXPECT_TRUE(ReadFileBytes(store) == c.store);
    EXPECT_EQ(storeFolder.Names(), std::vector<std::string>{"registry.reg"});
  }
}

}  // namespace
}  // namespace lorvane
