#include "nmea/PositionPlacemark.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "kml/KmlEscaping.h"
#include "kml/KmlLine.h"
#include "kml/NumberWriting.h"
#include "lognumbers/NumberReading.h"
#include "lorvane/WebAddresses.h"
#include "nmea/PictureAddresses.h"
#include "nmea/PopupDescription.h"

namespace lorvane::nmea {
namespace {

using kml::WriteKmlLine;

// Knots to km/h by 1.85, not 1.852: every speed and icon height the program
// has ever written rests on this factor.
constexpr double kKmhPerKnot = 1.85;

// An unreadable count of satellites in view is taken as this many.
constexpr std::int32_t kSatellitesSeenFallback = 4;

constexpr std::string_view kPlacemarkEnd = "</Placemark>";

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

DerivedValues DeriveValues(const options::ConversionOptions& options,
                           const PositionRecord& record) noexcept {
  DerivedValues values;
  values.SatellitesSeen =
      lognumbers::ParseInteger(record.SatellitesInView).value_or(kSatellitesSeenFallback);
  values.AltitudeValue = lognumbers::ReadStrictNumber(record.Altitude).value_or(0.0);
  values.SeparationValue = lognumbers::ReadStrictNumber(record.GeoidSeparation).value_or(0.0);
  values.SpeedKmh = lognumbers::ParseDecimal(record.SpeedKnots) * kKmhPerKnot;
  // The icon stands at the altitude less the separation while the pop-up
  // shows their sum; documents have always shown both that way.
  values.IconElevation = TruncateToInt64(options.HeightRepresentsVelocity
                                             ? values.SpeedKmh
                                             : values.AltitudeValue - values.SeparationValue);
  return values;
}

// What a position's coordinates say. Receivers without a fix report zeros,
// so a position on the equator or the prime meridian counts as having no
// fix; it still has a coordinate and is drawn.
struct CoordinateReading {
  bool HasFix;
  bool HasAnyCoordinate;
  double Longitude;
  double Latitude;
};

CoordinateReading ReadCoordinates(const PositionRecord& record) noexcept {
  const double longitude = lognumbers::ParseDecimal(record.Longitude);
  const double latitude = lognumbers::ParseDecimal(record.Latitude);
  return {longitude != 0.0 && latitude != 0.0, longitude != 0.0 || latitude != 0.0, longitude,
          latitude};
}

// `count` characters of `text` from `start`, fewer at its end, none beyond.
std::string_view Piece(std::string_view text, std::size_t start, std::size_t count) noexcept {
  return start >= text.size() ? std::string_view() : text.substr(start, count);
}

// Only the positions of whole minutes get a name and a label.
bool IsWholeMinute(std::string_view time) noexcept { return Piece(time, 6, 4) == "00"; }

bool IsWholeTenMinutes(std::string_view time) noexcept { return Piece(time, 4, 4) == "0:00"; }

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

std::string BuildIconText(bool inArchive, std::string_view imageName) {
  options::ConversionOptions where;
  where.SelfContainedDocument = inArchive;
  std::string text = "<Icon><href>";
  kml::AppendXmlEscaped(text, PositionIconAddress(where, imageName));
  text += "</href></Icon></IconStyle>";
  return text;
}

// The same texts for every position of every run: the square or the
// circle, on the site or in the archive.
std::string_view IconText(const options::ConversionOptions& options) {
  static const std::string texts[2][2] = {
      {BuildIconText(false, kCircleIconName), BuildIconText(false, kSquareIconName)},
      {BuildIconText(true, kCircleIconName), BuildIconText(true, kSquareIconName)}};
  return texts[options.SelfContainedDocument ? 1 : 0][options.HeightRepresentsVelocity ? 1 : 0];
}

void WriteName(PositionOutput& output, const PositionRecord& record, std::string& text) {
  const std::string& time = record.Time;
  if (!IsWholeMinute(time)) return;
  text.clear();
  text += "<name>";
  kml::AppendXmlEscaped(text, time);
  text += " UTC</name>";
  WriteKmlLine(output.PositionsSection, text);
}

void WriteDescription(PositionOutput& output, const PositionRecord& record,
                      const DerivedValues& values, std::string& text) {
  text.clear();
  AppendPopupDescription(text, output, record,
                         {values.SpeedKmh, values.AltitudeValue, values.SeparationValue});
  WriteKmlLine(output.PositionsSection, text);
}

constexpr std::string_view kStyleUrl = "<styleUrl>root://styles#default</styleUrl>";

// The view, the start of the icon style with its colour, and the satellite
// sums, which grow only once that much of the placemark stands. A document
// with time stamps follows the order of KML 2.2: longitude before latitude,
// then the time stamp (when the position has one), then the style's
// address before the style.
void WriteViewAndColour(PositionOutput& output, const PositionRecord& record,
                        const DerivedValues& values, std::string& text) {
  text.clear();
  if (output.Options.TimeStamps) {
    text += "<LookAt><longitude>";
    kml::AppendXmlEscaped(text, record.Longitude);
    text += "</longitude><latitude>";
    kml::AppendXmlEscaped(text, record.Latitude);
    text += "</latitude><range>500</range></LookAt>";
    if (!output.TimeStampText.empty()) {
      text += "<TimeStamp><when>";
      text += output.TimeStampText;
      text += "</when></TimeStamp>";
    }
    text += kStyleUrl;
    text += "<Style><IconStyle>";
  } else {
    text += "<LookAt><latitude>";
    kml::AppendXmlEscaped(text, record.Latitude);
    text += "</latitude><longitude>";
    kml::AppendXmlEscaped(text, record.Longitude);
    text += "</longitude><range>500</range></LookAt><Style><IconStyle>";
  }
  text += ColourText(record.SatellitesUsed);
  WriteKmlLine(output.PositionsSection, text);

  // A receiver cannot use more satellites than it sees, whatever its counts say.
  const std::int32_t seen = std::max(values.SatellitesSeen, record.SatellitesUsed);
  output.SatellitesSeenSum += seen;
  output.SatellitesUsedSum += record.SatellitesUsed;
}

// An HDOP that is not a number counts as 1.0, the receivers' best.
void WriteScale(PositionOutput& output, const PositionRecord& record) {
  static_assert(noexcept(lognumbers::ReadStrictNumber(record.Hdop)));
  const double hdop = lognumbers::ReadStrictNumber(record.Hdop).value_or(1.0);
  WriteKmlLine(output.PositionsSection, ScaleText(hdop));
  output.HdopSum += hdop;
}

void WriteIconAndLabel(PositionOutput& output, const PositionRecord& record, std::string& text) {
  const std::string& time = record.Time;
  text.clear();
  text += IconText(output.Options);
  output.PositionIconShown = true;
  if (IsWholeMinute(time)) {
    text += "<LabelStyle>";
    text += IsWholeTenMinutes(time) ? "<scale>0.8</scale>" : "<scale>0.5</scale>";
    text += "</LabelStyle>";
  }
  text += "</Style>";
  WriteKmlLine(output.PositionsSection, text);
}

// "longitude,latitude,elevation": the icon's place and a track's point.
void AppendCoordinates(std::string& text, const PositionRecord& record, std::int64_t elevation) {
  kml::AppendXmlEscaped(text, record.Longitude);
  text += ',';
  kml::AppendXmlEscaped(text, record.Latitude);
  text += ',';
  kml::AppendInteger(text, elevation);
}

void WritePoint(PositionOutput& output, std::string_view coordinates, std::string& text) {
  text.clear();
  // With time stamps the style's address stands before the style.
  if (!output.Options.TimeStamps) text += kStyleUrl;
  text += "<Point><extrude>1</extrude><altitudeMode>relativeToGround</altitudeMode><coordinates>";
  text += coordinates;
  text += "</coordinates></Point>";
  WriteKmlLine(output.PositionsSection, text);
}

// Once begun, the placemark is closed whatever fails inside it, so the
// section never holds an open element; the failure still reaches the caller.
void WritePlacemark(PositionOutput& output, const PositionRecord& record,
                    const DerivedValues& values, std::string_view coordinates, std::string& text) {
  WriteKmlLine(output.PositionsSection, "<Placemark>");
  ++output.PlacemarksWritten;
  try {
    WriteName(output, record, text);
    WriteDescription(output, record, values, text);
    WriteViewAndColour(output, record, values, text);
    WriteScale(output, record);
    WriteIconAndLabel(output, record, text);
    WritePoint(output, coordinates, text);
  } catch (...) {
    WriteKmlLine(output.PositionsSection, kPlacemarkEnd);
    throw;
  }
  WriteKmlLine(output.PositionsSection, kPlacemarkEnd);
}

// Writes the coordinate tuple `coordinates` as a track's point, with the
// blank that separates it from the next one (added to `coordinates`).
void AppendTrackPoint(kml::KmlTarget& track, std::string& coordinates) {
  coordinates += ' ';
  WriteKmlLine(track, coordinates);
}

// The moment of the position when it has a date and a time that a clock
// shows; its time stamp text then goes into `stamp`, which stays empty
// otherwise.
std::optional<Moment> ReadMoment(const PositionRecord& record, std::string& stamp) {
  stamp.clear();
  if (!record.Date.Known()) return std::nullopt;
  const std::optional<std::uint64_t> timeOfDay = ReadTimeOfDay(record.Time);
  if (!timeOfDay) return std::nullopt;
  AppendTimeStamp(stamp, record.Date, record.Time);
  const CalendarDate& date = record.Date;
  return Moment{date.Year * 10000LL + date.Month * 100 + date.Day, *timeOfDay};
}

// The mean signal of the satellites used in the fix that reported one.
std::optional<double> MeanSnrOfUsed(const PositionRecord& record) noexcept {
  const std::size_t count = std::min(static_cast<std::size_t>(std::max(record.SatelliteCount, 0)),
                                     record.SatelliteTable.size());
  std::int64_t sum = 0;
  std::int64_t used = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const SatelliteEntry& satellite = record.SatelliteTable[i];
    // A signal of 0 is an empty field: the satellite is not tracked.
    if (satellite.Snr <= 0 || satellite.Prn < 0 ||
        static_cast<std::size_t>(satellite.Prn) >= record.UsedPrnSet.size() ||
        !record.UsedPrnSet[static_cast<std::size_t>(satellite.Prn)]) {
      continue;
    }
    sum += satellite.Snr;
    ++used;
  }
  if (used == 0) return std::nullopt;
  return static_cast<double>(sum) / static_cast<double>(used);
}

// A drawn position in the document's time: it widens the view over the whole
// drive, and a position on the tracks that has a time stamp joins the track
// with time.
void AddToTimedOutput(PositionOutput& output, const PositionRecord& record,
                      const DerivedValues& values, const CoordinateReading& place,
                      const std::optional<Moment>& moment, bool onTracks) {
  output.Drive.AddPlace(place.Longitude, place.Latitude);
  if (!moment) return;
  output.Drive.AddMoment(*moment, output.TimeStampText);
  if (!onTracks) return;
  // A replay goes forward only: the track lists each time once, in order.
  // A position whose sentences came late keeps its placemark and time stamp
  // but adds no point at or before the track's last time.
  if (output.LastTrackMoment && *moment <= *output.LastTrackMoment) return;
  output.LastTrackMoment = *moment;
  std::string& coordinates = output.TrackCoordinates;
  coordinates.clear();
  kml::AppendXmlEscaped(coordinates, record.Longitude);
  coordinates += ' ';
  kml::AppendXmlEscaped(coordinates, record.Latitude);
  coordinates += ' ';
  kml::AppendInteger(coordinates, values.IconElevation);
  TrackValues trackValues;
  trackValues.Speed = DisplaySpeed(output.Options, values.SpeedKmh);
  trackValues.Hdop = lognumbers::ReadStrictNumber(record.Hdop);
  trackValues.SatellitesUsed = record.SatellitesUsed;
  trackValues.SatellitesInView = std::max(values.SatellitesSeen, record.SatellitesUsed);
  trackValues.MeanSnrOfUsed = MeanSnrOfUsed(record);
  output.TimedTrack->Add(output.TimeStampText, coordinates, trackValues);
}

}  // namespace

