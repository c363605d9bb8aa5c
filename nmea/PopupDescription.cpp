#include "nmea/PopupDescription.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "lorvane/WebAddresses.h"
#include "nmea/KmlEscaping.h"
#include "nmea/NumberFormat.h"
#include "nmea/PositionPlacemark.h"

namespace lorvane::nmea {
namespace {

// The miles of the "mph" label are statute miles. (The knots-to-km/h factor
// 1.85 is not undone here: dividing by it again showed knots as "mph".)
constexpr double kKmPerMile = 1.609344;
constexpr double kFeetPerMetre = 3.28083;

// The version and format that the satellite-view page expects in its query.
constexpr std::string_view kSatelliteViewFormat = "2";

void AppendInteger(std::string& out, std::int32_t value) {
  char digits[16];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
  out.append(digits, end);
}

void AppendOneDecimal(std::string& out, double value, std::string_view decimalSeparator) {
  AppendFixed(out, value, 4, 1, decimalSeparator);
}

std::size_t ListedSatellites(const PositionRecord& record) noexcept {
  if (record.SatelliteCount <= 0) return 0;
  return std::min(static_cast<std::size_t>(record.SatelliteCount), record.SatelliteTable.size());
}

// The link to the satellite-view page, with its sky-plot image as the anchor.
// The velocity and the satellite list are the program's own numbers; every
// text from the log is percent-encoded.
void AppendSatelliteViewCell(std::string& out, const ConversionRun& run, double speedKmh) {
  const PositionRecord& record = run.Record;
  if (!run.Options.IconInfo_PositionOfSatellites || ListedSatellites(record) == 0) {
    out += "<TD></TD>";
    return;
  }
  // Reused from position to position: the list is wanted twice per cell.
  thread_local std::string satelliteList;
  satelliteList.clear();
  AppendSatelliteList(satelliteList, record);

  out += "<TD><A HREF='";
  out += kWebBaseUrl;
  out += "satview.php4?AppVer=";
  out += kProgramVersion;
  out += "&Ver=";
  out += kSatelliteViewFormat;
  out += "&Sat=";
  out += satelliteList;
  out += "&X=";
  AppendPercentEncoded(out, record.Longitude);
  out += "&Y=";
  AppendPercentEncoded(out, record.Latitude);
  out += "&time=";
  AppendPercentEncoded(out, record.Time);
  // Always km/h, whatever unit the table shows.
  out += "&velocity=";
  AppendOneDecimal(out, speedKmh, run.DecimalSeparator);
  out += "&HDOP=";
  AppendPercentEncoded(out, record.Hdop);
  out += "&Height=";
  AppendPercentEncoded(out, record.Altitude);
  out += "&GeoideHeight=";
  AppendPercentEncoded(out, record.GeoidSeparation);
  out += "'><IMG SRC='";
  out += kWebBaseUrl;
  out += "satviewimage.php4?Sat=";
  out += satelliteList;
  out += "' width=100 height=100><BR>more details</A></TD>";
}

// Every text from the log is escaped on its way in, so only the configured
// web address could bring a "]]>"; the rare case is split after the fact
// rather than paying for a second buffer on every position.
void KeepCdataOpen(std::string& out, std::size_t contentStart) {
  if (out.find("]]>", contentStart) == std::string::npos) return;
  const std::string content = out.substr(contentStart);
  out.resize(contentStart);
  AppendCdataSafe(out, content);
}

}  // namespace

std::string_view SpeedUnitLabel(const options::ConversionOptions& options) noexcept {
  return options.VelocityUnit_kmh ? "km/h" : "mph";
}

double DisplaySpeed(const options::ConversionOptions& options, double speedKmh) noexcept {
  return options.VelocityUnit_kmh ? speedKmh : speedKmh / kKmPerMile;
}

std::string_view HeightUnitLabel(const options::ConversionOptions& options) noexcept {
  return options.VelocityUnit_kmh ? "m" : "feet";
}

double DisplayHeight(const options::ConversionOptions& options, double altitude,
                     double separation) noexcept {
  const double metres = altitude + separation;
  return options.VelocityUnit_kmh ? metres : metres * kFeetPerMetre;
}

std::string_view GeoidNote(double separation) noexcept {
  return separation == 0.0 ? " (no geoid correction)" : "";
}

void AppendSatelliteList(std::string& out, const PositionRecord& record) {
  const std::size_t count = ListedSatellites(record);
  for (std::size_t i = 0; i < count; ++i) {
    const SatelliteEntry& satellite = record.SatelliteTable[i];
    const bool used = satellite.Prn >= 0 && satellite.Prn <= 255 &&
                      record.UsedPrnSet.test(static_cast<std::size_t>(satellite.Prn));
    out += used ? "1," : "0,";
    for (const std::int32_t value :
         {satellite.Prn, satellite.Elevation, satellite.Azimuth, satellite.Snr}) {
      AppendInteger(out, value);
      out += ',';
    }
  }
}

void AppendPopupDescription(std::string& out, const ConversionRun& run, const PopupValues& values) {
  const options::ConversionOptions& options = run.Options;
  const PositionRecord& record = run.Record;

  out += "<description><![CDATA[";
  const std::size_t contentStart = out.size();
  out += "<TABLE><TR><TD width=200>";
  if (options.IconInfo_Time) {
    AppendHtmlEscaped(out, record.Time);
    out += " UTC time<BR>";
  }
  if (options.IconInfo_Speed) {
    out += "speed: ";
    AppendOneDecimal(out, DisplaySpeed(options, values.SpeedKmh), run.DecimalSeparator);
    out += ' ';
    out += SpeedUnitLabel(options);
    out += "<BR>";
  }
  if (options.IconInfo_Height) {
    out += "height: ";
    AppendOneDecimal(out, DisplayHeight(options, values.AltitudeValue, values.SeparationValue),
                     run.DecimalSeparator);
    out += ' ';
    out += HeightUnitLabel(options);
    out += GeoidNote(values.SeparationValue);
    out += "<BR>";
  }
  if (options.IconInfo_NumberOfSatellites) {
    out += "number of satellites: ";
    AppendInteger(out, record.SatellitesUsed);
    out += " of ";
    AppendInteger(out, record.SatelliteCount);
    out += "<BR>";
  }
  if (options.IconInfo_HDOP) {
    out += "HDOP: ";
    AppendHtmlEscaped(out, record.Hdop);
    out += "<P>";
  }
  if (options.IconInfo_AvailableRecordSets) {
    out += "set by ";
    AppendHtmlEscaped(out, record.RecordSets);
  }
  out += "</TD>";
  AppendSatelliteViewCell(out, run, values.SpeedKmh);
  out += "</TR></TABLE>";
  KeepCdataOpen(out, contentStart);
  out += "]]></description>";
}

}  // namespace lorvane::nmea
