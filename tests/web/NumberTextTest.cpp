// The numbers and dates that the satellite-view page shows from its query.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "web/NumberText.h"

namespace lorvane::web {
namespace {

struct RoundedCase {
  double value;
  std::string_view text;
};

constexpr RoundedCase kRoundedCases[] = {
    {48.1369533333333, "48.1369533"},
    {11.5166666666667, "11.5166667"},
    {-70.5, "-70.5"},
    {48.1173, "48.1173"},
    {0, "0"},
    {-0.00000001, "0"},
    {12, "12"},
    {-33.99999999, "-34"},
    {179.99999996, "180"},
};

TEST(AppendRoundedDecimal, RoundsToSevenDecimalsAndDropsTheZerosAfter) {
  for (const auto& c : kRoundedCases) {
    SCOPED_TRACE(c.text);
    std::string out = "x";
    AppendRoundedDecimal(out, c.value, 7);
    EXPECT_EQ(out, "x" + std::string(c.text));
  }
}

struct DateCase {
  std::string_view text;
  bool date;
};

constexpr DateCase kDateCases[] = {
    {"2026-12-14", true},  {"1994-03-23", true},  {"2000-02-29", true},   {"2026-02-29", false},
    {"2026-13-01", false}, {"2026-00-10", false}, {"2026-04-31", false},  {"2026-12-1", false},
    {"26-12-14", false},   {"2026/12/14", false}, {"2026-12-14T", false}, {"", false},
    {"2026-1a-14", false}, {"<b>-12-14", false},
};

TEST(IsCalendarDate, TakesOnlyADayThatExists) {
  for (const auto& c : kDateCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsCalendarDate(c.text), c.date);
  }
}

}  // namespace
}  // namespace lorvane::web
