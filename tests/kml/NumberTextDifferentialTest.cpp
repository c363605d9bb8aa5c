// The number readers and writers take shortcuts for the plain texts that
// receivers write; these tests hold the shortcuts to the exact library
// results over many values, the tricky ones included.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "FixedText.h"
#include "kml/NumberWriting.h"
#include "lognumbers/NumberReading.h"

namespace lorvane::kml {
namespace {

using lognumbers::ParseDecimal;
using lognumbers::ParseInteger;
using lognumbers::ReadStrictNumber;

// FormatNumber as its contract reads, built on the exact 15 significant
// digits that std::to_chars gives for any double.
std::string ReferenceFormat(double value) {
  if (value == 0.0) return "0";
  char text[64];
  const auto end = std::to_chars(std::begin(text), std::end(text), std::fabs(value),
                                 std::chars_format::scientific, 14)
                       .ptr;
  const std::string scientific(text, end);
  const std::size_t mark = scientific.find('e');
  std::string digits = scientific.substr(0, 1) + scientific.substr(2, mark - 2);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int order = std::stoi(scientific.substr(mark + 1)) + 1;
  std::string out = value < 0 ? "-" : "";
  if (order >= -3 && order <= 15) {
    if (order <= 0) return out + "0." + std::string(static_cast<std::size_t>(-order), '0') + digits;
    const auto integerLength = static_cast<std::size_t>(order);
    if (digits.size() <= integerLength) {
      return out + digits + std::string(integerLength - digits.size(), '0');
    }
    return out + digits.substr(0, integerLength) + "." + digits.substr(integerLength);
  }
  out += digits.substr(0, 1);
  if (digits.size() > 1) out += "." + digits.substr(1);
  return out + "E" + std::to_string(order - 1);
}

std::vector<double> FormatCases() {
  std::vector<double> values;
  std::mt19937_64 random(15);
  // Coordinates as the conversion makes them: degrees plus minutes / 60.
  for (int i = 0; i < 20000; ++i) {
    const double minutes = static_cast<double>(random() % 600000000) / 10000000.0;
    values.push_back(static_cast<double>(random() % 180) + minutes / 60.0);
  }
  // Any magnitude the fast path covers, and beyond it on both sides.
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  for (int exponent = -12; exponent <= 18; ++exponent) {
    for (int i = 0; i < 2000; ++i) values.push_back(mantissa(random) * std::pow(10.0, exponent));
  }
  // Exact ties at the sixteenth digit, which go to the even neighbour.
  for (double tie : {1234567890123455.0, 1234567890123445.0, 9999999999999995.0, 4503599627370495.5,
                     0.5, 0.25, 0.125, 1.0000000000000025}) {
    values.push_back(tie);
  }
  // Around powers of ten, where the rounding may carry into a new digit.
  for (int exponent = -9; exponent <= 16; ++exponent) {
    const double power = std::pow(10.0, exponent);
    double below = power;
    double above = power;
    for (int step = 0; step < 40; ++step) {
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, 1e300);
      values.push_back(below);
      values.push_back(above);
    }
    values.push_back(power * 0.99999999999999950);
    values.push_back(power * 0.99999999999999994);
  }
  for (double special : {std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                         std::numeric_limits<double>::denorm_min(), 1e-7, 9.99999999999999e14}) {
    values.push_back(special);
  }
  const std::size_t positives = values.size();
  for (std::size_t i = 0; i < positives; ++i) values.push_back(-values[i]);
  return values;
}

TEST(FormatNumber, WritesTheExactlyRoundedDigitsOfEveryValue) {
  for (const double value : FormatCases()) {
    ASSERT_EQ(FormatNumber(value), ReferenceFormat(value))
        << std::hexfloat << value << std::defaultfloat;
  }
}

// The same bits, so that -0.0 and 0.0 differ.
::testing::AssertionResult SameDouble(double actual, double expected) {
  if (std::memcmp(&actual, &expected, sizeof actual) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::hexfloat << actual << " instead of " << expected;
}

double LibraryValue(const std::string& text) {
  double value = 0;
  const char* first = text.data();
  if (!text.empty() && text.front() == '+') ++first;
  std::from_chars(first, text.data() + text.size(), value);
  return value;
}

std::vector<std::string> DecimalTexts() {
  std::vector<std::string> texts = {"0",
                                    "-0",
                                    "0.0",
                                    "-0.000",
                                    "1",
                                    "123456789012345",
                                    "1234567890123456",
                                    "0.1",
                                    "0.3",
                                    "999999999999999.9",
                                    "4807.038",
                                    "-01131.000",
                                    "545.4",
                                    "000000000000000000001.5",
                                    "9007199254740993"};
  std::mt19937_64 random(28);
  for (int i = 0; i < 50000; ++i) {
    std::string text = random() % 4 == 0 ? "-" : "";
    const std::size_t integerDigits = random() % 12;
    const std::size_t fractionDigits = random() % 12;
    for (std::size_t d = 0; d < integerDigits; ++d) text += static_cast<char>('0' + random() % 10);
    if (integerDigits == 0 || random() % 3 != 0) {
      text += '.';
      for (std::size_t d = 0; d < fractionDigits + (integerDigits == 0 ? 1 : 0); ++d) {
        text += static_cast<char>('0' + random() % 10);
      }
    }
    texts.push_back(text);
  }
  return texts;
}

TEST(ParseDecimal, ReadsPlainTextsToTheNearestDouble) {
  for (const std::string& text : DecimalTexts()) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(SameDouble(ParseDecimal(text), LibraryValue(text)));
    // Texts with a point at either end are for the tolerant reading only.
    if (text.front() != '.' && text.back() != '.' && text.find("-.") == std::string::npos) {
      EXPECT_TRUE(SameDouble(ReadStrictNumber(text).value_or(-1.0), LibraryValue(text)));
    }
  }
}

TEST(ParseInteger, ReadsDigitsOfAnyLengthExactly) {
  std::mt19937 random(3);
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    const std::size_t length = 1 + random() % 12;
    for (std::size_t d = 0; d < length; ++d) text += static_cast<char>('0' + random() % 10);
    SCOPED_TRACE(text);
    std::int64_t wide = 0;
    std::from_chars(text.data(), text.data() + text.size(), wide);
    const bool fits = wide <= std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(ParseInteger(text),
              fits ? std::optional<std::int32_t>(static_cast<std::int32_t>(wide)) : std::nullopt);
  }
}

