// The sky plot: where each satellite stands, how it looks, and the picture
// drawn from that.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <thread>

#include "skyplot/SatelliteList.h"
#include "skyplot/SkyPlotCanvas.h"
#include "skyplot/SkyPlotLayout.h"
#include "web/PngPicture.h"
#include "web/QueryText.h"
#include "web/SampleAddresses.h"

namespace lorvane::web {
namespace {

using namespace skyplot;

SkySatellite Satellite(bool used, int prn, int elevation, int azimuth, int snr) {
  return {used, prn, elevation, azimuth, snr};
}

TEST(SkyPoint, PutsNorthUpEastRightAndTheZenithInTheMiddle) {
  struct Case {
    const char* where;
    int elevation;
    int azimuth;
    double x;
    double y;
  };
  const double c = kPlotCentre;
  const double r = kHorizonRadius;
  const Case cases[] = {
      {"zenith", 90, 123, c, c},
      {"north horizon", 0, 0, c, c - r},
      {"east horizon", 0, 90, c + r, c},
      {"south horizon", 0, 180, c, c + r},
      {"west horizon", 0, 270, c - r, c},
      {"north-east at 30 degrees", 30, 45, c + r * 2 / 3 * std::sqrt(0.5),
       c - r * 2 / 3 * std::sqrt(0.5)},
      {"south at 60 degrees", 60, 180, c, c + r / 3},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.where);
    const Point point = SkyPoint(k.elevation, k.azimuth);
    EXPECT_NEAR(point.X, k.x, 1e-9);
    EXPECT_NEAR(point.Y, k.y, 1e-9);
  }
}

TEST(LayOutSkyPlot, FillsUsedSatellitesAndRingsTheOthersInTheirSignalColour) {
  const auto marks =
      LayOutSkyPlot({Satellite(true, 5, 45, 120, 45), Satellite(false, 12, 10, 300, 25)});
  ASSERT_EQ(marks.size(), 2u);
  // The unused one comes first, so the used one is drawn on top.
  EXPECT_EQ(marks[0].Prn, 12);
  EXPECT_FALSE(marks[0].Used);
  EXPECT_EQ(HexColor(marks[0].Fill), "#ffffff");
  EXPECT_EQ(HexColor(marks[0].Outline), HexColor(SignalColor(25)));
  EXPECT_EQ(marks[1].Prn, 5);
  EXPECT_EQ(HexColor(marks[1].Fill), HexColor(SignalColor(45)));
}

TEST(LayOutSkyPlot, LeavesOutSatellitesWithoutAPlaceInTheSky) {
  const auto marks = LayOutSkyPlot({Satellite(true, 1, -1, 10, 30), Satellite(true, 2, 91, 10, 30),
                                    Satellite(true, 3, 10, -1, 30), Satellite(true, 4, 10, 361, 30),
                                    Satellite(true, 5, 0, 360, 30), Satellite(true, 6, 90, 0, 30)});
  std::set<int> shown;
  for (const auto& mark : marks) shown.insert(mark.Prn);
  EXPECT_EQ(shown, (std::set<int>{5, 6}));
}

TEST(SignalColor, HasFiveBands) {
  struct Case {
    int snr;
    int band;
  };
  const Case cases[] = {{-3, 0}, {0, 0},  {1, 1},  {19, 1}, {20, 2},
                        {29, 2}, {30, 3}, {39, 3}, {40, 4}, {99, 4}};
  const int bandSnr[] = {0, 10, 25, 35, 45};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.snr);
    EXPECT_EQ(HexColor(SignalColor(c.snr)), HexColor(SignalColor(bandSnr[c.band])));
    EXPECT_EQ(SignalBandName(c.snr), SignalBandName(bandSnr[c.band]));
  }
  std::set<std::string> colours;
  for (const int snr : bandSnr) colours.insert(HexColor(SignalColor(snr)));
  EXPECT_EQ(colours.size(), 5u);
}

