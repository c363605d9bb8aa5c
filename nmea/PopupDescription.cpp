#include "nmea/PopupDescription.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

#include "kml/KmlEscaping.h"
#include "kml/NumberWriting.h"
#include "lorvane/WebAddresses.h"
#include "nmea/PositionPlacemark.h"

namespace lorvane::nmea {
namespace {

// The miles of the "mph" label are statute miles.
constexpr double kKmPerMile = 1.609344;
constexpr double kFeetPerMetre = 3.28083;

// The version and format that the satellite-view page expects in its query.
constexpr std::string_view kSatelliteViewFormat = "2";

// The title of a self-contained document's link to the satellite-view page.
constexpr std::string_view kSiteNeededTitle =
    "The details open on the Lorvane web site, which must be running.";

// The texts of 0 to 999, each as its length and up to three digits:
// satellite numbers are all of them, and copying four bytes beats dividing.
struct SmallNumberTexts {
  char entries[1000][4];

  constexpr SmallNumberTexts() : entries{} {
    for (int value = 0; value < 1000; ++value) {
      char* entry = entries[value];
      const int length = value >= 100 ? 3 : value >= 10 ? 2 : 1;
      entry[0] = static_cast<char>(length);
      int rest = value;
      for (int i = length; i >= 1; --i) {
        entry[i] = static_cast<char>('0' + rest % 10);
        rest /= 10;
      }
    }
  }
};

constexpr SmallNumberTexts kSmallNumberTexts;

// Writes `value` at `next`, which has room for 11 characters.
inline char* PutInteger(char* next, char* end, std::int32_t value) noexcept {
  if (value >= 0 && value < 1000) {
    const char* entry = kSmallNumberTexts.entries[value];
    std::memcpy(next, entry + 1, 3);
    return next + entry[0];
  }
  return std::to_chars(next, end, value).ptr;
}

void AppendOneDecimal(std::string& out, double value, std::string_view decimalSeparator) {
  kml::AppendFixed(out, value, 4, 1, decimalSeparator);
}

std::size_t ListedSatellites(const PositionRecord& record) noexcept {
  if (record.SatelliteCount <= 0) return 0;
  return std::min({static_cast<std::size_t>(record.SatelliteCount), record.SatelliteTable.size(),
                   kAllSystemsSatelliteTableSize});
}

// The link to the satellite-view page, with its sky-plot image as the anchor;
// a self-contained document draws the plot itself, and lists the satellites
// below the link. The velocity and the satellite list are the program's own
// numbers; every text from the log is percent-encoded.
void AppendSatelliteViewCell(std::string& out, PositionOutput& output, const PositionRecord& record,
                             double speedKmh) {
  if (!output.Options.IconInfo_PositionOfSatellites || ListedSatellites(record) == 0) {
    out += "<TD></TD>";
    return;
  }
  // Reused from position to position: the list is wanted twice per cell.
  std::string& satelliteList = output.SatelliteList;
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
  kml::AppendPercentEncoded(out, record.Longitude);
  out += "&Y=";
  kml::AppendPercentEncoded(out, record.Latitude);
  out += "&time=";
  kml::AppendPercentEncoded(out, record.Time);
  // The page shows the day too, where the document has time stamps.
  if (output.Options.TimeStamps && record.Date.Known()) {
    out += "&date=";
    AppendDate(out, record.Date);
  }
  // Always km/h, whatever unit the table shows.
  out += "&velocity=";
  AppendOneDecimal(out, speedKmh, output.DecimalSeparator);
  out += "&HDOP=";
  kml::AppendPercentEncoded(out, record.Hdop);
  out += "&Height=";
  kml::AppendPercentEncoded(out, record.Altitude);
  out += "&GeoideHeight=";
  kml::AppendPercentEncoded(out, record.GeoidSeparation);
  if (output.Options.SelfContainedDocument) {
    // The sky plot and the satellites travel with the document; the page
    // does not.
    const PopupSkyPlot::Texts sky = output.SkyPlot.For(satelliteList);
    out += "' TITLE='";
    out += kSiteNeededTitle;
    out += "'>";
    out += sky.Svg;
    out += "<BR>more details</A>";
    out += sky.Table;
    out += "</TD>";
    return;
  }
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
  kml::AppendCdataSafe(out, content);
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
  // Written into one buffer and appended once: the list is 60 numbers long
  // for an ordinary sky, and each append of its own would check for room.
  // Per satellite: the flag, four numbers of at most 11 characters, commas.
  char text[kAllSystemsSatelliteTableSize * (2 + 4 * 12)];
  char* next = text;
  for (std::size_t i = 0; i < count; ++i) {
    const SatelliteEntry& satellite = record.SatelliteTable[i];
    const bool used = satellite.Prn >= 0 &&
                      static_cast<std::size_t>(satellite.Prn) < record.UsedPrnSet.size() &&
                      record.UsedPrnSet[static_cast<std::size_t>(satellite.Prn)];
    *next++ = used ? '1' : '0';
    *next++ = ',';
    next = PutInteger(next, std::end(text), satellite.Prn);
    *next++ = ',';
    next = PutInteger(next, std::end(text), satellite.Elevation);
    *next++ = ',';
    next = PutInteger(next, std::end(text), satellite.Azimuth);
    *next++ = ',';
    next = PutInteger(next, std::end(text), satellite.Snr);
    *next++ = ',';
  }
  out.append(text, next);
}

void AppendPopupDescription(std::string& out, PositionOutput& output, const PositionRecord& record,
                            const PopupValues& values) {
  const options::ConversionOptions& options = output.Options;

  out += "<description><![CDATA[";
  const std::size_t contentStart = out.size();
  out += "<TABLE><TR><TD width=200>";
  if (options.IconInfo_Time) {
    kml::AppendHtmlEscaped(out, record.Time);
    out += " UTC time<BR>";
  }
  if (options.IconInfo_Speed) {
    out += "speed: ";
    AppendOneDecimal(out, DisplaySpeed(options, values.SpeedKmh), output.DecimalSeparator);
    out += ' ';
    out += SpeedUnitLabel(options);
    out += "<BR>";
  }
  if (options.IconInfo_Height) {
    out += "height: ";
    AppendOneDecimal(out, DisplayHeight(options, values.AltitudeValue, values.SeparationValue),
                     output.DecimalSeparator);
    out += ' ';
    out += HeightUnitLabel(options);
    out += GeoidNote(values.SeparationValue);
    out += "<BR>";
  }
  if (options.IconInfo_NumberOfSatellites) {
    out += "number of satellites: ";
    kml::AppendInteger(out, record.SatellitesUsed);
    out += " of ";
    kml::AppendInteger(out, record.SatelliteCount);
    out += "<BR>";
  }
  if (options.IconInfo_HDOP) {
    out += "HDOP: ";
    kml::AppendHtmlEscaped(out, record.Hdop);
    out += "<P>";
  }
  if (options.IconInfo_AvailableRecordSets) {
    out += "set by ";
    kml::AppendHtmlEscaped(out, record.RecordSets);
  }
  out += "</TD>";
  AppendSatelliteViewCell(out, output, record, values.SpeedKmh);
  out += "</TR></TABLE>";
  KeepCdataOpen(out, contentStart);
  out += "]]></description>";
}

}  // namespace lorvane::nmea