// "%W.Pf" of the exact value with an exact half rounded away from zero, from
// the value's full decimal expansion (which printf gives exactly, and which
// ends within 70 places for the magnitudes used here).
std::string ReferenceFixed(long double value, int width, int precision) {
  char exact[256];
  std::snprintf(exact, sizeof exact, "%.70Lf", std::fabs(value));
  std::string digits(exact);
  const std::size_t point = digits.find('.');
  std::string kept =
      digits.substr(0, point) + digits.substr(point + 1, static_cast<std::size_t>(precision));
  const bool up = digits[point + 1 + static_cast<std::size_t>(precision)] >= '5';
  if (up) {
    std::size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0) {
      kept.insert(kept.begin(), '1');
    } else {
      ++kept[i - 1];
    }
  }
  std::string text = kept.substr(0, kept.size() - static_cast<std::size_t>(precision));
  if (precision > 0) text += "." + kept.substr(kept.size() - static_cast<std::size_t>(precision));
  if (std::signbit(value)) text.insert(0, "-");
  if (text.size() < static_cast<std::size_t>(width)) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

TEST(AppendFixed, RoundsTheExactValueWithHalvesAwayFromZero) {
  std::vector<long double> values = {0.05L,       0.15L,  0.25L,          7.25L,   9.95L,
                                     99.95L,      0.45L,  2.5L,           1.0005L, 0.0L,
                                     123456.789L, 1e-20L, 0.049999999999L};
  std::mt19937_64 random(44);
  std::uniform_real_distribution<double> spread(-1e6, 1e6);
  for (int i = 0; i < 20000; ++i) {
    values.push_back(spread(random));                                   // a double
    values.push_back(static_cast<long double>(spread(random)) / 3.0L);  // all 64 bits
    values.push_back(static_cast<long double>(random() % 100000) / 1000.0L + 0.0005L);
  }
  // Exact halves at one and three decimals.
  for (int i = 0; i < 2000; ++i) {
    values.push_back(static_cast<long double>(random() % 100000) + 0.5L);
    values.push_back(static_cast<long double>(random() % 1000) / 8.0L);
  }
  const std::size_t positives = values.size();
  for (std::size_t i = 0; i < positives; ++i) values.push_back(-values[i]);
  for (const long double value : values) {
    for (const auto& [width, precision] : {std::pair{4, 1}, std::pair{5, 3}, std::pair{3, 0}}) {
      ASSERT_EQ(FixedText(value, width, precision, "."), ReferenceFixed(value, width, precision))
          << std::hexfloat << value;
    }
  }
}

}  // namespace
}  // namespace lorvane::kml
