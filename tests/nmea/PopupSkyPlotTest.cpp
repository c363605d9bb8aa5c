// The pop-up's plot and table are those of the list asked for, whether the
// list just came before (kept) or not.
#include <gtest/gtest.h>

#include <string>

#include "nmea/PopupSkyPlot.h"
#include "skyplot/SatelliteList.h"
#include "skyplot/SkyPlotSvg.h"

namespace lorvane::nmea {
namespace {

std::string FreshSvg(const std::string& list) {
  std::string svg;
  skyplot::AppendSkyPlotSvg(svg, skyplot::ReadSatelliteList(list), skyplot::SvgPlace::Popup);
  return svg;
}

TEST(PopupSkyPlot, GivesTheTextsOfTheListAskedFor) {
  const std::string lists[] = {
      "1,5,45,120,38,", "1,5,45,120,38,", "0,5,45,120,38,", "1,5,45,120,38,", "", "0,9,0,0,0,"};
  PopupSkyPlot popup;
  for (const std::string& list : lists) {
    SCOPED_TRACE(list);
    const PopupSkyPlot::Texts texts = popup.For(list);
    EXPECT_EQ(texts.Svg, FreshSvg(list));
    const std::size_t rows = list.empty() ? 0 : 1;
    std::size_t found = 0;
    for (auto at = texts.Table.find("<TR><TD>"); at != std::string::npos;
         at = texts.Table.find("<TR><TD>", at + 1)) {
      ++found;
    }
    EXPECT_EQ(found, rows);
    if (rows > 0) {
      EXPECT_NE(texts.Table.find(list.rfind("1,", 0) == 0 ? "<TD>yes" : "<TD>no"),
                std::string::npos)
          << texts.Table;
    }
  }
}

}  // namespace
}  // namespace lorvane::nmea