TEST(MarkOutline, TellsTheSystemsApart) {
  const SatelliteSystem systems[] = {SatelliteSystem::Gps,     SatelliteSystem::Sbas,
                                     SatelliteSystem::Glonass, SatelliteSystem::Qzss,
                                     SatelliteSystem::Galileo, SatelliteSystem::BeiDou,
                                     SatelliteSystem::Other};
  std::set<std::vector<std::pair<long, long>>> shapes;
  for (const auto system : systems) {
    std::vector<std::pair<long, long>> corners;
    for (const auto& corner : MarkOutline(system))
      corners.push_back({std::lround(corner.X * 100), std::lround(corner.Y * 100)});
    shapes.insert(corners);
  }
  EXPECT_EQ(shapes.size(), std::size(systems));
  EXPECT_TRUE(MarkOutline(SatelliteSystem::Gps).empty()) << "GPS is the circle";
}

TEST(LayOutSkyPlot, WritesLabelsWhereTheyFitWithoutCoveringEachOther) {
  // Two satellites at the same place: only one label, the used one's.
  auto marks = LayOutSkyPlot({Satellite(false, 7, 45, 90, 30), Satellite(true, 8, 45, 90, 30)});
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_FALSE(marks[0].Labelled);
  EXPECT_TRUE(marks[1].Labelled);
  // Far apart: both; a PRN of four digits does not fit a mark.
  marks = LayOutSkyPlot({Satellite(true, 7, 10, 0, 30), Satellite(true, 401, 10, 180, 30),
                         Satellite(true, 1234, 10, 90, 30)});
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_TRUE(marks[0].Labelled);
  EXPECT_TRUE(marks[1].Labelled);
  EXPECT_LT(marks[1].LabelSize, marks[0].LabelSize) << "three digits are set smaller";
  EXPECT_FALSE(marks[2].Labelled);
}

TEST(DrawSkyPlotPng, DrawsEachSatelliteInItsSignalColourWhereItStands) {
  const std::vector<SkySatellite> satellites{Satellite(true, 5, 0, 90, 45),
                                             Satellite(true, 70, 60, 180, 10),
                                             Satellite(false, 12, 30, 270, 25)};
  const auto picture = webtest::DecodePng(DrawSkyPlotPng(satellites));
  ASSERT_TRUE(picture.Decoded);
  EXPECT_EQ(picture.Width, 200);
  EXPECT_EQ(picture.Height, 200);
  const auto near = [](webtest::Pixel pixel, const Rgb& color) {
    return std::abs(pixel.Red - std::lround(color.Red * 255)) <= 2 &&
           std::abs(pixel.Green - std::lround(color.Green * 255)) <= 2 &&
           std::abs(pixel.Blue - std::lround(color.Blue * 255)) <= 2;
  };
  // Inside each filled mark, off its label, the fill shows.
  const auto inside = [&](int elevation, int azimuth, double dx, double dy) {
    const Point at = SkyPoint(elevation, azimuth);
    return picture.At(static_cast<int>(at.X + dx), static_cast<int>(at.Y + dy));
  };
  EXPECT_TRUE(near(inside(0, 90, 0, 6), SignalColor(45))) << "GPS 5 in the east, strong";
  EXPECT_TRUE(near(inside(60, 180, 0, 6), SignalColor(10))) << "GLONASS 70 to the south, weak";
  // The unused one is white inside, with a ring in its colour.
  EXPECT_TRUE(near(inside(30, 270, 0, 6), Rgb{1, 1, 1}));
  EXPECT_TRUE(near(inside(30, 270, 0, kMarkRadius), SignalColor(25)));
  // Nothing is drawn at the north-west horizon.
  EXPECT_TRUE(near(inside(5, 315, 0, 0), Rgb{1, 1, 1}));
}

TEST(DrawSkyPlotPng, AnEmptyListGivesTheNoDataPicture) {
  const std::string empty = DrawSkyPlotPng({});
  const auto picture = webtest::DecodePng(empty);
  ASSERT_TRUE(picture.Decoded);
  EXPECT_EQ(picture.Width, 200);
  EXPECT_EQ(picture.Height, 200);
  // A satellite only under the horizon draws nothing: the same picture.
  EXPECT_EQ(DrawSkyPlotPng({Satellite(true, 5, -10, 90, 40)}), empty);
  EXPECT_NE(DrawSkyPlotPng({Satellite(true, 5, 10, 90, 40)}), empty);
}

