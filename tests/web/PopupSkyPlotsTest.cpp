// The sky plots that a self-contained document's pop-ups draw are the
// site's: for the lists of the sample's pop-ups, the SVG's marks stand where
// the layout places them, in the layout's colours, and the site's picture of
// the same list shows each mark's fill where the SVG puts it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "skyplot/SatelliteList.h"
#include "skyplot/SkyPlotLayout.h"
#include "support/PngPixels.h"
#include "support/SvgPlot.h"
#include "support/TempFolder.h"
#include "web/SampleAddresses.h"
#include "web/Site.h"

namespace lorvane::web {
namespace {

using namespace skyplot;

bool NearColor(const support::PixelColor& pixel, const std::string& hex) {
  const auto channel = [&](int at) { return std::stoi(hex.substr(at, 2), nullptr, 16); };
  return std::abs(pixel.Red - channel(1)) <= 12 && std::abs(pixel.Green - channel(3)) <= 12 &&
         std::abs(pixel.Blue - channel(5)) <= 12;
}

// A point inside `mark` that neither its label nor any other mark covers,
// when there is one: beside the centre on the side away from the label.
std::optional<Point> OpenInside(const support::SvgPlot& plot, std::size_t index) {
  const support::SvgMark& mark = plot.Marks[index];
  double labelShift = 0;
  for (const support::SvgLabel& label : plot.Labels) {
    if (std::abs(label.X - mark.X) < 0.1 && std::abs(label.Y - mark.Y) < 4) {
      labelShift = label.Y - mark.Y;
    }
  }
  const double step = labelShift > 0 ? -4.5 : labelShift < 0 ? 4.5 : -5.5;
  const Point inside{mark.X + 0.5, mark.Y + step};
  for (std::size_t other = 0; other < plot.Marks.size(); ++other) {
    if (other == index) continue;
    if (std::hypot(plot.Marks[other].X - inside.X, plot.Marks[other].Y - inside.Y) <
        MarkReach() + 1) {
      return std::nullopt;
    }
  }
  return inside;
}

TEST(PopupSkyPlots, AreTheSitesPicturesOfTheSameLists) {
  const std::string document = webtest::SampleSelfContainedDocument();
  support::ScopedTempFolder folder;

  SiteSettings settings;
  settings.FilesFolder = folder.Path();
  settings.Version = "1.5.0.7";
  Site site(settings);
  std::set<std::string> compared;
  int marksLookedAt = 0;
  // Each pop-up's link carries the list; its plot follows it.
  for (std::size_t at = document.find("&Sat="); at != std::string::npos && compared.size() < 40;
       at = document.find("&Sat=", at + 1)) {
    const std::string list = document.substr(at + 5, document.find('&', at + 5) - at - 5);
    if (!compared.insert(list).second) continue;
    SCOPED_TRACE(list);
    const std::size_t svgStart = document.find("<svg", at);
    const std::string svg =
        document.substr(svgStart, document.find("</svg>", svgStart) + 6 - svgStart);
    const support::SvgPlot plot = support::ReadSvgPlot(svg);
    ASSERT_EQ(plot.Problem, "");

    const auto marks = LayOutSkyPlot(ReadSatelliteList(list));
    ASSERT_EQ(plot.Marks.size(), marks.size());
    for (std::size_t i = 0; i < marks.size(); ++i) {
      EXPECT_NEAR(plot.Marks[i].X, marks[i].Centre.X, 0.051);
      EXPECT_NEAR(plot.Marks[i].Y, marks[i].Centre.Y, 0.051);
      EXPECT_EQ(plot.Marks[i].Fill, HexColor(marks[i].Fill));
      EXPECT_EQ(plot.Marks[i].Stroke, HexColor(marks[i].Outline));
    }

    const Answer answer = site.Respond("/lorvane/satviewimage.php4?Sat=" + list);
    const auto picture = support::ReadPngPixels(answer.Body);
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->Width, 200);
    for (std::size_t i = 0; i < plot.Marks.size(); ++i) {
      const auto inside = OpenInside(plot, i);
      if (!inside) continue;
      ++marksLookedAt;
      const auto pixel = picture->At(static_cast<int>(std::floor(inside->X)),
                                     static_cast<int>(std::floor(inside->Y)));
      EXPECT_TRUE(NearColor(pixel, plot.Marks[i].Fill))
          << "mark " << i << " at " << plot.Marks[i].X << ", " << plot.Marks[i].Y;
    }
  }
  EXPECT_EQ(compared.size(), 40u);
  EXPECT_GT(marksLookedAt, 100);
}

}  // namespace
}  // namespace lorvane::web
