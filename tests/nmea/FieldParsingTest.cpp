#include "nmea/FieldParsing.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lorvane::nmea {
namespace {

// ---- ParseInteger ------------------------------------------------------------

struct IntegerCase {
  std::string_view text;
  std::optional<std::int32_t> value;
};

constexpr IntegerCase kIntegerCases[] = {
    {"12", 12},           {"+12", 12},          {"-7", -7},
    {"0", 0},             {"007", 7},           {"  5", 5},
    {"$1F", 31},          {"$1f", 31},          {"0x1F", 31},
    {"0X1f", 31},         {"x10", 16},          {"X10", 16},
    {"$000000001", 1},    {"$FFFFFFFF", -1},    {"$80000000", -2147483647 - 1},
    {"2147483647", 2147483647},                 {"-2147483648", -2147483647 - 1},
    {"0000000000002147483647", 2147483647},
    {"", std::nullopt},   {"   ", std::nullopt}, {"+", std::nullopt},
    {"-", std::nullopt},  {"5 ", std::nullopt}, {"1.5", std::nullopt},
    {"12a", std::nullopt}, {"1 2", std::nullopt}, {"\t5", std::nullopt},
    {"2147483648", std::nullopt},               {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt},
    {"$", std::nullopt},  {"0x", std::nullopt}, {"x", std::nullopt},
    {"$100000000", std::nullopt},               {"$1G", std::nullopt},
    {"-$1F", std::nullopt}, {"+x10", std::nullopt}, {"-0x1F", std::nullopt},
    {"$ 1F", std::nullopt}, {"1e3", std::nullopt},
};

TEST(ParseInteger, FollowsTheIntegerGrammar) {
  for (const auto& c : kIntegerCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseInteger(c.text), c.value);
  }
}

// ---- ParseDecimal ------------------------------------------------------------

struct DecimalCase {
  std::string_view text;
  double value;
};

constexpr DecimalCase kDecimalCases[] = {
    {"1.5", 1.5},      {"022.4", 22.4},   {"-2.25", -2.25},   {"+3", 3.0},
    {"  1.5", 1.5},    {"1.5  ", 1.5},    {"  1.5  ", 1.5},   {".5", 0.5},
    {"5.", 5.0},       {"-.5", -0.5},     {"1e3", 1000.0},    {"1E+3", 1000.0},
    {"2.5e-1", 0.25},  {"5e", 5.0},       {"5e+", 5.0},       {"5E-", 5.0},
    {"5e ", 5.0},      {"4.9e-324", std::numeric_limits<double>::denorm_min()},
    {"1e308", 1e308},
    // Ill-formed, empty or out of range: all read as 0.
    {"", 0.0},         {"   ", 0.0},      {".", 0.0},         {"-", 0.0},
    {"+.", 0.0},       {"e5", 0.0},       {".e5", 0.0},       {"1,5", 0.0},
    {"1.5x", 0.0},     {"1 000", 0.0},    {"1..5", 0.0},      {"--1", 0.0},
    {"+-1", 0.0},      {"\t1.5", 0.0},    {"1.5\t", 0.0},     {"0x10", 0.0},
    {"inf", 0.0},      {"nan", 0.0},      {"1e5e5", 0.0},     {"1e999", 0.0},
    {"-1e999", 0.0},   {"1e-400", 0.0},
};

TEST(ParseDecimal, FollowsTheDecimalGrammar) {
  for (const auto& c : kDecimalCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseDecimal(c.text), c.value);
  }
}

TEST(ParseDecimal, ReadsLongDigitRunsExactly) {
  // 400 zeros after the point and then a 1: below the smallest double.
  EXPECT_EQ(ParseDecimal("0." + std::string(400, '0') + "1"), 0.0);
  // A 1 with 400 zeros: beyond the largest double.
  EXPECT_EQ(ParseDecimal("1" + std::string(400, '0')), 0.0);
  // Many digits that still round to an ordinary value.
  EXPECT_EQ(ParseDecimal("0.1" + std::string(300, '0')), 0.1);
  EXPECT_EQ(ParseDecimal("1e99999999999999999999"), 0.0);
  EXPECT_EQ(ParseDecimal("0e99999999999999999999"), 0.0);
}

// Installs, for the length of a test, a global C++ and C locale whose decimal
// separator is ',' (if the system has one), so the readers can show that they
// ignore it.
class CommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8",
                             "fr_FR.utf8", "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8"}) {
      try {
        const std::locale candidate(name);
        if (std::use_facet<std::numpunct<char>>(candidate).decimal_point() != ',') continue;
        previous_ = std::locale::global(candidate);
        installed_ = true;
        return;
      } catch (const std::runtime_error&) {
        // Not installed here; try the next one.
      }
    }
    GTEST_SKIP() << "no locale with ',' as decimal separator is installed";
  }

  void TearDown() override {
    if (installed_) {
      std::locale::global(previous_);
      std::setlocale(LC_ALL, "C");
    }
  }

 private:
  std::locale previous_;
  bool installed_ = false;
};

