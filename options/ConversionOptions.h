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
  // Gives every drawn position the date and time of its fix, opens the time
  // slider on the whole drive and adds a track with time whose data arrays
  // carry the values along the drive; the document then declares KML 2.2.
  bool TimeStamps = false;
  // Keeps the fraction of a second in the epoch's time, so that a receiver
  // faster than 1 Hz gives a position for every fix.
  bool SubSecondPositions = false;
  // Writes LOG.kmz, an archive that holds the document with the icons and
  // the sky plots it shows, instead of LOG.kml: to send the document to
  // others, or open it where the site does not run.
  bool SelfContainedDocument = false;
};

// One option by its stored name, for the store, the menu and the command line,
// with what it does when on, in a few words.
struct OptionField {
  std::string_view Name;
  bool ConversionOptions::*Field;
  std::string_view Meaning;
};

// The options in their canonical order, which is also the order in which the
// store loads and saves them; new options go at the end, so that a store
// without their values loads the others as before.
inline constexpr std::array<OptionField, 17> kOptionFields{{
    {"DisplayGPSNoFixPositionsInTraces", &ConversionOptions::DisplayGPSNoFixPositionsInTraces,
     "positions without a fix join the tracks"},
    {"DisplayGPSNoFixPositionsAsWaypoints", &ConversionOptions::DisplayGPSNoFixPositionsAsWaypoints,
     "positions without a fix get an icon"},
    {"DisplayOpenStreetMapLayer", &ConversionOptions::DisplayOpenStreetMapLayer,
     "the OpenStreetMap layer is shown at first"},
    {"StartGoogleEarthAfterConversion", &ConversionOptions::StartGoogleEarthAfterConversion,
     "--open opens the document (off: its folder)"},
    {"VelocityUnit_kmh", &ConversionOptions::VelocityUnit_kmh,
     "km/h and metres (off: mph and feet)"},
    {"HeightRepresentsVelocity", &ConversionOptions::HeightRepresentsVelocity,
     "icons stand as high as the speed (off: the height)"},
    {"IconInfo_Time", &ConversionOptions::IconInfo_Time, "the pop-up shows the time"},
    {"IconInfo_Speed", &ConversionOptions::IconInfo_Speed, "the pop-up shows the speed"},
    {"IconInfo_Height", &ConversionOptions::IconInfo_Height, "the pop-up shows the height"},
    {"IconInfo_NumberOfSatellites", &ConversionOptions::IconInfo_NumberOfSatellites,
     "the pop-up shows the satellites used and seen"},
    {"IconInfo_HDOP", &ConversionOptions::IconInfo_HDOP, "the pop-up shows the HDOP"},
    {"IconInfo_PositionOfSatellites", &ConversionOptions::IconInfo_PositionOfSatellites,
     "the pop-up shows the sky of satellites"},
    {"IconInfo_AvailableRecordSets", &ConversionOptions::IconInfo_AvailableRecordSets,
     "the pop-up shows the sentence kinds read"},
    {"AllSatelliteSystems", &ConversionOptions::AllSatelliteSystems,
     "read every talker ($GN, $GL, $GA, $GB, ...), not $GP alone"},
    {"TimeStamps", &ConversionOptions::TimeStamps,
     "time stamps for the time slider, a track with time (KML 2.2)"},
    {"SubSecondPositions", &ConversionOptions::SubSecondPositions,
     "a position for every fix of a receiver faster than 1 Hz"},
    {"SelfContainedDocument", &ConversionOptions::SelfContainedDocument,
     "a KMZ with its icons and sky plots, for others or where the site does not run"},
}};

// The option of that stored name (matched exactly), or nullptr.
const OptionField* FindOptionField(std::string_view name) noexcept;

}  // namespace lorvane::options
