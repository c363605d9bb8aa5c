#include "nmea/PositionPlacemark.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <iterator>
#include <limits>
#include <string>

#include "lorvane/WebAddresses.h"
#include "nmea/FieldParsing.h"
#include "nmea/KmlEscaping.h"
#include "nmea/KmlSink.h"
#include "nmea/NumberFormat.h"
#include "nmea/PopupDescription.h"

namespace lorvane::nmea {
namespace {

// Knots to km/h by 1.85, not 1.852: every speed and icon height the program
// has ever written rests on this factor.
constexpr double kKmhPerKnot = 1.85;

// An unreadable count of satellites in view is taken as this many.
constexpr std::int32_t kSatellitesSeenFallback = 4;

constexpr std::string_view kPlacemarkEnd = "</Placemark>";
constexpr std::string_view kFallbackScale = "<scale>1.0</scale>";

// What one flush reads from the record's texts, worked out once per call.
struct DerivedValues {
  std::int32_t SatellitesSeen = kSatellitesSeenFallback;
  double AltitudeValue = 0;
  double SeparationValue = 0;
  double SpeedKmh = 0;
  std::int64_t IconElevation = 0;
};

// Truncates toward zero. A huge speed or height has no 64-bit form; it is
// held at the nearest limit rather than ending the conversion.
std::int64_t TruncateToInt64(double value) noexcept {
  constexpr double kTwoToThe63 = 9223372036854775808.0;
  if (std::isnan(value)) return 0;
  if (value >= kTwoToThe63) return std::numeric_limits<std::int64_t>::max();
  if (value < -kTwoToThe63) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

DerivedValues DeriveValues(const ConversionRun& run) noexcept {
  const PositionRecord& record = run.Record;
  DerivedValues values;
  values.SatellitesSeen = ParseInteger(record.SatellitesInView).value_or(kSatellitesSeenFallback);
  values.AltitudeValue = ReadStrictNumber(record.Altitude).value_or(0.0);
  values.SeparationValue = ReadStrictNumber(record.GeoidSeparation).value_or(0.0);
  values.SpeedKmh = ParseDecimal(record.SpeedKnots) * kKmhPerKnot;
  // The icon stands at the altitude less the separation while the pop-up
  // shows their sum; documents have always shown both that way.
  values.IconElevation = TruncateToInt64(run.Options.HeightRepresentsVelocity
                                             ? values.SpeedKmh
                                             : values.AltitudeValue - values.SeparationValue);
  return values;
}

// A position on the equator or the prime meridian counts as having no fix:
// receivers without one report zeros there.
bool HasFix(const PositionRecord& record) noexcept {
  return ParseDecimal(record.Longitude) != 0.0 && ParseDecimal(record.Latitude) != 0.0;
}

// `count` characters of `text` from `start`, fewer at its end, none beyond.
std::string_view Piece(std::string_view text, std::size_t start, std::size_t count) noexcept {
  return start >= text.size() ? std::string_view() : text.substr(start, count);
}

// Only the positions of whole minutes get a name and a label.
bool IsWholeMinute(std::string_view time) noexcept { return Piece(time, 6, 4) == "00"; }

bool IsWholeTenMinutes(std::string_view time) noexcept { return Piece(time, 4, 4) == "0:00"; }

void AppendInteger(std::string& out, std::int64_t value) {
  char digits[24];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
  out.append(digits, end);
}

// The colour of the icon by the satellites used; KML colours read alpha,
// blue, green, red.
std::string_view ColourText(std::int32_t satellitesUsed) noexcept {
  if (satellitesUsed >= 0 && satellitesUsed <= 3) return "<color>ff0000ff</color>";
  if (satellitesUsed == 4) return "<color>ff0055ff</color>";
  if (satellitesUsed == 5 || satellitesUsed == 6) return "<color>ff00ffff</color>";
  return "<color>ff00ff00</color>";
}

// The icon shrinks as the HDOP grows; each bound belongs to the lower class.
std::string_view ScaleText(double hdop) noexcept {
  if (hdop <= 2) return "<scale>1.0</scale>";
  if (hdop <= 3) return "<scale>0.9</scale>";
  if (hdop <= 4) return "<scale>0.8</scale>";
  if (hdop <= 8) return "<scale>0.7</scale>";
  if (hdop <= 12) return "<scale>0.6</scale>";
  if (hdop <= 20) return "<scale>0.5</scale>";
  return "<scale>0.4</scale>";
}

std::string BuildIconText(std::string_view imageName) {
  std::string text = "<Icon><href>";
  AppendXmlEscaped(text, kWebBaseUrl);
  text += imageName;
  text += "</href></Icon></IconStyle>";
  return text;
}

// The same two texts for every position of every run.
std::string_view IconText(bool heightRepresentsVelocity) {
  static const std::string square = BuildIconText("gpsposicon_rect.png");
  static const std::string circle = BuildIconText("gpsposicon_circle.png");
  return heightRepresentsVelocity ? square : circle;
}

void WriteName(ConversionRun& run, std::string& text) {
  const std::string& time = run.Record.Time;
  if (!IsWholeMinute(time)) return;
  text.clear();
  text += "<name>";
  AppendXmlEscaped(text, time);
  text += " UTC</name>";
  WriteKmlLine(run.PositionsSection, text);
}

void WriteDescription(ConversionRun& run, const DerivedValues& values, std::string& text) {
  text.clear();
  AppendPopupDescription(text, run, {values.SpeedKmh, values.AltitudeValue, values.SeparationValue});
  WriteKmlLine(run.PositionsSection, text);
}

// The view, the start of the icon style with its colour, and the satellite
// sums, which grow only once that much of the placemark stands.
void WriteViewAndColour(ConversionRun& run, const DerivedValues& values, std::string& text) {
  const PositionRecord& record = run.Record;
  text.clear();
  text += "<LookAt><latitude>";
  AppendXmlEscaped(text, record.Latitude);
  text += "</latitude><longitude>";
  AppendXmlEscaped(text, record.Longitude);
  text += "</longitude><range>500</range></LookAt><Style><IconStyle>";
  text += ColourText(record.SatellitesUsed);
  WriteKmlLine(run.PositionsSection, text);

  // A receiver cannot use more satellites than it sees, whatever its counts say.
  const std::int32_t seen = std::max(values.SatellitesSeen, record.SatellitesUsed);
  run.SatellitesSeenSum += seen;
  run.SatellitesUsedSum += record.SatellitesUsed;
}

// A failure here costs the icon its size, not the placemark.
void WriteScale(ConversionRun& run) {
  try {
    const double hdop = ReadStrictNumber(run.Record.Hdop).value_or(1.0);
    WriteKmlLine(run.PositionsSection, ScaleText(hdop));
    run.HdopSum += hdop;
  } catch (const std::exception&) {
    WriteKmlLine(run.PositionsSection, kFallbackScale);
  }
}

void WriteIconAndLabel(ConversionRun& run, std::string& text) {
  const std::string& time = run.Record.Time;
  text.clear();
  text += IconText(run.Options.HeightRepresentsVelocity);
  if (IsWholeMinute(time)) {
    text += "<LabelStyle>";
    text += IsWholeTenMinutes(time) ? "<scale>0.8</scale>" : "<scale>0.5</scale>";
    text += "</LabelStyle>";
  }
  text += "</Style>";
  WriteKmlLine(run.PositionsSection, text);
}

void WritePoint(ConversionRun& run, const DerivedValues& values, std::string& text) {
  const PositionRecord& record = run.Record;
  text.clear();
  text +=
      "<styleUrl>root://styles#default</styleUrl><Point><extrude>1</extrude>"
      "<altitudeMode>relativeToGround</altitudeMode><coordinates>";
  AppendXmlEscaped(text, record.Longitude);
  text += ',';
  AppendXmlEscaped(text, record.Latitude);
  text += ',';
  AppendInteger(text, values.IconElevation);
  text += "</coordinates></Point>";
  WriteKmlLine(run.PositionsSection, text);
}

// Once begun, the placemark is closed whatever fails inside it, so the
// section never holds an open element; the failure still reaches the caller.
void WritePlacemark(ConversionRun& run, const DerivedValues& values, std::string& text) {
  WriteKmlLine(run.PositionsSection, "<Placemark>");
  try {
    WriteName(run, text);
    WriteDescription(run, values, text);
    WriteViewAndColour(run, values, text);
    WriteScale(run);
    WriteIconAndLabel(run, text);
    WritePoint(run, values, text);
  } catch (...) {
    WriteKmlLine(run.PositionsSection, kPlacemarkEnd);
    throw;
  }
  WriteKmlLine(run.PositionsSection, kPlacemarkEnd);
}

// One coordinate tuple; the trailing blank separates it from the next one.
// A track that lacks a point is still a track, so a failure here is dropped.
void AppendTrackPoint(KmlSection& track, const PositionRecord& record,
                      std::int64_t elevation, std::string& text) {
  try {
    text.clear();
    AppendXmlEscaped(text, record.Longitude);
    text += ',';
    AppendXmlEscaped(text, record.Latitude);
    text += ',';
    AppendInteger(text, elevation);
    text += ' ';
    WriteKmlLine(track, text);
  } catch (const std::exception&) {
  }
}

}  // namespace

void WritePositionPlacemark(ConversionRun& run) {
  // One buffer for every text of every position: a log holds hundreds of
  // thousands of them, and its capacity settles after the first few.
  std::string& text = run.Scratch.PlacemarkText;

  ResolveCoordinates(run.Record);
  const DerivedValues values = DeriveValues(run);
  const bool hasFix = HasFix(run.Record);

  if (hasFix || run.Options.DisplayGPSNoFixPositionsAsWaypoints) {
    WritePlacemark(run, values, text);
  }
  if (hasFix || run.Options.DisplayGPSNoFixPositionsInTraces) {
    // The plain track lies on the ground; the profile track at the icon's height.
    AppendTrackPoint(run.PlainTrackSection, run.Record, 0, text);
    AppendTrackPoint(run.ProfileTrackSection, run.Record, values.IconElevation, text);
  }
  ++run.PositionCount;
}

}  // namespace lorvane::nmea