// Lists that reach every part of the drawing: no data, every system's
// shape, labels of one to four digits, marks on top of each other and on the
// horizon, the most satellites a list holds.
std::vector<std::vector<SkySatellite>> EdgeLists() {
  std::vector<std::vector<SkySatellite>> lists = {
      {},
      {Satellite(true, 5, -10, 90, 40)},
      {Satellite(true, 5, 0, 0, 45), Satellite(false, 40, 0, 90, 15),
       Satellite(true, 70, 30, 180, 25), Satellite(true, 195, 45, 270, 35),
       Satellite(false, 305, 60, 45, 0), Satellite(true, 410, 90, 0, 50),
       Satellite(true, 1234, 20, 300, 30), Satellite(false, 130, 10, 200, 99)},
      {Satellite(false, 7, 45, 90, 30), Satellite(true, 8, 45, 90, 30),
       Satellite(true, 9, 46, 91, 30)},
  };
  std::vector<SkySatellite> full;
  for (int i = 0; i < static_cast<int>(kMaxSatellites); ++i)
    full.push_back(Satellite(i % 3 != 0, i * 7 % 430 + 1, i * 13 % 91, i * 37 % 361, i % 55));
  lists.push_back(full);
  return lists;
}

std::vector<std::uint32_t> PixelsOf(const std::string& png) {
  std::vector<std::uint32_t> pixels = webtest::DecodePng(png).Pixels;
  for (auto& pixel : pixels) pixel &= 0xffffffu;
  return pixels;
}

// A canvas made for one picture alone: whatever a reused canvas kept from
// its earlier pictures shows against it.
std::vector<std::uint32_t> FreshCanvasPixels(const std::vector<SkySatellite>& satellites,
                                             int size) {
  SkyPlotCanvas canvas(size);
  return PixelsOf(canvas.DrawPng(satellites));
}

TEST(DrawSkyPlotPng, DrawsThePixelsOfAFreshCanvas) {
  auto lists = EdgeLists();
  // Every picture of the sample document, one after another on one canvas.
  std::set<std::string> seen;
  for (const auto& address : webtest::SampleDocumentSiteAddresses()) {
    const std::size_t mark = address.find('?');
    if (address.substr(0, mark) != "/lorvane/satviewimage.php4") continue;
    const auto satellites = ReadSatelliteList(Query::Read(address.substr(mark + 1)).ValueOr("Sat"));
    if (seen.insert(SatelliteListText(satellites)).second) lists.push_back(satellites);
  }
  ASSERT_GT(lists.size(), 100u);
  for (const auto& satellites : lists) {
    SCOPED_TRACE(SatelliteListText(satellites));
    ASSERT_EQ(PixelsOf(DrawSkyPlotPng(satellites)), FreshCanvasPixels(satellites, kPictureSize));
  }
}

TEST(SkyPlotCanvas, DrawsOtherSizesAsAFreshCanvasDoes) {
  for (const int size : {100, 333}) {
    SCOPED_TRACE(size);
    SkyPlotCanvas canvas(size);
    for (const auto& satellites : EdgeLists()) {
      SCOPED_TRACE(SatelliteListText(satellites));
      const std::string png = canvas.DrawPng(satellites);
      EXPECT_EQ(webtest::DecodePng(png).Width, size);
      EXPECT_EQ(PixelsOf(png), FreshCanvasPixels(satellites, size));
    }
  }
}

TEST(DrawSkyPlotPng, ThreadsThatDrawAtOnceDrawTheSameBytes) {
  const auto lists = EdgeLists();
  std::vector<std::string> alone;
  for (const auto& satellites : lists) alone.push_back(DrawSkyPlotPng(satellites));
  std::vector<std::vector<std::string>> drawn(4);
  std::vector<std::thread> threads;
  for (auto& pictures : drawn) {
    threads.emplace_back([&lists, &pictures] {
      for (int round = 0; round < 20; ++round) {
        for (const auto& satellites : lists) pictures.push_back(DrawSkyPlotPng(satellites));
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (const auto& pictures : drawn) {
    ASSERT_EQ(pictures.size(), 20 * lists.size());
    for (std::size_t i = 0; i < pictures.size(); ++i)
      EXPECT_EQ(pictures[i], alone[i % lists.size()]);
  }
}

}  // namespace
}  // namespace lorvane::web
