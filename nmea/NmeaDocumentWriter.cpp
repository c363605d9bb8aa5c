#include "nmea/NmeaDocumentWriter.h"

#include <algorithm>
#include <cmath>

#include "kml/KmlFrame.h"
#include "kml/KmlLine.h"
#include "lorvane/WebAddresses.h"
#include "nmea/PictureAddresses.h"
#include "nmea/Statistics.h"

namespace lorvane::nmea {
namespace {

using kml::WriteKmlLine;

void WriteTrackHead(kml::KmlTarget& track, bool plain, const options::ConversionOptions& options) {
  const bool heightRepresentsVelocity = options.HeightRepresentsVelocity;
  WriteKmlLine(track, "<Placemark>");
  if (plain) {
    WriteKmlLine(track, "<name>GPS-Track</name>");
  } else if (heightRepresentsVelocity) {
    WriteKmlLine(track, "<name>GPS-Track (Speed)</name>");
  } else {
    WriteKmlLine(track, "<name>GPS-Track (Height)</name>");
  }
  WriteKmlLine(track, "<Style>");
  WriteKmlLine(track, "<IconStyle>");
  WriteKmlLine(track, "<Icon>");
  WriteKmlLine(track, "<href>" + PositionIconAddress(options, kSquareIconName) + "</href>");
  WriteKmlLine(track, "</Icon>");
  WriteKmlLine(track, "</IconStyle>");
  WriteKmlLine(track, "<LineStyle>");
  WriteKmlLine(track, plain ? "<color>87FFFFFF</color>" : "<color>870000FF</color>");
  WriteKmlLine(track, "<width>1</width>");
  WriteKmlLine(track, "</LineStyle>");
  WriteKmlLine(track, "</Style>");
  if (plain) {
    WriteKmlLine(track, "\t<LineString id=\"khLineString553\">");
    WriteKmlLine(track, "\t\t<tessellate>1</tessellate>");
  } else {
    WriteKmlLine(track, "\t<LineString>");
    WriteKmlLine(track, "\t\t<tessellate>1</tessellate>");
    WriteKmlLine(track, "\t\t<altitudeMode>relativeToGround</altitudeMode>");
  }
  WriteKmlLine(track, "\t\t<coordinates>");
}

void WriteTrackTail(kml::KmlTarget& track) {
  WriteKmlLine(track, "</coordinates>");
  WriteKmlLine(track, "\t</LineString>");
  WriteKmlLine(track, "</Placemark>");
}

// With time stamps the top folder is a Document, the one container that may
// hold the Schema of the track's data arrays.
void WriteDocumentHead(kml::KmlTarget& document, bool timeStamps) {
  WriteKmlLine(document, kml::kXmlDeclaration);
  WriteKmlLine(document, timeStamps ? kml::kKml22StartTag : kml::kKmlStartTag);
  WriteKmlLine(document, timeStamps ? "<Document>" : "<Folder>");
  WriteKmlLine(document, "<name>GPS-Track by Lorvane</name>");
  WriteKmlLine(document, "<open>1</open>");
}

void WriteWaypointsHead(kml::KmlTarget& waypoints) {
  WriteKmlLine(waypoints, "<Folder>");
  WriteKmlLine(waypoints, "<name>Waypoints</name>");
  WriteKmlLine(waypoints, "<open>0</open>");
}

// With time stamps in the order of KML 2.2: visibility before open, and the
// address in a Link (Url is its older name).
void WriteNetworkLink(kml::KmlTarget& document, const options::ConversionOptions& options) {
  const bool kml22 = options.TimeStamps;
  WriteKmlLine(document, "<NetworkLink>");
  WriteKmlLine(document, "<name>OpenStreetMap layer</name>");
  if (kml22 && !options.DisplayOpenStreetMapLayer) {
    WriteKmlLine(document, "<visibility>0</visibility>");
  }
  WriteKmlLine(document, "<open>0</open>");
  if (!kml22 && !options.DisplayOpenStreetMapLayer) {
    WriteKmlLine(document, "<visibility>0</visibility>");
  }
  WriteKmlLine(document, "<description><![CDATA[This layer shows the free map data of <a href=\"" +
                             std::string(kOpenStreetMapSiteUrl) + "\">" +
                             std::string(kOpenStreetMapSiteHost) + "</a>.]]></description>");
  WriteKmlLine(document, kml22 ? "<Link>" : "<Url>");
  WriteKmlLine(document, "<href>" + std::string(kMapLayerServiceUrl) +
                             "/osm/OpenStreetMapLayerForGoogleEarth.php4?Color=bbffffff&amp;"
                             "BaseSide=" +
                             std::string(kTileServerHost) + "&amp;</href>");
  WriteKmlLine(document, "<viewRefreshMode>onStop</viewRefreshMode>");
  WriteKmlLine(document, "<viewRefreshTime>1</viewRefreshTime>");
  WriteKmlLine(document, kml22 ? "</Link>" : "</Url>");
  WriteKmlLine(document, "</NetworkLink>");
}

// What stands between the document's head and its positions: the
// statistics, and with time stamps the view over the whole drive and the
// Schema of the track's data arrays.
void WritePositionsOpening(kml::KmlTarget& document, std::string_view statistics,
                           const options::ConversionOptions& options, const DriveSpan& drive) {
  WriteKmlLine(document, "<description><![CDATA[" + std::string(statistics) + "]]></description>");
  if (options.TimeStamps) {
    std::string view;
    drive.AppendView(view);
    WriteKmlLine(document, view);
    WriteTrackSchema(document, options);
  }
  WriteKmlLine(document, "<Folder>");
  WriteKmlLine(document, "<name>Positions</name>");
}

// Room kept for the view over the whole drive to grow in once the positions
// have their place: its range and the digits of its middle.
constexpr std::uint64_t kDriveViewRoom = 48;

// Counts the bytes that a document would receive.
class KmlByteCount final : public kml::KmlTarget {
 public:
  KmlByteCount() : KmlTarget(true) {}
  void Append(std::string_view bytes) override { count_ += bytes.size(); }
  std::uint64_t Count() const noexcept { return count_; }

