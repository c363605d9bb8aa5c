#include "web/SatelliteViewPage.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "skyplot/SatelliteList.h"
#include "skyplot/SkyPlotLayout.h"
#include "skyplot/SkyPlotSvg.h"
#include "web/MarkupText.h"
#include "web/NumberText.h"
#include "web/PageStyle.h"

namespace lorvane::web {

// The sky plot's layout, colours and list are the skyplot library's.
using namespace skyplot;
namespace {

constexpr std::string_view kDash = "&#8211;";

constexpr std::string_view kLegend =
    "<p class=\"legend\">North is up; the rings stand for 0, 30 and 60 degrees of elevation. "
    "Filled marks are the satellites used in the fix, hollow ones were in view. The colour "
    "tells the signal-to-noise ratio: grey none, red below 20, orange 20 to 29, yellow 30 to "
    "39, green 40 dB-Hz and more. The shape tells the system: GPS a circle, SBAS a diamond, "
    "GLONASS a square, Galileo a triangle, BeiDou a triangle pointing down, QZSS a hexagon. "
    "Satellites whose place the receiver did not know are listed below but not drawn.</p>";

// The pop-up's "height" adds the geoid separation to the altitude; the page
// shows the two texts the document passed, under their own names, and says
// how they make the pop-up's number rather than working it out again.
constexpr std::string_view kHeightNote =
    "<p class=\"legend\">Altitude (above mean sea level) and geoid separation are the "
    "receiver's own figures in metres; the height in the document's pop-up is the two added "
    "up.</p>";

// Blanks at either end go: the speed comes formatted to a width.
std::string_view Trimmed(std::string_view text) noexcept {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A value as the document wrote it, escaped, with `unit` after it; a dash
// for a missing one.
void AppendValue(std::string& out, std::string_view value, std::string_view unit = {}) {
  value = Trimmed(value);
  if (value.empty()) {
    out += kDash;
    return;
  }
  AppendMarkupEscaped(out, value);
  out += unit;
}

void AppendFactRow(std::string& out, std::string_view name, std::string_view value,
                   std::string_view unit = {}) {
  out += "<tr><th>";
  out += name;
  out += "</th><td>";
  AppendValue(out, value, unit);
  out += "</td></tr>";
}

// Seven decimals are a centimetre: the fifteen digits that documents write
// say nothing more to a reader.
constexpr int kPositionDecimals = 7;

// A coordinate as a number of at most seven decimals; one that is no number
// as the document wrote it.
void AppendCoordinate(std::string& out, std::string_view text, const std::optional<double>& value) {
  if (value) {
    AppendRoundedDecimal(out, *value, kPositionDecimals);
  } else {
    AppendValue(out, text);
  }
}

// The position, linked to the map when both numbers read as coordinates.
// The link is built from the numbers read, never from the query's own text.
void AppendPositionRow(std::string& out, const Query& query, std::string_view mapSiteUrl) {
  const std::string_view longitudeText = query.ValueOr("X");
  const std::string_view latitudeText = query.ValueOr("Y");
  out += "<tr><th>Position</th><td>";
  if (longitudeText.empty() && latitudeText.empty()) {
    out += kDash;
    out += "</td></tr>";
    return;
  }
  const auto longitude = ReadDecimal(longitudeText);
  const auto latitude = ReadDecimal(latitudeText);
  const bool onMap = longitude && latitude && *longitude >= -180 && *longitude <= 180 &&
                     *latitude >= -90 && *latitude <= 90;
  if (onMap) {
    out += "<a href=\"";
    AppendMarkupEscaped(out, mapSiteUrl);
    out += "?mlat=";
    AppendShortestDecimal(out, *latitude);
    out += "&amp;mlon=";
    AppendShortestDecimal(out, *longitude);
    out += "#map=17/";
    AppendShortestDecimal(out, *latitude);
    out += '/';
    AppendShortestDecimal(out, *longitude);
    out += "\">";
  }
  out += "latitude ";
  AppendCoordinate(out, latitudeText, latitude);
  out += ", longitude ";
  AppendCoordinate(out, longitudeText, longitude);
  if (onMap) out += "</a>";
  out += "</td></tr>";
}

void AppendNumberCell(std::string& out, int value, std::string_view unit = {}) {
  out += "<td class=\"number\">";
  out += std::to_string(value);
  out += unit;
  out += "</td>";
}

// Elevation and azimuth, or a dash for each where the receiver sent no place
// (the plot leaves such a satellite out).
void AppendPlaceCells(std::string& out, const SkySatellite& satellite) {
  if (HasPlaceInTheSky(satellite)) {
    AppendNumberCell(out, satellite.Elevation, "&#176;");
    AppendNumberCell(out, satellite.Azimuth, "&#176;");
    return;
  }
  for (int cell = 0; cell < 2; ++cell) {
    out += "<td class=\"number\">";
    out += kDash;
    out += "</td>";
  }
}

// The ratio as a number and a bar that is full at 60 dB-Hz.
void AppendSignalCell(std::string& out, int snr) {
  out += "<td class=\"number\">";
  out += std::to_string(snr);
  out +=
      " <svg width=\"48\" height=\"10\" aria-hidden=\"true\"><rect width=\"48\" height=\"10\" "
      "fill=\"#e4e4e4\"/><rect width=\"";
  out += std::to_string(std::clamp(snr, 0, 60) * 4 / 5);
  out += "\" height=\"10\" fill=\"";
  out += HexColor(SignalColor(snr));
  out += "\"/></svg></td>";
}

void AppendSatelliteTable(std::string& out, const std::vector<SkySatellite>& satellites) {
  if (satellites.empty()) {
    out += "<p class=\"no-data\">";
    out += kNoSatelliteData;
    out += "</p>";
    return;
  }
  out +=
      "<h2>Satellites</h2><div class=\"scroll\"><table class=\"satellites\"><thead><tr>"
      "<th>PRN</th><th>System</th><th>Used</th><th>Elevation</th><th>Azimuth</th>"
      "<th>SNR</th></tr></thead><tbody>";
  for (const auto& satellite : InTableOrder(satellites)) {
    out += "<tr class=\"satellite\">";
    AppendNumberCell(out, satellite.Prn);
    out += "<td>";
    out += SystemName(SystemOfPrn(satellite.Prn));
    out += satellite.Used ? "</td><td>yes</td>" : "</td><td>no</td>";
    AppendPlaceCells(out, satellite);
    AppendSignalCell(out, satellite.Snr);
    out += "</tr>";
  }
  out += "</tbody></table></div>";
}

}  // namespace

Answer SatelliteViewPage(const Query& query, std::string_view openStreetMapSiteUrl) {
  const auto satellites = ReadSatelliteList(query.ValueOr("Sat"));
  const std::string_view time = Trimmed(query.ValueOr("time"));
  // Documents with time stamps give the day too; anything else is no date.
  std::string_view date = query.ValueOr("date");
  if (!IsCalendarDate(date)) date = {};
  std::string moment(date);
  if (!time.empty()) moment += (date.empty() ? "" : " ") + std::string(time) + " UTC";
  const std::string title = moment.empty() ? "Satellites" : "Satellites at " + moment;

  std::string page;
  AppendPageHead(page, title, {});
  page += "<h1>";
  AppendMarkupEscaped(page, title);
  page += "</h1>";
  AppendSkyPlotSvg(page, satellites, SvgPlace::Page);
  page += kLegend;
  page += "<table class=\"fix\">";
  if (!date.empty()) AppendFactRow(page, "Date", date);
  AppendFactRow(page, "Time", time, " UTC");
  AppendFactRow(page, "Speed", query.ValueOr("velocity"), " km/h");
  AppendFactRow(page, "HDOP", query.ValueOr("HDOP"));
  AppendFactRow(page, "Altitude", query.ValueOr("Height"), " m");
  AppendFactRow(page, "Geoid separation", query.ValueOr("GeoideHeight"), " m");
  AppendPositionRow(page, query, openStreetMapSiteUrl);
  page += "</table>";
  page += kHeightNote;
  AppendSatelliteTable(page, satellites);
  page += "<footer><a href=\"./\">Lorvane</a>";
  if (const std::string_view version = Trimmed(query.ValueOr("AppVer")); !version.empty()) {
    page += " &#183; document written by Lorvane ";
    AppendMarkupEscaped(page, version);
  }
  page += "</footer>";
  AppendPageTail(page);
  return KeptAnswer(kHtmlType, std::move(page), kKeepLong);
}

}  // namespace lorvane::web
