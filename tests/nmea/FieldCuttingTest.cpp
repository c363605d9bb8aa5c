#include "nmea/FieldCutting.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "nmea/NmeaCoordinate.h"
#include "support/ReferenceCutting.h"

namespace lorvane::nmea {
namespace {

using support::TakeField;
using support::TakeIntegerField;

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
std::string SentenceWithCommas(std::string_view tag, int commas, std::string_view tail = "*00") {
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

// ---- CutField and CutIntegerField, held to the owned-text cuts ----------------

TEST(CutField, CutsAsTakeFieldRemoves) {
  for (const auto& c : kTakeFieldCases) {
    if (!c.remove) continue;
    SCOPED_TRACE(c.rest);
    std::string_view rest = c.rest;
    EXPECT_EQ(CutField(rest), c.field);
    EXPECT_EQ(rest, c.restAfter);
  }
}

TEST(CutIntegerField, ReadsLikeTheFullGrammarAndCutsTheSame) {
  const std::string_view sentences[] = {
      "12,345,,-7,0x1F,$FF, 5,5 ,999999999,1000000000,2147483648,x,", "007,", ",", "12", "",
  };
  for (const std::string_view sentence : sentences) {
    SCOPED_TRACE(sentence);
    std::string_view viewRest = sentence;
    std::string textRest(sentence);
    for (int field = 0; field < 16; ++field) {
      EXPECT_EQ(CutIntegerField(viewRest), TakeIntegerField(textRest, true));
      EXPECT_EQ(viewRest, textRest);
    }
  }
}

// Fields of every length before and after the eighth byte of the rest, where
// the reading switches from eight bytes at a time to one.
TEST(CutIntegerField, ReadsRandomFieldsLikeTheFullGrammar) {
  std::mt19937 random(5);
  constexpr std::string_view kOthers = ",,,-+ x$*.:/\x80\xff";
  for (int i = 0; i < 50000; ++i) {
    std::string sentence;
    const std::size_t length = random() % 32;
    for (std::size_t c = 0; c < length; ++c) {
      sentence += random() % 100 < 70 ? static_cast<char>('0' + random() % 10)
                                      : kOthers[random() % kOthers.size()];
    }
    SCOPED_TRACE(sentence);
    std::string_view viewRest = sentence;
    std::string textRest(sentence);
    for (int field = 0; field < 12; ++field) {
      ASSERT_EQ(CutIntegerField(viewRest), TakeIntegerField(textRest, true));
      ASSERT_EQ(viewRest, textRest);
    }
  }
}

}  // namespace
}  // namespace lorvane::nmea
