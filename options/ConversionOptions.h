// The yes/no options that steer a conversion. Each field bears the name of
// the stored value that keeps it between runs.
#pragma once

#include <array>
#include <string_view>

namespace lorvane::options {

struct ConversionOptions {
  bool DisplayGPSNoFixPositionsInTraces = true;
  bool DisplayGPSNoFixPositionsAsWaypoints = true;
  bool DisplayOpenStreetMapLayer = false;
  bool StartGoogleEarthAfterConversion = true;
  bool VelocityUnit_kmh = true;          // false: mph and feet
  bool HeightRepresentsVelocity = true;  // false: the icons stand for height
  bool IconInfo_Time = true;
  bool IconInfo_Speed = true;
  bool IconInfo_Height = true;
  bool IconInfo_NumberOfSatellites = true;
  bool IconInfo_HDOP = true;
  bool IconInfo_PositionOfSatellites = true;
  bool IconInfo_AvailableRecordSets = true;
  // Reads the sentences of every talker ($GN, $GL, $GA, $GB, ...) and gathers
  // the satellites of all systems into one epoch; off, only $GP is read.
  bool AllSatelliteSystems = false;
};

// One option by its stored name, for the store, the menu and the command line.
struct OptionField {
  std::string_view Name;
  bool ConversionOptions::*Field;
};

// The options in their canonical order, which is also the order in which the
// store loads and saves them; new options go at the end, so that a store
// without their values loads the others as before.
inline constexpr std::array<OptionField, 14> kOptionFields{{
    {"DisplayGPSNoFixPositionsInTraces", &ConversionOptions::DisplayGPSNoFixPositionsInTraces},
    {"DisplayGPSNoFixPositionsAsWaypoints",
     &ConversionOptions::DisplayGPSNoFixPositionsAsWaypoints},
    {"DisplayOpenStreetMapLayer", &ConversionOptions::DisplayOpenStreetMapLayer},
    {"StartGoogleEarthAfterConversion", &ConversionOptions::StartGoogleEarthAfterConversion},
    {"VelocityUnit_kmh", &ConversionOptions::VelocityUnit_kmh},
    {"HeightRepresentsVelocity", &ConversionOptions::HeightRepresentsVelocity},
    {"IconInfo_Time", &ConversionOptions::IconInfo_Time},
    {"IconInfo_Speed", &ConversionOptions::IconInfo_Speed},
    {"IconInfo_Height", &ConversionOptions::IconInfo_Height},
    {"IconInfo_NumberOfSatellites", &ConversionOptions::IconInfo_NumberOfSatellites},
    {"IconInfo_HDOP", &ConversionOptions::IconInfo_HDOP},
    {"IconInfo_PositionOfSatellites", &ConversionOptions::IconInfo_PositionOfSatellites},
    {"IconInfo_AvailableRecordSets", &ConversionOptions::IconInfo_AvailableRecordSets},
    {"AllSatelliteSystems", &ConversionOptions::AllSatelliteSystems},
}};

// The option of that stored name (matched exactly), or nullptr.
const OptionField* FindOptionField(std::string_view name) noexcept;

}  // namespace lorvane::options