TEST_F(CommaLocale, DecimalTextsKeepTheirPoint) {
  ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
  EXPECT_EQ(ParseDecimal("1.5"), 1.5);
  EXPECT_EQ(ParseDecimal("1,5"), 0.0);
  EXPECT_EQ(FormatNumber(48.1173), "48.1173");
  std::string coordinate = "01131.000";
  NmeaCoordToDegrees("W", coordinate);
  EXPECT_EQ(coordinate, "-11.5166666666667");
}

// ---- TakeField ---------------------------------------------------------------

struct TakeFieldCase {
  std::string_view rest;
  bool remove;
  std::string_view field;
  std::string_view restAfter;
};

constexpr TakeFieldCase kTakeFieldCases[] = {
    {"123519,A,4807.038", true, "123519", "A,4807.038"},
    {"123519,A,4807.038", false, "123519", "123519,A,4807.038"},
    {",A,4807.038", true, "", "A,4807.038"},
    {",", true, "", ""},
    {"A,", true, "A", ""},
    // The checksum piece at the end of a sentence is no field.
    {"W*6A", true, "", "W*6A"},
    {"W*6A", false, "", "W*6A"},
    {"", true, "", ""},
};

TEST(TakeField, CutsTheTextBeforeTheFirstComma) {
  for (const auto& c : kTakeFieldCases) {
    SCOPED_TRACE(std::string(c.rest) + (c.remove ? " (remove)" : " (keep)"));
    std::string rest(c.rest);
    // A field left over from an earlier cut must not survive.
    std::string field = "stale";
    TakeField(rest, c.remove, field);
    EXPECT_EQ(field, c.field);
    EXPECT_EQ(rest, c.restAfter);
  }
}

TEST(TakeField, WalksThroughASentence) {
  std::string rest = "GPWPL,4807.038,N,01131.000,E,WPT1*6C";
  std::string field;
  const std::string_view expected[] = {"GPWPL", "4807.038", "N", "01131.000", "E"};
  for (const auto want : expected) {
    TakeField(rest, true, field);
    EXPECT_EQ(field, want);
  }
  TakeField(rest, true, field);
  EXPECT_EQ(field, "");
  EXPECT_EQ(rest, "WPT1*6C");
}

// ---- TakeIntegerField --------------------------------------------------------

struct TakeIntegerCase {
  std::string_view rest;
  std::int32_t value;
  std::string_view restAfter;
};

constexpr TakeIntegerCase kTakeIntegerCases[] = {
    {"12,next", 12, "next"},
    {"+12,next", 12, "next"},
    {"-7,next", -7, "next"},
    {"$1F,next", 31, "next"},
    {"0x1F,next", 31, "next"},
    {"x10,next", 16, "next"},
    {"   5,next", 5, "next"},
    // Unreadable fields give 0 and are still removed.
    {"5 ,next", 0, "next"},
    {"1.5,next", 0, "next"},
    {"12a,next", 0, "next"},
    {",next", 0, "next"},
    {"2147483648,next", 0, "next"},
    {"-,next", 0, "next"},
    {"+,next", 0, "next"},
    // A final field without a ',' after it is not read and not removed.
    {"12", 0, "12"},
    {"12*6C", 0, "12*6C"},
    {"", 0, ""},
};

TEST(TakeIntegerField, ReadsAndRemovesTheField) {
  for (const auto& c : kTakeIntegerCases) {
    SCOPED_TRACE(c.rest);
    std::string rest(c.rest);
    EXPECT_EQ(TakeIntegerField(rest, true), c.value);
    EXPECT_EQ(rest, c.restAfter);
  }
}

TEST(TakeIntegerField, WithoutRemoveLeavesTheRest) {
  std::string rest = "08,0.9";
  EXPECT_EQ(TakeIntegerField(rest, false), 8);
  EXPECT_EQ(rest, "08,0.9");
}

// ---- HasExpectedFieldCount ---------------------------------------------------

// "$<tag>" followed by `commas` empty fields and a checksum piece.
std::string SentenceWithCommas(std::string_view tag, int commas,
                               std::string_view tail = "*00") {
  return "$" + std::string(tag) + std::string(static_cast<std::size_t>(commas), ',') +
         std::string(tail);
}

struct FieldCountCase {
  std::string sentence;
  bool expected;
};

