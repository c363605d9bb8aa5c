// Any bytes as an NMEA log. The document must be well-formed XML and must
// show what the conversion counted: one placemark in the "Waypoints" folder
// per $GPWPL sentence, and one in the "Positions" folder per position. That
// holds exactly with the default options, which show every position with or
// without a fix; half of the inputs (chosen by a hash of their bytes, so
// that a finding replays) are converted with every option turned around
// instead, which hides the positions without a fix: then there may be fewer
// placemarks than positions, never more. That half also has time stamps:
// its top folder is a Document, and a third track, the track with time, has
// as many times as places and as many values in each of its data arrays.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/DocumentTree.h"
#include "fuzz/FuzzWorkspace.h"
#include "nmea/NmeaLogConversion.h"
#include "nmea/SentenceAssembly.h"
#include "options/ConversionOptions.h"
#include "platform/AsciiText.h"
#include "tests/support/ReferenceCutting.h"

namespace {

using namespace lorvane;
using fuzz::Require;

options::ConversionOptions TurnedAround() {
  options::ConversionOptions options;
  for (const auto& option : options::kOptionFields)
    options.*option.Field = !(options.*option.Field);
  return options;
}

std::uint32_t Fnv1a(std::span<const std::uint8_t> bytes) {
  std::uint32_t hash = 2166136261u;
  for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 16777619u;
  return hash;
}

// The log's bytes one at a time, for the byte-by-byte sentence assembly.
struct MemoryBytes {
  std::span<const std::uint8_t> bytes;
  std::size_t next = 0;
  unsigned char Next() { return bytes[next++]; }
};

// "$GPWPL" in any case; with every talker read, "$" and any two letters but
// a proprietary "P..." before "WPL".
bool IsWaypointSentence(std::string_view sentence, bool anyTalker) {
  if (sentence.size() < 6 || sentence[0] != '$') return false;
  const char first = platform::UpperAscii(sentence[1]);
  const char second = platform::UpperAscii(sentence[2]);
  const bool talker =
      anyTalker ? first >= 'A' && first <= 'Z' && first != 'P' && second >= 'A' && second <= 'Z'
                : first == 'G' && second == 'P';
  return talker && platform::UpperAscii(sentence[3]) == 'W' &&
         platform::UpperAscii(sentence[4]) == 'P' && platform::UpperAscii(sentence[5]) == 'L';
}

// Counted on sentences cut by the plain byte-by-byte assembly, so that the
// converter's own faster cutting is checked against it as well.
int WaypointSentences(std::span<const std::uint8_t> log, bool anyTalker) {
  MemoryBytes source{log};
  std::string sentence;
  int count = 0;
  support::AssembleSentences(source, log.size(), sentence, [&](std::uint64_t) {
    if (IsWaypointSentence(sentence, anyTalker)) ++count;
  });
  return count;
}

struct Converted {
  std::int32_t positions = 0;
  int positionPlacemarks = 0;
  int waypointPlacemarks = 0;
  int trackPoints[2] = {};  // of the plain and the profile track
};

// The points of the track with time, which must list as many times as places
// and as many values in each data array.
int TimedTrackPoints(const xmlNode* placemark) {
  const auto tracks = fuzz::ChildElements(placemark, "Track");
  Require(tracks.size() == 1, "the track with time has not one gx:Track");
  const int whens = static_cast<int>(fuzz::ChildElements(tracks.front(), "when").size());
  const int places = static_cast<int>(fuzz::ChildElements(tracks.front(), "coord").size());
  Require(whens == places && whens > 0, "the track with time has " + std::to_string(whens) +
                                            " times for " + std::to_string(places) + " places");
  const auto data = fuzz::ChildElements(tracks.front(), "ExtendedData");
  Require(data.size() == 1, "the track with time has not one ExtendedData");
  const auto schemaData = fuzz::ChildElements(data.front(), "SchemaData");
  Require(schemaData.size() == 1, "the track with time has not one SchemaData");
  const auto arrays = fuzz::ChildElements(schemaData.front(), "SimpleArrayData");
  Require(arrays.size() == 5, "the track with time has not five data arrays");
  for (const xmlNode* array : arrays) {
    Require(static_cast<int>(fuzz::ChildElements(array, "value").size()) == whens,
            "a data array of the track with time has not one value per point");
  }
  return whens;
}

// The points of a track: its coordinates are tuples apart by white space.
int TrackPoints(const xmlNode* track) {
  const auto lines = fuzz::ChildElements(track, "LineString");
  Require(lines.size() == 1, "a track has not one LineString");
  const auto coordinates = fuzz::ChildElements(lines.front(), "coordinates");
  Require(coordinates.size() == 1, "a track has not one coordinates element");
  const std::string text = fuzz::TextOf(coordinates.front());
  int points = 0;
  bool inTuple = false;
  for (const char c : text) {
    const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r';
    if (!space && !inTuple) ++points;
    inTuple = !space;
  }
  return points;
}

Converted Convert(const fuzz::FuzzWorkspace& workspace, const options::ConversionOptions& options) {
  Converted converted;
  const nmea::NmeaConversion conversion = nmea::ConvertNmeaLog(workspace.LogPath(), options);
  converted.positions = conversion.Count;
  const std::string document = fuzz::ReadWholeFile(conversion.Path);

  const fuzz::DocumentTree tree(document);
  Require(tree.Problem().empty(), "the document is not well-formed XML: " + tree.Problem());
  const auto tops = fuzz::ChildElements(tree.Root(), options.TimeStamps ? "Document" : "Folder");
  Require(tops.size() == 1, "the document has not one top folder");
  const xmlNode* positions = fuzz::ChildNamed(tops.front(), "Folder", "Positions");
  Require(positions != nullptr, "the document has no Positions folder");
  converted.positionPlacemarks =
      static_cast<int>(fuzz::ChildElements(positions, "Placemark").size());
  const xmlNode* waypoints = fuzz::ChildNamed(tops.front(), "Folder", "Waypoints");
  converted.waypointPlacemarks =
      waypoints != nullptr ? static_cast<int>(fuzz::ChildElements(waypoints, "Placemark").size())
                           : 0;
  Require(waypoints == nullptr || converted.waypointPlacemarks > 0,
          "the document has an empty Waypoints folder");

  const auto tracks = fuzz::ChildElements(tops.front(), "Placemark");
  // The track with time comes only with time stamps, and only when a
  // position had one.
  Require(tracks.size() == 2 || (options.TimeStamps && tracks.size() == 3),
          "the document has not two tracks, or three with time stamps");
  converted.trackPoints[0] = TrackPoints(tracks[0]);
  converted.trackPoints[1] = TrackPoints(tracks[1]);
  if (tracks.size() == 3) {
    Require(TimedTrackPoints(tracks[2]) <= converted.trackPoints[0],
            "the track with time has more points than the tracks");
  }

  const std::vector<std::string> names = workspace.Names();
  for (const std::string& name : names) {
    Require(name == "fuzz.nmea" || name == "fuzz.nmea.kml", "the run left " + name + " behind");
  }
  return converted;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::FuzzWorkspace workspace("fuzz.nmea");
  const std::span<const std::uint8_t> log(data, size);
  workspace.WriteLog(log);
  const bool defaults = (Fnv1a(log) & 1u) == 0;
  const options::ConversionOptions options =
      defaults ? options::ConversionOptions{} : TurnedAround();
  const int waypoints = WaypointSentences(log, options.AllSatelliteSystems);
  const Converted converted = Convert(workspace, options);
  const std::string counts = "placemarks " + std::to_string(converted.positionPlacemarks) +
                             " for positions " + std::to_string(converted.positions);
  // A position without coordinates is counted but drawn nowhere. With the
  // defaults every other one is a placemark and a point of both tracks.
  Require(converted.positionPlacemarks <= converted.positions, counts);
  Require(converted.trackPoints[0] == converted.trackPoints[1],
          "the tracks have " + std::to_string(converted.trackPoints[0]) + " and " +
              std::to_string(converted.trackPoints[1]) + " points");
  if (defaults) {
    Require(converted.trackPoints[0] == converted.positionPlacemarks,
            counts + ", track points " + std::to_string(converted.trackPoints[0]));
  }
  Require(converted.waypointPlacemarks == waypoints,
          "waypoint placemarks " + std::to_string(converted.waypointPlacemarks) +
              " for sentences " + std::to_string(waypoints));
  return 0;
}
