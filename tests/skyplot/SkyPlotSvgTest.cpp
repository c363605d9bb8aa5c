// The sky plot as SVG, read back by an XML reader: well-formed for every
// list, each mark where the layout places it in the layout's shape and
// colours, each label on its mark, the same plot on the page and in the
// pop-up, and small.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "skyplot/SkyPlotLayout.h"
#include "skyplot/SkyPlotSvg.h"
#include "support/SvgPlot.h"

namespace lorvane::skyplot {
namespace {

// Places are written to a tenth of a unit; a polygon's centre is the mean
// of its corners, each rounded on its own.
constexpr double kPlaceTolerance = 0.051;

struct SvgCase {
  const char* what;
  std::vector<SkySatellite> satellites;
};

// A full sky of `count` satellites of every system, spread over the plot.
std::vector<SkySatellite> Crowd(int count) {
  const int numbers[] = {3, 40, 70, 130, 195, 310, 420, 1234};
  std::vector<SkySatellite> satellites;
  for (int i = 0; i < count; ++i) {
    satellites.push_back(
        {i % 3 != 0, numbers[i % 8] + i / 8, 5 + (i * 17) % 86, (i * 47) % 360, (i * 11) % 55});
  }
  return satellites;
}

std::vector<SvgCase> SvgCases() {
  return {
      {"no satellite", {}},
      {"one satellite", {{true, 5, 45, 120, 38}}},
      {"only one without a place", {{true, 5, 0, 0, 38}}},
      {"every system, used and not, no signal",
       {{true, 5, 45, 90, 45},     // GPS, circle
        {false, 40, 20, 10, 0},    // SBAS, diamond, no signal
        {true, 70, 30, 180, 25},   // GLONASS, square
        {false, 120, 15, 90, 0},   // SBAS, three digits
        {true, 195, 15, 270, 42},  // QZSS, hexagon
        {true, 305, 45, 270, 35},  // Galileo, triangle
        {false, 405, 60, 0, 15},   // BeiDou, triangle pointing down
        {true, 1234, 0, 180, 33},  // other, octagon, no label
        {false, 9, 0, 0, 30}}},    // no place: left out
      {"two at one place", {{false, 7, 45, 90, 30}, {true, 8, 45, 90, 30}}},
      {"forty satellites", Crowd(40)},
  };
}

TEST(AppendSkyPlotSvg, DrawsTheLayoutsMarksAndLabels) {
  for (const SvgCase& c : SvgCases()) {
    SCOPED_TRACE(c.what);
    std::string svg;
    AppendSkyPlotSvg(svg, c.satellites, SvgPlace::Popup);
    const support::SvgPlot plot = support::ReadSvgPlot(svg);
    ASSERT_EQ(plot.Problem, "") << svg;
    EXPECT_EQ(plot.Width, "100");
    EXPECT_EQ(plot.Height, "100");
    EXPECT_EQ(plot.ViewBox, "0 0 200 200");

    const std::vector<SkyPlotMark> marks = LayOutSkyPlot(c.satellites);
    ASSERT_EQ(plot.Marks.size(), marks.size());
    std::vector<const SkyPlotMark*> labelled;
    for (std::size_t i = 0; i < marks.size(); ++i) {
      const SkyPlotMark& mark = marks[i];
      const support::SvgMark& drawn = plot.Marks[i];
      SCOPED_TRACE("PRN " + std::to_string(mark.Prn));
      EXPECT_NEAR(drawn.X, mark.Centre.X, kPlaceTolerance);
      EXPECT_NEAR(drawn.Y, mark.Centre.Y, kPlaceTolerance);
      EXPECT_EQ(drawn.Corners, MarkOutline(mark.System).size());
      if (drawn.Corners == 0) {
        EXPECT_EQ(drawn.Radius, kMarkRadius);
      }
      EXPECT_EQ(drawn.Fill, HexColor(mark.Fill));
      EXPECT_EQ(drawn.Stroke, HexColor(mark.Outline));
      EXPECT_NEAR(drawn.StrokeWidth, OutlineWidth(mark.Used), 0.05);
      EXPECT_EQ(drawn.Title, "");
      if (mark.Labelled) labelled.push_back(&mark);
    }
    // Labels never cover each other: the plot may write them in any order.
    ASSERT_EQ(plot.Labels.size(), labelled.size());
    for (const SkyPlotMark* mark : labelled) {
      SCOPED_TRACE("label of PRN " + std::to_string(mark->Prn));
      const auto label =
          std::find_if(plot.Labels.begin(), plot.Labels.end(), [&](const support::SvgLabel& l) {
            return std::abs(l.X - mark->LabelCentre.X) < kPlaceTolerance &&
                   std::abs(l.Y - mark->LabelCentre.Y) < kPlaceTolerance;
          });
      ASSERT_NE(label, plot.Labels.end());
      EXPECT_EQ(label->Text, std::to_string(mark->Prn));
      EXPECT_EQ(label->FontSize, mark->LabelSize);
      EXPECT_EQ(label->Fill, HexColor(TextColorOn(mark->Fill)));
    }
    // The frame is always there; the no-data text only without a mark.
    ASSERT_GE(plot.Texts.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(plot.Texts.begin(), plot.Texts.begin() + 6),
              (std::vector<std::string>{"30\u00b0", "60\u00b0", "N", "E", "S", "W"}));
    const bool noData = plot.Texts.back() == kNoSatelliteData;
    EXPECT_EQ(noData, marks.empty());
  }
}

TEST(AppendSkyPlotSvg, ThePageShowsThePopupsPlotWithTitles) {
  for (const SvgCase& c : SvgCases()) {
    SCOPED_TRACE(c.what);
    std::string page;
    AppendSkyPlotSvg(page, c.satellites, SvgPlace::Page);
    std::string popup;
    AppendSkyPlotSvg(popup, c.satellites, SvgPlace::Popup);
    const support::SvgPlot onPage = support::ReadSvgPlot(page);
    const support::SvgPlot inPopup = support::ReadSvgPlot(popup);
    ASSERT_EQ(onPage.Problem, "");
    EXPECT_EQ(page.rfind("<svg class=\"sky\"", 0), 0u);
    EXPECT_EQ(onPage.Width, "") << "the page's style sizes it";
    EXPECT_EQ(onPage.ViewBox, inPopup.ViewBox);
    ASSERT_EQ(onPage.Marks.size(), inPopup.Marks.size());
    const auto marks = LayOutSkyPlot(c.satellites);
    for (std::size_t i = 0; i < marks.size(); ++i) {
      const support::SvgMark& a = onPage.Marks[i];
      const support::SvgMark& b = inPopup.Marks[i];
      EXPECT_EQ(std::tuple(a.X, a.Y, a.Corners, a.Fill, a.Stroke, a.StrokeWidth),
                std::tuple(b.X, b.Y, b.Corners, b.Fill, b.Stroke, b.StrokeWidth));
      EXPECT_EQ(a.Title, std::string(SystemName(marks[i].System)) + " " +
                             std::to_string(marks[i].Prn) +
                             (marks[i].Used ? ", used" : ", not used"));
    }
    EXPECT_EQ(onPage.Texts, inPopup.Texts);
  }
}

// Every pop-up of a long drive carries a plot: an ordinary sky of twelve
// satellites stays under 1.8 KB, some 650 bytes of it the frame that every
// plot repeats.
TEST(AppendSkyPlotSvg, IsSmall) {
  std::vector<SkySatellite> sky;
  for (int k = 0; k < 12; ++k) {
    sky.push_back({k % 3 != 0, k * 2 + 1, 10 + k * 7, k * 29, k % 4 == 0 ? 0 : 18 + k * 3});
  }
  std::string svg;
  AppendSkyPlotSvg(svg, sky, SvgPlace::Popup);
  EXPECT_LT(svg.size(), 1800u) << svg;
  EXPECT_EQ(svg.find_first_of("\n\t"), std::string::npos);
  EXPECT_EQ(svg.find("> <"), std::string::npos);
}

}  // namespace
}  // namespace lorvane::skyplot