TEST(HasExpectedFieldCount, AcceptsOnlyCompleteRmcAndGgaSentences) {
  const FieldCountCase cases[] = {
      {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", true},
      {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47", true},
      {SentenceWithCommas("GPRMC", 10), false},
      {SentenceWithCommas("GPRMC", 11), true},
      {SentenceWithCommas("GPRMC", 12), true},
      {SentenceWithCommas("GPRMC", 13), true},
      {SentenceWithCommas("GPRMC", 14), false},
      {SentenceWithCommas("GPGGA", 13), false},
      {SentenceWithCommas("GPGGA", 14), true},
      {SentenceWithCommas("GPGGA", 15), false},
      // Letter case of the tag does not matter.
      {SentenceWithCommas("gprmc", 12), true},
      {SentenceWithCommas("GpGgA", 14), true},
      // The checksum is neither checked nor needed.
      {SentenceWithCommas("GPRMC", 12, "*FF"), true},
      {SentenceWithCommas("GPGGA", 14, ""), true},
      // Commas after the '*' count as well.
      {SentenceWithCommas("GPRMC", 10, "*6A,"), true},
      {SentenceWithCommas("GPGGA", 14, "*47,"), false},
      {SentenceWithCommas("GPGGA", 13, "*4,7"), true},
      // Other kinds and other talkers.
      {SentenceWithCommas("GPGSV", 14), false},
      {SentenceWithCommas("GPGSA", 14), false},
      {SentenceWithCommas("GPGSA", 12), false},
      {SentenceWithCommas("GPWPL", 5), false},
      {SentenceWithCommas("GNRMC", 12), false},
      {SentenceWithCommas("GLGGA", 14), false},
      {SentenceWithCommas("GPRM", 12), false},
      // No '$' where the sentence begins.
      {SentenceWithCommas("GPRMC", 12).substr(1), false},
      {" " + SentenceWithCommas("GPRMC", 12), false},
      {"*" + SentenceWithCommas("GPRMC", 12), false},
      {"$", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sentence);
    EXPECT_EQ(HasExpectedFieldCount(c.sentence), c.expected);
  }
}

// ---- NmeaCoordToDegrees ------------------------------------------------------

struct CoordinateCase {
  std::string_view hemisphere;
  std::string_view coordinate;
  std::string_view degrees;
};

constexpr CoordinateCase kCoordinateCases[] = {
    {"N", "4807.038", "48.1173"},
    {"S", "4807.038", "-48.1173"},
    {"E", "01131.000", "11.5166666666667"},
    {"W", "01131.000", "-11.5166666666667"},
    // An empty coordinate is 0, and zero has no sign.
    {"N", "", "0"},
    {"S", "", "0"},
    // Without a point the whole text is minutes.
    {"N", "4807", "80.1166666666667"},
    // A point among the first three characters leaves no degrees.
    {"N", "12.5", "0.208333333333333"},
    {"N", ".5", "0.00833333333333333"},
    {"N", "123.4", "1.39"},
    // An unreadable part is left out.
    {"N", "4x07.5", "0.125"},
    {"N", "48ab.c", "48"},
    {"N", "9999999999900.5", "0.00833333333333333"},
    // Only exactly "S" or "W" negates.
    {"s", "4807.038", "48.1173"},
    {"w", "4807.038", "48.1173"},
    {" S", "4807.038", "48.1173"},
    {"W ", "4807.038", "48.1173"},
    {"", "4807.038", "48.1173"},
    {"SW", "4807.038", "48.1173"},
    // Below 0.0001 the exponent form takes over.
    {"N", "0000.0003", "5E-6"},
    {"S", "0000.0003", "-5E-6"},
};

TEST(NmeaCoordToDegrees, WritesSignedDecimalDegrees) {
  for (const auto& c : kCoordinateCases) {
    SCOPED_TRACE(std::string(c.coordinate) + " " + std::string(c.hemisphere));
    std::string coordinate(c.coordinate);
    NmeaCoordToDegrees(c.hemisphere, coordinate);
    EXPECT_EQ(coordinate, c.degrees);
  }
}

// ---- FormatNumber ------------------------------------------------------------

struct FormatCase {
  double value;
  std::string_view text;
};

const FormatCase kFormatCases[] = {
    {80.0, "80"},
    {48.1173, "48.1173"},
    {0.0001, "0.0001"},
    {0.00005, "5E-5"},
    {0.0003 / 60, "5E-6"},
    {0.005 / 60, "8.33333333333333E-5"},
    {1e15, "1E15"},
    {0.0, "0"},
    {-0.0, "0"},
    {-11.516666666666667, "-11.5166666666667"},
    {100.0, "100"},
    {0.1, "0.1"},
    {0.00123, "0.00123"},
    {-0.5, "-0.5"},
    {12345.678, "12345.678"},
    {123456789012345.0, "123456789012345"},
    {100000000000000.0, "100000000000000"},
    // Rounding to 15 digits can carry into the next power of ten.
    {999999999999999.9, "1E15"},
    {std::nextafter(0.0001, 0.0), "0.0001"},
    {1234567890123456.0, "1.23456789012346E15"},
    {-2.5e-7, "-2.5E-7"},
    {1e100, "1E100"},
    {1e-300, "1E-300"},
    {std::numeric_limits<double>::max(), "1.79769313486232E308"},
    {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
    {std::numeric_limits<double>::infinity(), "INF"},
    {-std::numeric_limits<double>::infinity(), "-INF"},
    {std::numeric_limits<double>::quiet_NaN(), "NAN"},
};

TEST(FormatNumber, WritesFifteenSignificantDigits) {
  for (const auto& c : kFormatCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatNumber(c.value), c.text);
  }
}

}  // namespace
}  // namespace lorvane::nmea
