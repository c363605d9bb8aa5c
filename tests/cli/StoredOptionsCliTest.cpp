// lorvane-convert and the options that the window stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/ConvertCommand.h"
#include "platform/RegistryFile.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

namespace lorvane::cli {
namespace {

using support::ReadFileBytes;
using support::RunProgram;
using support::ScopedTempFolder;

const std::string kConverter = LORVANE_CONVERT_PROGRAM;

// A store that asks for miles per hour and hides the time in the pop-ups.
const std::string kMphStore =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Kestrow\\Lorvane]\n"
    "\"VelocityUnit_kmh\"=dword:00000000\n"
    "\"IconInfo_Time\"=dword:00000000\n"
    "\n";

CommandLine Parse(const std::vector<std::string>& arguments) {
  ParseResult parsed = ParseCommandLine(arguments);
  EXPECT_TRUE(parsed.Command) << parsed.Error;
  return parsed.Command.value_or(CommandLine{});
}

TEST(EffectiveOptions, StartFromTheStoreUnlessToldOtherwise) {
  struct Case {
    std::vector<std::string> arguments;
    bool kmh;
    bool time;
  };
  const Case cases[] = {
      {{"log.nmea"}, false, false},
      {{"--defaults", "log.nmea"}, true, true},
      {{"--option", "VelocityUnit_kmh=on", "log.nmea"}, true, false},
      {{"--defaults", "--option", "VelocityUnit_kmh=off", "log.nmea"}, false, true},
  };
  ScopedTempFolder folder;
  const std::string store = folder.WriteFile("registry.reg", kMphStore);
  platform::FileRegistry registry(store);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const options::ConversionOptions options = EffectiveOptions(Parse(c.arguments), registry);
    EXPECT_EQ(options.VelocityUnit_kmh, c.kmh);
    EXPECT_EQ(options.IconInfo_Time, c.time);
    EXPECT_FALSE(options.DisplayOpenStreetMapLayer);  // not stored: its default
    EXPECT_EQ(ReadFileBytes(store), kMphStore);       // read, never written
  }
}

TEST(EffectiveOptions, DefaultsLeaveTheStoreUntouched) {
  ScopedTempFolder folder;
  platform::FileRegistry registry(folder.Path() + "registry.reg");
  EffectiveOptions(Parse({"--defaults", "log.nmea"}), registry);
  EXPECT_TRUE(folder.Names().empty());
}

// One position at 12:00:00 and one at 12:00:02, both with speed and height.
constexpr std::string_view kTwoPositions =
    "$GPRMC,120000.00,A,4807.0380,N,01131.0000,E,10.0,84.4,141226,,,A*54\r\n"
    "$GPGGA,120000.00,4807.0380,N,01131.0000,E,1,05,1.5,100.0,M,48.0,M,,*61\r\n"
    "$GPRMC,120002.00,A,4807.0400,N,01131.0100,E,2.0,84.4,141226,,,A*6B\r\n"
    "$GPGGA,120002.00,4807.0400,N,01131.0100,E,1,07,2.5,-5.5,M,0,M,,*62\r\n";

TEST(LorvaneConvert, ShowsTheStoredUnitsUnlessToldToUseTheDefaults) {
  ScopedTempFolder folder;
  const std::string log = folder.WriteFile("drive.nmea", kTwoPositions);
  const std::string store = folder.WriteFile("registry.reg", kMphStore);
  const std::vector<std::string> environment = {"LORVANE_REGISTRY_FILE=" + store};

  auto result = RunProgram(kConverter, {log}, {}, environment);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, log + ".kml\t2\n");
  std::string document = ReadFileBytes(log + ".kml");
  EXPECT_NE(document.find("speed: 11.5 mph<BR>height: 485.6 feet"), std::string::npos);
  EXPECT_EQ(document.find("km/h"), std::string::npos);
  EXPECT_EQ(document.find("UTC time<BR>"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(store), kMphStore);

  result = RunProgram(kConverter, {"--defaults", log}, {}, environment);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  document = ReadFileBytes(log + ".kml");
  EXPECT_NE(document.find("12:00:00 UTC time<BR>speed: 18.5 km/h<BR>height: 148.0 m"),
            std::string::npos);
  EXPECT_EQ(document.find("mph"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(store), kMphStore);
  EXPECT_EQ(folder.Names(),
            (std::vector<std::string>{"drive.nmea", "drive.nmea.kml", "registry.reg"}));
}

TEST(LorvaneConvert, AStoreItCannotReadStillConvertsWithTheDefaults) {
  ScopedTempFolder folder;
  const std::string log = folder.WriteFile("drive.nmea", kTwoPositions);
  const std::string store = folder.WriteFile("registry.reg", "not a registry file\n");
  const auto result = RunProgram(kConverter, {log}, {}, {"LORVANE_REGISTRY_FILE=" + store});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_NE(ReadFileBytes(log + ".kml").find("speed: 18.5 km/h"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(store), "not a registry file\n");
}

}  // namespace
}  // namespace lorvane::cli
