// lorvane-convert.exe writes the same documents as on every other system,
// whatever form its Windows paths take.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "nmea/NmeaLogConversion.h"
#include "support/DocumentChecks.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

namespace lorvane {
namespace {

using support::ExpectedDocument;
using support::ReadFileBytes;
using support::RunProgram;
using support::ScopedTempFolder;
using support::TestDataPath;

const std::string kConverter = LORVANE_CONVERT_PROGRAM;

std::string WithSlashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

struct GoldenCase {
  std::string_view log;
  int count;
};

constexpr GoldenCase kGoldenCases[] = {
    {"realistic.nmea", 3},
    {"hostile.nmea", 3},
    {"drive.navi.log", 4},
};

std::string Expected(const GoldenCase& c) {
  return ExpectedDocument(std::string(c.log) + ".kml.expected");
}

TEST(WindowsGoldenDocuments, AreTheSameForEveryFormOfTheLogsPath) {
  for (const GoldenCase& c : kGoldenCases) {
    ScopedTempFolder folder;
    std::filesystem::create_directory(folder.Path() + "Logs Of 2024");
    const std::string name(c.log);
    const std::string log =
        folder.WriteFile("Logs Of 2024\\" + name, ReadFileBytes(TestDataPath(c.log)));
    struct PathForm {
      std::string_view what;
      std::string argument;
      std::string workingFolder;
    };
    const PathForm forms[] = {
        {"backslashes", log, ""},
        {"forward slashes", WithSlashes(log), ""},
        {"relative to the working folder", "Logs Of 2024\\" + name, folder.Path()},
        {"bare name", name, folder.Path() + "Logs Of 2024"},
    };
    for (const PathForm& form : forms) {
      SCOPED_TRACE(name + ", " + std::string(form.what));
      std::filesystem::remove(log + ".kml");
      const auto result = RunProgram(kConverter, {"--defaults", form.argument}, form.workingFolder);
      ASSERT_EQ(result.exitCode, 0) << result.err;
      EXPECT_EQ(result.out, form.argument + ".kml\t" + std::to_string(c.count) + "\n");
      EXPECT_TRUE(support::SameDocument(ReadFileBytes(log + ".kml"), Expected(c)));
    }
  }
}

// The C runtime's own locale (which printf and strtod follow) has no say in
// the numbers of a document: a program that set it to German for its own
// reasons still gets the same document.
TEST(WindowsGoldenDocuments, IgnoreTheLocaleOfTheCRuntime) {
  if (std::setlocale(LC_ALL, "German_Germany.1252") == nullptr) {
    GTEST_SKIP() << "the C runtime knows no German locale here";
  }
  ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
  ScopedTempFolder folder;
  const std::string log =
      folder.WriteFile("realistic.nmea", ReadFileBytes(TestDataPath("realistic.nmea")));
  const std::int32_t count = nmea::ConvertNmeaLog(log, options::ConversionOptions{}).Count;
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(support::SameDocument(ReadFileBytes(log + ".kml"),
                                    ExpectedDocument("realistic.nmea.kml.expected")));
}

// The pop-ups show numbers with the decimal separator of the user's regional
// settings; the coordinates keep their points.
class RegionalSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char separator[8] = {};
    ASSERT_NE(::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator),
              0);
    saved_ = separator;
  }
  void TearDown() override {
    ::SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved_.c_str());
  }

  static void UseDecimalSeparator(const char* separator) {
    ASSERT_TRUE(::SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator));
  }

 private:
  std::string saved_;
};

TEST_F(RegionalSettingsTest, PopupNumbersFollowTheUsersDecimalSeparator) {
  struct Case {
    const char* setting;
    std::string_view shown;
  };
  const Case cases[] = {
      {",", "speed: 18,5 km/h<BR>height: 148,0 m"},
      {".", "speed: 18.5 km/h<BR>height: 148.0 m"},
      // Only the first of several characters is used, as by Windows' own
      // number formatting of old; one beyond ASCII would not be UTF-8.
      {",,", "speed: 18,5 km/h<BR>height: 148,0 m"},
      {"\xB7", "speed: 18.5 km/h<BR>height: 148.0 m"},
  };
  ScopedTempFolder folder;
  const std::string log = folder.WriteFile(
      "drive.nmea",
      "$GPRMC,120000.00,A,4807.0380,N,01131.0000,E,10.0,84.4,141226,,,A*54\r\n"
      "$GPGGA,120000.00,4807.0380,N,01131.0000,E,1,05,1.5,100.0,M,48.0,M,,*61\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    UseDecimalSeparator(c.setting);
    const auto result = RunProgram(kConverter, {"--defaults", log});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string document = ReadFileBytes(log + ".kml");
    EXPECT_NE(document.find(c.shown), std::string::npos);
    EXPECT_NE(document.find("<longitude>11.5166666666667</longitude>"), std::string::npos);
  }
}

}  // namespace
}  // namespace lorvane
