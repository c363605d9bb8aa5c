#include "kml/NumberWriting.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "FixedText.h"
#include "support/CommaLocale.h"

namespace lorvane::kml {
namespace {

// ---- AppendFixed ------------------------------------------------------------

constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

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
    EXPECT_EQ(FixedText(c.value, c.width, c.precision, c.separator), c.text);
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
  EXPECT_EQ(FixedText(3.7, 4, 1, "\xD9\xAB"),
            " 3\xD9\xAB"
            "7");
}

TEST(AppendFixed, WritesEveryDigitOfTheLargestValues) {
  const std::string largest = FixedText(std::numeric_limits<long double>::max(), 4, 1, ".");
  EXPECT_EQ(largest.size(), 4933u + 2u);
  EXPECT_EQ(largest.substr(0, 20), "11897314953572317650");
  EXPECT_EQ(largest.substr(largest.size() - 2), ".0");

  const std::string largestDouble = FixedText(std::numeric_limits<double>::max(), 5, 3, ".");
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
    long double value =
        std::ldexp(static_cast<long double>(significands(random)), exponents(random));
    // Every other value uses all 64 bits of a long double.
    if (i % 2 == 1) value += value * 0x1p-60L * static_cast<long double>(i % 13);
    if (i % 3 == 0) value = -value;
    const int precision = precisions(random);
    if (CanBeATie(value, precision)) continue;
    char expected[128];
    std::snprintf(expected, sizeof expected, "%*.*Lf", 5, precision, value);
    SCOPED_TRACE(expected);
    ASSERT_EQ(FixedText(value, 5, precision, "."), expected);
    ++compared;
  }
  EXPECT_GT(compared, 10000);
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

using support::CommaLocale;

TEST_F(CommaLocale, NumberTextsAreWrittenWithTheirPoint) {
  ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
  EXPECT_EQ(FormatNumber(48.1173), "48.1173");
}

}  // namespace
}  // namespace lorvane::kml
