// The window's design as data: places, scaling, the start log, the folder
// that is shown.
#include <gtest/gtest.h>

#include "app/ConversionCommand.h"
#include "app/FormDesign.h"
#include "app/StartFiles.h"
#include "support/TempFolder.h"

namespace lorvane::app {
namespace {

TEST(PlaceControl, FollowsTheAnchoredEdges) {
  struct Case {
    const ControlPlace* control;
    double scale;
    int width;
    int height;
    Rect expected;
  };
  // At 1.0 the field's right end is 38 short of the window edge at both widths (56+685=741,
  // 779-741=38); at 1.5 it is 57 short (84+998=1082, 1139-1082=57), which is 38×1.5, so the
  // margins scale with the text too.
  const Case cases[] = {
      {&kGPSLogfileEdit, 1.0, 759, 383, {56, 328, 665, 22}},
      {&kGPSLogfileEdit, 1.0, 779, 393, {56, 328, 685, 22}},    // stretches
      {&kSelectFileButton, 1.0, 779, 393, {748, 328, 27, 25}},  // moves
      {&kInfoMemo, 1.0, 779, 393, {8, 224, 745, 97}},           // stays
      {&kGPSLogfileEdit, 1.5, 1139, 575, {84, 492, 998, 33}},   // scaled
      {&kSelectFileButton, 1.5, 1139, 575, {1092, 492, 41, 38}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control->Name) + " in " + std::to_string(c.width));
    EXPECT_EQ(PlaceControl(*c.control, c.scale, c.width, c.height), c.expected);
  }
}

TEST(TextScale, GrowsInQuartersWithTheTextAndNeverShrinks) {
  // The cases fit line height over 13 rounded to the nearest quarter: 16/13≈1.23 gives 1.25,
  // 20/13≈1.54 gives 1.5, and 14 or anything below 13, 0 included, stays at 1.0.
  const std::pair<int, double> cases[] = {{13, 1.0},  {12, 1.0}, {14, 1.0}, {8, 1.0},
                                          {16, 1.25}, {20, 1.5}, {26, 2.0}, {0, 1.0}};
  for (const auto& [lineHeight, scale] : cases) {
    EXPECT_EQ(TextScale(lineHeight), scale) << lineHeight;
  }
}

TEST(StartLogFile, TakesExactlyOneExistingFile) {
  support::ScopedTempFolder folder;
  const std::string log = folder.WriteFile("drive.nmea", "x");
  // Only a list of exactly one entry naming an existing regular file yields it; the same file
  // twice, a folder, a missing path or an empty string yield nothing.
  const std::pair<std::vector<std::string>, std::optional<std::string>> cases[] = {
      {{}, std::nullopt},
      {{log}, log},
      {{log, log}, std::nullopt},
      {{folder.Path()}, std::nullopt},
      {{folder.Path() + "missing"}, std::nullopt},
      {{""}, std::nullopt},
  };
  for (const auto& [parameters, expected] : cases) {
    SCOPED_TRACE(testing::PrintToString(parameters));
    EXPECT_EQ(StartLogFile(parameters), expected);
  }
}

}  // namespace
}  // namespace lorvane::app
