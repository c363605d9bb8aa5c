#include "nmea/TrackWithTime.h"

#include <cmath>

#include "kml/KmlEscaping.h"
#include "kml/KmlLine.h"
#include "kml/NumberWriting.h"
#include "lorvane/WebAddresses.h"
#include "nmea/PictureAddresses.h"
#include "nmea/PositionPlacemark.h"

namespace lorvane::nmea {
namespace {

using kml::WriteKmlLine;

// The streams are a small part of a point's text; they take less memory
// than the positions before they spill.
constexpr std::size_t kStreamMemory = 64u << 10;

constexpr std::string_view kSchemaId = "TrackValues";

// The arrays in the order they are written, as the Schema declares them.
struct ArrayField {
  std::string_view Name;
  std::string_view Type;
};

constexpr std::array<ArrayField, 5> kArrayFields{{
    {"speed", "float"},
    {"hdop", "float"},
    {"satellites_used", "int"},
    {"satellites_in_view", "int"},
    {"mean_snr", "float"},
}};

void AppendValueElement(std::string& text, const std::optional<double>& value, int precision) {
  text += "<gx:value>";
  // A value that is not a finite number is left empty, like a missing one.
  if (value && std::isfinite(*value)) {
    if (precision < 0) {
      kml::AppendFormattedNumber(text, *value);
    } else {
      kml::AppendFixed(text, *value, 1, precision, ".");
    }
  }
  text += "</gx:value>";
}

void AppendValueElement(std::string& text, std::int64_t value) {
  text += "<gx:value>";
  kml::AppendInteger(text, value);
  text += "</gx:value>";
}

}  // namespace

TrackWithTime::TrackWithTime()
    : whens_(true, kStreamMemory),
      coordinates_(true, kStreamMemory),
      arrays_{kml::KmlSection(true, kStreamMemory), kml::KmlSection(true, kStreamMemory),
              kml::KmlSection(true, kStreamMemory), kml::KmlSection(true, kStreamMemory),
              kml::KmlSection(true, kStreamMemory)} {}

void TrackWithTime::Add(std::string_view stamp, std::string_view coordinates,
                        const TrackValues& values) {
  text_.clear();
  text_ += "<when>";
  text_ += stamp;
  text_ += "</when>";
  WriteKmlLine(whens_, text_);

  text_.clear();
  text_ += "<gx:coord>";
  text_ += coordinates;
  text_ += "</gx:coord>";
  WriteKmlLine(coordinates_, text_);

  text_.clear();
  AppendValueElement(text_, values.Speed, 1);
  WriteKmlLine(arrays_[0], text_);
  text_.clear();
  AppendValueElement(text_, values.Hdop, -1);
  WriteKmlLine(arrays_[1], text_);
  text_.clear();
  AppendValueElement(text_, values.SatellitesUsed);
  WriteKmlLine(arrays_[2], text_);
  text_.clear();
  AppendValueElement(text_, values.SatellitesInView);
  WriteKmlLine(arrays_[3], text_);
  text_.clear();
  AppendValueElement(text_, values.MeanSnrOfUsed, 1);
  WriteKmlLine(arrays_[4], text_);
  ++count_;
}

void TrackWithTime::CopyTo(kml::KmlTarget& document,
                           const options::ConversionOptions& options) const {
  if (count_ == 0) return;
  WriteKmlLine(document, "<Placemark><name>Track with time</name>");
  std::string style = "<Style><IconStyle><Icon><href>";
  kml::AppendXmlEscaped(style, PositionIconAddress(options, kSquareIconName));
  style +=
      "</href></Icon></IconStyle><LineStyle><color>8700FFFF</color>"
      "<width>2</width></LineStyle></Style>";
  WriteKmlLine(document, style);
  WriteKmlLine(document, "<gx:Track><altitudeMode>relativeToGround</altitudeMode>");
  whens_.CopyTo(document);
  coordinates_.CopyTo(document);
  WriteKmlLine(document,
               "<ExtendedData><SchemaData schemaUrl=\"#" + std::string(kSchemaId) + "\">");
  for (std::size_t i = 0; i < kArrayCount; ++i) {
    WriteKmlLine(document,
                 "<gx:SimpleArrayData name=\"" + std::string(kArrayFields[i].Name) + "\">");
    arrays_[i].CopyTo(document);
    WriteKmlLine(document, "</gx:SimpleArrayData>");
  }
  WriteKmlLine(document, "</SchemaData></ExtendedData></gx:Track></Placemark>");
}

void WriteTrackSchema(kml::KmlTarget& document, const options::ConversionOptions& options) {
  const std::string speedName = "Speed (" + std::string(SpeedUnitLabel(options)) + ")";
  const std::string_view displayNames[kArrayFields.size()] = {
      speedName, "HDOP", "Satellites used", "Satellites in view",
      "Mean signal of the satellites used (dB-Hz)"};
  WriteKmlLine(document, "<Schema name=\"" + std::string(kSchemaId) + "\" id=\"" +
                             std::string(kSchemaId) + "\">");
  for (std::size_t i = 0; i < kArrayFields.size(); ++i) {
    WriteKmlLine(document, "<gx:SimpleArrayField name=\"" + std::string(kArrayFields[i].Name) +
                               "\" type=\"" + std::string(kArrayFields[i].Type) +
                               "\"><displayName>" + std::string(displayNames[i]) +
                               "</displayName></gx:SimpleArrayField>");
  }
  WriteKmlLine(document, "</Schema>");
}

}  // namespace lorvane::nmea