void WritePositionPlacemark(PositionOutput& output, PositionRecord& record) {
  // One buffer for every text of every position: its capacity settles after
  // the first few.
  std::string& text = output.PlacemarkText;
  output.LogBytesReached = record.LogBytesRead;

  ResolveCoordinates(record);
  const CoordinateReading place = ReadCoordinates(record);
  const bool hasFix = place.HasFix;
  if (hasFix) ++output.PositionsWithFix;
  // No RMC or GGA sentence of that second had coordinates: the position is
  // counted but drawn nowhere, where a point at 0 deg, 0 deg would pull both
  // tracks to the Gulf of Guinea and back.
  if (!place.HasAnyCoordinate) {
    ++output.PositionCount;
    return;
  }
  const DerivedValues values = DeriveValues(output.Options, record);
  // The icon's place, which the profile track passes through as well.
  std::string& coordinates = output.CoordinatesText;
  coordinates.clear();
  AppendCoordinates(coordinates, record, values.IconElevation);
  std::optional<Moment> moment;
  if (output.Options.TimeStamps) moment = ReadMoment(record, output.TimeStampText);

  const bool asPlacemark = hasFix || output.Options.DisplayGPSNoFixPositionsAsWaypoints;
  const bool onTracks = hasFix || output.Options.DisplayGPSNoFixPositionsInTraces;
  if (asPlacemark) WritePlacemark(output, record, values, coordinates, text);
  if (onTracks) {
    // The plain track lies on the ground; the profile track at the icon's height.
    text.clear();
    AppendCoordinates(text, record, 0);
    AppendTrackPoint(output.PlainTrackSection, text);
    AppendTrackPoint(output.ProfileTrackSection, coordinates);
  }
  if (output.Options.TimeStamps && (asPlacemark || onTracks)) {
    AddToTimedOutput(output, record, values, place, moment, onTracks);
  }
  ++output.PositionCount;
}

}  // namespace lorvane::nmea
