#include "nmea/NumberFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lorvane::nmea {
namespace {

constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// ---- AppendFixed -------------------------------------------------------------

struct FixedCase {
  long double value;
  int width;
  int precision;
  std::string_view separator;
  std::string_view text;
};

// Values written without an L suffix are doubles, as the quotients of the
// statistics and the pop-up are: their exact binary value is what is rounded.
const FixedCase kFixedCases[] = {
    // Padding and separators.
    {3.7, 4, 1, ".", " 3.7"},
    {3.7, 4, 1, ",", " 3,7"},
    {3.7, 3, 1, ",", "3,7"},
    {3.7, 5, 1, ".", "  3.7"},
    {3.7, 0, 1, ".", "3.7"},
    {12345.67, 4, 1, ".", "12345.7"},
    {1.5, 5, 3, ".", "1.500"},
    {1.5, 5, 3, ",", "1,500"},
    {0.0, 4, 1, ".", " 0.0"},
    {0.0, 5, 3, ",", "0,000"},
    {2.5, 1, 0, ".", "3"},
    {-2.5, 1, 0, ".", "-3"},
    {2.0, 3, 0, ",", "  2"},
    // An exact half goes away from zero.
    {7.25, 4, 1, ".", " 7.3"},
    {7.25, 3, 1, ",", "7,3"},
    {0.25, 4, 1, ".", " 0.3"},
    {-0.25, 4, 1, ".", "-0.3"},
    {1.0625, 5, 3, ".", "1.063"},
    {-1.0625, 5, 3, ".", "-1.063"},
    {0.0625, 5, 3, ".", "0.063"},
    // The exact binary value decides, not its shortest decimal text.
    {0.45, 4, 1, ".", " 0.5"},
    {0.15, 4, 1, ".", " 0.1"},
    {0.35, 4, 1, ".", " 0.3"},
    {0.05, 4, 1, ".", " 0.1"},
    {2.675, 4, 2, ".", "2.67"},
    {1.2345, 5, 3, ".", "1.234"},
    {0.0005, 5, 3, ".", "0.001"},
    // Rounding carries into the integer digits and past the width.
    {0.99, 4, 1, ".", " 1.0"},
    {9.96, 3, 1, ".", "10.0"},
    {-9.96, 4, 1, ".", "-10.0"},
    {999.9996, 5, 3, ".", "1000.000"},
    // A negative value that rounds to zero keeps its sign, as printf's does.
    {-0.01, 4, 1, ".", "-0.0"},
    {-0.0, 4, 1, ".", "-0.0"},
    {-0.04, 3, 1, ",", "-0,0"},
    {1e-30, 4, 1, ".", " 0.0"},
    {std::numeric_limits<long double>::denorm_min(), 4, 1, ".", " 0.0"},
    {-std::numeric_limits<long double>::denorm_min(), 4, 1, ".", "-0.0"},
    // Large values, on both sides of 2^63 where every long double is whole.
    {9223372036854775807.5L, 4, 1, ".", "9223372036854775807.5"},
    {9223372036854775807.5L, 1, 0, ".", "9223372036854775808"},
    {9223372036854775808.0L, 4, 1, ".", "9223372036854775808.0"},
    {18446744073709551616.0L, 5, 3, ",", "18446744073709551616,000"},
    {1e20, 4, 1, ".", "100000000000000000000.0"},
    {1e20, 5, 3, ",", "100000000000000000000,000"},
    {-1e20, 4, 1, ".", "-100000000000000000000.0"},
    // Overflowed sums.
    {kInfinity, 4, 1, ".", " inf"},
    {-kInfinity, 4, 1, ".", "-inf"},
    {kInfinity, 5, 3, ",", "  inf"},
    {kInfinity, 3, 1, ".", "inf"},
    {kNaN, 4, 1, ".", " nan"},
    {-kNaN, 4, 1, ".", "-nan"},
};

TEST(AppendFixed, FormatsLikePrintfWithTiesAwayFromZero) {
  for (const auto& c : kFixedCases) {
    SCOPED_TRACE(std::string(c.text) + " from %" + std::to_string(c.width) + "." +
                 std::to_string(c.precision) + "f");
    EXPECT_EQ(FormatFixed(c.value, c.width, c.precision, c.separator), c.text);
  }
}

TEST(AppendFixed, AppendsToWhatIsThere) {
  std::string out = "speed: ";
  AppendFixed(out, 3.7, 4, 1, ",");
  AppendFixed(out, 12.25, 4, 1, ",");
  EXPECT_EQ(out, "speed:  3,712,3");
}

TEST(AppendFixed, CountsAMultiByteSeparatorAsOneCharacter) {
  // U+066B ARABIC DECIMAL SEPARATOR, two bytes in UTF-8.
  EXPECT_EQ(FormatFixed(3.7, 4, 1, "\xD9\xAB"), " 3\xD9\xAB" "7");
}

TEST(AppendFixed, WritesEveryDigitOfTheLargestValues) {
  const std::string largest =
      FormatFixed(std::numeric_limits<long double>::max(), 4, 1, ".");
  EXPECT_EQ(largest.size(), 4933u + 2u);
  EXPECT_EQ(largest.substr(0, 20), "11897314953572317650");
  EXPECT_EQ(largest.substr(largest.size() - 2), ".0");

  const std::string largestDouble =
      FormatFixed(std::numeric_limits<double>::max(), 5, 3, ".");
  EXPECT_EQ(largestDouble.substr(0, 30), "179769313486231570814527423731");
  EXPECT_EQ(largestDouble.size(), 309u + 4u);
  EXPECT_EQ(largestDouble.substr(largestDouble.size() - 4), ".000");
}

// Whether the value could lie exactly halfway at `precision` decimals: that
// needs at most precision + 1 binary digits after the point.
bool CanBeATie(long double value, int precision) {
  const long double scaled = std::ldexp(value, precision + 1);
  return scaled == std::trunc(scaled);
}

// Away from exact halves the result must be what the C library prints, which
// rounds the exact binary value correctly.
TEST(AppendFixed, AgreesWithPrintfAwayFromTies) {
  std::mt19937_64 random(20240611);
  std::uniform_int_distribution<int> exponents(-30, 80);
  std::uniform_real_distribution<double> significands(0.5, 1.0);
  std::uniform_int_distribution<int> precisions(0, 3);
  int compared = 0;
  for (int i = 0; i < 20000; ++i) {
    long double value = std::ldexp(static_cast<long double>(significands(random)),
                                   exponents(random));
    // Every other value uses all 64 bits of a long double.
    if (i % 2 == 1) value += value * 0x1p-60L * static_cast<long double>(i % 13);
    if (i % 3 == 0) value = -value;
    const int precision = precisions(random);
    if (CanBeATie(value, precision)) continue;
    char expected[128];
    std::snprintf(expected, sizeof expected, "%*.*Lf", 5, precision, value);
    SCOPED_TRACE(expected);
    ASSERT_EQ(FormatFixed(value, 5, precision, "."), expected);
    ++compared;
  }
  EXPECT_GT(compared, 10000);
}

// ---- ReadStrictNumber --------------------------------------------------------

struct StrictCase {
  std::string_view text;
  std::optional<double> value;
};

constexpr StrictCase kStrictCases[] = {
    {"1.5", 1.5},        {"545.4", 545.4},     {"-2", -2.0},
    {"+5", 5.0},         {" 5", 5.0},          {"   -0.9", -0.9},
    {"00012", 12.0},     {"1.5e3", 1500.0},    {"1.5E+3", 1500.0},
    {"2e-2", 0.02},      {"0e999999", 0.0},    {"1e308", 1e308},
    {"4.9e-324", std::numeric_limits<double>::denorm_min()},
    // Below the smallest double: 0.
    {"1e-400", 0.0},     {"-1e-400", 0.0},     {"1e-99999999999999999999", 0.0},
    // Not numbers.
    {"", std::nullopt},      {" ", std::nullopt},     {"-", std::nullopt},
    {"+", std::nullopt},     {".5", std::nullopt},    {"5.", std::nullopt},
    {"-.5", std::nullopt},   {"5e", std::nullopt},    {"5e+", std::nullopt},
    {"5 ", std::nullopt},    {"5\t", std::nullopt},   {"\t5", std::nullopt},
    {"1,5", std::nullopt},   {"1.5.", std::nullopt},  {"--5", std::nullopt},
    {"+-5", std::nullopt},   {"- 5", std::nullopt},   {"0x10", std::nullopt},
    {"$10", std::nullopt},   {"inf", std::nullopt},   {"nan", std::nullopt},
    {"1e5.0", std::nullopt}, {"e5", std::nullopt},    {"M", std::nullopt},
    // Beyond the largest double.
    {"1e999", std::nullopt}, {"-1e999", std::nullopt}, {"1e309", std::nullopt},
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

TEST(ReadStrictNumber, IgnoresTheUsersLocale) {
  const char* installed = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8",
                           "fr_FR.utf8", "nl_NL.UTF-8", "es_ES.UTF-8"}) {
    try {
      const std::locale candidate(name);
      if (std::use_facet<std::numpunct<char>>(candidate).decimal_point() != ',') continue;
      installed = name;
      break;
    } catch (const std::runtime_error&) {
      // Not installed here; try the next one.
    }
  }
  if (installed == nullptr) GTEST_SKIP() << "no locale with ',' as decimal separator";
  const std::locale previous = std::locale::global(std::locale(installed));
  const std::optional<double> point = ReadStrictNumber("1.5");
  const std::optional<double> comma = ReadStrictNumber("1,5");
  std::locale::global(previous);
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(point, 1.5);
  EXPECT_EQ(comma, std::nullopt);
}

}  // namespace
}  // namespace lorvane::nmea
