#include "nmea/PopupSkyPlot.h"

#include <vector>

#include "skyplot/SatelliteList.h"
#include "skyplot/SkyPlotSvg.h"
#include "skyplot/WholeNumber.h"

namespace lorvane::nmea {
namespace {

// Small print, so that the table is no wider than the pop-up needs; the
// cells' end tags are left to the HTML parser, as HTML allows, since every
// pop-up of a long drive carries a table.
constexpr std::string_view kTableHead =
    "<TABLE style='font-size:smaller'><TR><TH>PRN<TH>System<TH>Elevation<TH>Azimuth<TH>SNR"
    "<TH>Used";
constexpr std::string_view kTableEnd = "</TABLE>";
// Where the receiver gave the satellite no place, as on the site's page.
constexpr std::string_view kNoPlace = "&#8211;";

void AppendDegreesCell(std::string& out, int degrees, bool placed) {
  out += "<TD>";
  if (!placed) {
    out += kNoPlace;
    return;
  }
  skyplot::AppendWholeNumber(out, degrees);
  out += "\u00b0";
}

void AppendTable(std::string& out, const std::vector<skyplot::SkySatellite>& satellites) {
  out += kTableHead;
  for (const skyplot::SkySatellite& satellite : skyplot::InTableOrder(satellites)) {
    const bool placed = skyplot::HasPlaceInTheSky(satellite);
    out += "<TR><TD>";
    skyplot::AppendWholeNumber(out, satellite.Prn);
    out += "<TD>";
    out += skyplot::SystemName(skyplot::SystemOfPrn(satellite.Prn));
    AppendDegreesCell(out, satellite.Elevation, placed);
    AppendDegreesCell(out, satellite.Azimuth, placed);
    out += "<TD>";
    skyplot::AppendWholeNumber(out, satellite.Snr);
    out += satellite.Used ? "<TD>yes" : "<TD>no";
  }
  out += kTableEnd;
}

}  // namespace

PopupSkyPlot::Texts PopupSkyPlot::For(std::string_view satelliteList) {
  if (!known_ || satelliteList != list_) {
    list_.assign(satelliteList);
    const std::vector<skyplot::SkySatellite> satellites = skyplot::ReadSatelliteList(list_);
    svg_.clear();
    skyplot::AppendSkyPlotSvg(svg_, satellites, skyplot::SvgPlace::Popup);
    table_.clear();
    AppendTable(table_, satellites);
    known_ = true;
  }
  return {svg_, table_};
}

}  // namespace lorvane::nmea