 private:
  std::uint64_t count_ = 0;
};

}  // namespace

NmeaDocumentWriter::NmeaDocumentWriter(const std::string& documentPath,
                                       const options::ConversionOptions& options,
                                       std::string decimalSeparator, std::uint64_t logSize,
                                       std::string logPath)
    : options_(options),
      logPath_(std::move(logPath)),
      logSize_(logSize),
      document_(options.SelfContainedDocument ? nullptr
                                              : std::make_unique<kml::KmlDocument>(documentPath)),
      archive_(options.SelfContainedDocument ? std::make_unique<kml::KmzArchive>(documentPath)
                                             : nullptr),
      positions_(options, std::move(decimalSeparator)) {
  WriteTrackHead(positions_.PlainTrackSection, true, options);
  WriteTrackHead(positions_.ProfileTrackSection, false, options);
  WriteDocumentHead(Head(), options.TimeStamps);
  WriteWaypointsHead(waypoints_);
  if (archive_) {
    // The positions open the archive's body: compressed as they leave
    // their memory, while the conversion goes on.
    positions_.PositionsSection.SpillInto(archive_->Body());
    return;
  }
  headLength_ = document_->Size();
  // Asked on the thread that writes the positions, which alone touches them.
  positions_.PositionsSection.OfferPlacement(*document_, [this] { return GuessPositionsStart(); });
}

kml::KmlTarget& NmeaDocumentWriter::Head() noexcept {
  return archive_ ? archive_->Head() : *document_;
}

kml::KmlTarget& NmeaDocumentWriter::Body() noexcept {
  return archive_ ? archive_->Body() : *document_;
}

// The statistics in front of the positions are known only at the end, but
// their length hangs on little more than the digits of the count and of the
// averages, and these seldom change once part of the log is read. The count
// is extrapolated from how far through the log the positions so far reach;
// the averages are taken as they stand.
std::optional<std::uint64_t> NmeaDocumentWriter::GuessPositionsStart() const {
  const std::uint64_t read = positions_.LogBytesReached;
  if (positions_.PositionCount <= 0 || read == 0 || read > logSize_) return std::nullopt;
  const PositionTotals sofar = positions_.Totals();
  const long double scale = static_cast<long double>(logSize_) / static_cast<long double>(read);
  // Hostile sums may not fit once scaled; they are held at the limits, which
  // only makes the guess wrong.
  const auto scaled = [scale](std::int64_t value) {
    constexpr long double kLimit = 9.2e18L;
    const long double wide =
        std::clamp(std::round(static_cast<long double>(value) * scale), -kLimit, kLimit);
    return static_cast<std::int64_t>(wide);
  };
  const PositionTotals guess{scaled(sofar.Count), scaled(sofar.SatellitesUsedSum),
                             scaled(sofar.SatellitesSeenSum), sofar.HdopSum * scale};
  KmlByteCount opening;
  WritePositionsOpening(opening, StatisticsText(guess, positions_.DecimalSeparator, logPath_),
                        options_, positions_.Drive);
  // The view over the whole drive grows with the drive, a few characters at
  // most: room is kept for it, and Finish fills what is left with blanks.
  const std::uint64_t viewRoom = options_.TimeStamps ? kDriveViewRoom : 0;
  return headLength_ + opening.Count() + viewRoom;
}

kml::WrittenDocument NmeaDocumentWriter::Finish(std::int32_t waypointCount) {
  WritePositionsOpening(Head(),
                        StatisticsText(positions_.Totals(), positions_.DecimalSeparator, logPath_),
                        options_, positions_.Drive);
  if (document_ && options_.TimeStamps) document_->PadUpToRegion();
  WriteTrackTail(positions_.PlainTrackSection);
  WriteTrackTail(positions_.ProfileTrackSection);
  WriteKmlLine(waypoints_, "</Folder>");

  kml::KmlTarget& body = Body();
  positions_.PositionsSection.CopyTo(body);
  WriteKmlLine(body, "</Folder>");
  positions_.PlainTrackSection.CopyTo(body);
  positions_.ProfileTrackSection.CopyTo(body);
  if (positions_.TimedTrack) positions_.TimedTrack->CopyTo(body, options_);
  if (waypointCount > 0) waypoints_.CopyTo(body);

  // The two tracks' placemarks are always written.
  const std::int64_t placemarks =
      positions_.PlacemarksWritten + 2 +
      (positions_.TimedTrack && positions_.TimedTrack->HasPoints() ? 1 : 0) +
      (waypointCount > 0 ? waypointCount : 0);
  WriteNetworkLink(body, options_);
  WriteKmlLine(body, options_.TimeStamps ? "</Document>" : "</Folder>");
  WriteKmlLine(body, kml::kKmlEndTag);
  if (archive_) {
    // The archive carries the icons that the document shows: the tracks'
    // square always.
    std::vector<std::string_view> icons{kSquareIconName};
    if (positions_.PositionIconShown && !options_.HeightRepresentsVelocity) {
      icons.push_back(kCircleIconName);
    }
    if (waypointCount > 0) icons.push_back(kWaypointIconName);
    return {positions_.PositionCount, archive_->Commit(icons), placemarks};
  }
  return {positions_.PositionCount, document_->Commit(), placemarks};
}

}  // namespace lorvane::nmea
