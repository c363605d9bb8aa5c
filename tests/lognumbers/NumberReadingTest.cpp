#include "lognumbers/NumberReading.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "support/CommaLocale.h"

namespace lorvane::lognumbers {
namespace {

using support::CommaLocale;

// ---- ParseInteger ----------------------------------------------------------------

struct IntegerCase {
  std::string_view text;
  std::optional<std::int32_t> value;
};

constexpr IntegerCase kIntegerCases[] = {
    {"12", 12},
    {"+12", 12},
    {"-7", -7},
    {"0", 0},
    {"007", 7},
    {"  5", 5},
    {"$1F", 31},
    {"$1f", 31},
    {"0x1F", 31},
    {"0X1f", 31},
    {"x10", 16},
    {"X10", 16},
    {"$000000001", 1},
    {"$FFFFFFFF", -1},
    {"$80000000", -2147483647 - 1},
    {"2147483647", 2147483647},
    {"-2147483648", -2147483647 - 1},
    {"0000000000002147483647", 2147483647},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"5 ", std::nullopt},
    {"1.5", std::nullopt},
    {"12a", std::nullopt},
    {"1 2", std::nullopt},
    {"\t5", std::nullopt},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt},
    {"$", std::nullopt},
    {"0x", std::nullopt},
    {"x", std::nullopt},
    {"$100000000", std::nullopt},
    {"$1G", std::nullopt},
    {"-$1F", std::nullopt},
    {"+x10", std::nullopt},
    {"-0x1F", std::nullopt},
    {"$ 1F", std::nullopt},
    {"1e3", std::nullopt},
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
    {"1.5", 1.5},
    {"022.4", 22.4},
    {"-2.25", -2.25},
    {"+3", 3.0},
    {"  1.5", 1.5},
    {"1.5  ", 1.5},
    {"  1.5  ", 1.5},
    {".5", 0.5},
    {"5.", 5.0},
    {"-.5", -0.5},
    {"1e3", 1000.0},
    {"1E+3", 1000.0},
    {"2.5e-1", 0.25},
    {"5e", 5.0},
    {"5e+", 5.0},
    {"5E-", 5.0},
    {"5e ", 5.0},
    {"4.9e-324", std::numeric_limits<double>::denorm_min()},
    {"1e308", 1e308},
    // Ill-formed, empty or out of range: all read as 0.
    {"", 0.0},
    {"   ", 0.0},
    {".", 0.0},
    {"-", 0.0},
    {"+.", 0.0},
    {"e5", 0.0},
    {".e5", 0.0},
    {"1,5", 0.0},
    {"1.5x", 0.0},
    {"1 000", 0.0},
    {"1..5", 0.0},
    {"--1", 0.0},
    {"+-1", 0.0},
    {"\t1.5", 0.0},
    {"1.5\t", 0.0},
    {"0x10", 0.0},
    {"inf", 0.0},
    {"nan", 0.0},
    {"1e5e5", 0.0},
    {"1e999", 0.0},
    {"-1e999", 0.0},
    {"1e-400", 0.0},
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

// ---- ReadStrictNumber --------------------------------------------------------

struct StrictCase {
  std::string_view text;
  std::optional<double> value;
};

constexpr StrictCase kStrictCases[] = {
    {"1.5", 1.5},
    {"545.4", 545.4},
    {"-2", -2.0},
    {"+5", 5.0},
    {" 5", 5.0},
    {"   -0.9", -0.9},
    {"00012", 12.0},
    {"1.5e3", 1500.0},
    {"1.5E+3", 1500.0},
    {"2e-2", 0.02},
    {"0e999999", 0.0},
    {"1e308", 1e308},
    {"4.9e-324", std::numeric_limits<double>::denorm_min()},
    // Below the smallest double: 0.
    {"1e-400", 0.0},
    {"-1e-400", 0.0},
    {"1e-99999999999999999999", 0.0},
    // Not numbers.
    {"", std::nullopt},
    {" ", std::nullopt},
    {"-", std::nullopt},
    {"+", std::nullopt},
    {".5", std::nullopt},
    {"5.", std::nullopt},
    {"-.5", std::nullopt},
    {"5e", std::nullopt},
    {"5e+", std::nullopt},
    {"5 ", std::nullopt},
    {"5\t", std::nullopt},
    {"\t5", std::nullopt},
    {"1,5", std::nullopt},
    {"1.5.", std::nullopt},
    {"--5", std::nullopt},
    {"+-5", std::nullopt},
    {"- 5", std::nullopt},
    {"0x10", std::nullopt},
    {"$10", std::nullopt},
    {"inf", std::nullopt},
    {"nan", std::nullopt},
    {"1e5.0", std::nullopt},
    {"e5", std::nullopt},
    {"M", std::nullopt},
    // Beyond the largest double.
    {"1e999", std::nullopt},
    {"-1e999", std::nullopt},
    {"1e309", std::nullopt},
    {"1e99999999999999999999", std::nullopt},
};

TEST(ReadStrictNumber, ReadsOnlyWholeNumbers) {
  for (const auto& c : kStrictCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadStrictNumber(c.text), c.value);
  }
}

TEST(ReadStrictNumber, TellsOverflowFromUnderflowWithoutAnExponent) {
  // 400 digits either side of the point, beyond both ends of the range.
  EXPECT_EQ(ReadStrictNumber("1" + std::string(400, '0')), std::nullopt);
  EXPECT_EQ(ReadStrictNumber("0." + std::string(400, '0') + "1"), 0.0);
  // A long run of zeros before the point does not make a value large.
  EXPECT_EQ(ReadStrictNumber(std::string(400, '0') + ".1e-400"), 0.0);
  EXPECT_EQ(ReadStrictNumber("0." + std::string(400, '0') + "1e800"), std::nullopt);
}

TEST(ReadStrictNumber, KeepsTheSignOfAnUnderflow) {
  // As a rounded value would: "%4.1f" then shows "-0.0" as for "-0".
  const std::optional<double> negative = ReadStrictNumber("-1e-400");
  ASSERT_TRUE(negative.has_value());
  EXPECT_TRUE(std::signbit(*negative));
  const std::optional<double> positive = ReadStrictNumber("1e-400");
  ASSERT_TRUE(positive.has_value());
  EXPECT_FALSE(std::signbit(*positive));
}

TEST_F(CommaLocale, NumberTextsAreReadWithTheirPoint) {
  ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
  EXPECT_EQ(ParseDecimal("1.5"), 1.5);
  EXPECT_EQ(ParseDecimal("1,5"), 0.0);
  EXPECT_EQ(ReadStrictNumber("1.5"), 1.5);
  EXPECT_EQ(ReadStrictNumber("1,5"), std::nullopt);
}

}  // namespace
}  // namespace lorvane::lognumbers
