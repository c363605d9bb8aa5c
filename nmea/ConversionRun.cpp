#include "nmea/ConversionRun.h"

#include <array>
#include <charconv>
#include <span>
#include <vector>

#include "lorvane/WebAddresses.h"
#include "nmea/KmlEscaping.h"
#include "nmea/NumberFormat.h"
#include "nmea/PositionPipeline.h"
#include "nmea/SentenceAssembly.h"
#include "nmea/SentenceInterpretation.h"
#include "platform/ConversionError.h"
#include "platform/FileSystem.h"
#include "platform/InputFile.h"
#include "platform/Locale.h"

namespace lorvane::nmea {
namespace {

constexpr std::string_view kNoStatistics = "no statistic available";
constexpr std::size_t kReadBlockSize = 256u << 10;

// The log in large blocks, one read per block.
class BlockReader {
 public:
  explicit BlockReader(platform::InputFile& input) : input_(input), block_(kReadBlockSize) {}

  // The next bytes of the log. The caller never asks past the size taken at
  // opening; a file that ends before it was cut short while being read.
  std::span<const char> NextBlock() {
    const std::size_t count = input_.Read(block_);
    if (count == 0) throw ConversionError("the log ended before its size was read");
    return {block_.data(), count};
  }

 private:
  platform::InputFile& input_;
  std::vector<char> block_;
};

void AppendDecimal(std::string& out, std::int64_t value) {
  std::array<char, 24> digits;
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  out.append(digits.data(), result.ptr);
}

void WriteTrackHeads(ConversionRun& run) {
  for (KmlSection* section : {&run.PlainTrackSection, &run.ProfileTrackSection}) {
    const bool plain = section == &run.PlainTrackSection;
    WriteKmlLine(*section, "<Placemark>");
    if (plain) {
      WriteKmlLine(*section, "<name>GPS-Track</name>");
    } else if (run.Options.HeightRepresentsVelocity) {
      WriteKmlLine(*section, "<name>GPS-Track (Speed)</name>");
    } else {
      WriteKmlLine(*section, "<name>GPS-Track (Height)</name>");
    }
    WriteKmlLine(*section, "<Style>");
    WriteKmlLine(*section, "<IconStyle>");
    WriteKmlLine(*section, "<Icon>");
    WriteKmlLine(*section, "<href>" + std::string(kWebBaseUrl) + "gpsposicon_rect.png</href>");
    WriteKmlLine(*section, "</Icon>");
    WriteKmlLine(*section, "</IconStyle>");
    WriteKmlLine(*section, "<LineStyle>");
    WriteKmlLine(*section, plain ? "<color>87FFFFFF</color>" : "<color>870000FF</color>");
    WriteKmlLine(*section, "<width>1</width>");
    WriteKmlLine(*section, "</LineStyle>");
    WriteKmlLine(*section, "</Style>");
    if (plain) {
      WriteKmlLine(*section, "\t<LineString id=\"khLineString553\">");
      WriteKmlLine(*section, "\t\t<tessellate>1</tessellate>");
    } else {
      WriteKmlLine(*section, "\t<LineString>");
      WriteKmlLine(*section, "\t\t<tessellate>1</tessellate>");
      WriteKmlLine(*section, "\t\t<altitudeMode>relativeToGround</altitudeMode>");
    }
    WriteKmlLine(*section, "\t\t<coordinates>");
  }
}

void WriteDocumentHead(KmlTarget& document) {
  WriteKmlLine(document, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  WriteKmlLine(document, "<kml xmlns=\"http://earth.google.com/kml/2.1\">");
  WriteKmlLine(document, "<Folder>");
  WriteKmlLine(document, "<name>GPS-Track by Lorvane</name>");
  WriteKmlLine(document, "<open>1</open>");
}

void WriteWaypointsHead(KmlTarget& waypoints) {
  WriteKmlLine(waypoints, "<Folder>");
  WriteKmlLine(waypoints, "<name>Waypoints</name>");
  WriteKmlLine(waypoints, "<open>0</open>");
}

void ReadSentences(ConversionRun& run, platform::InputFile& input,
                   const ProgressCallback& progress) {
  BlockReader reader(input);
  const std::uint64_t size = input.Size();
  AssembleSentenceBlocks(reader, size, run.SentenceText, [&](std::uint64_t position) {
    InterpretSentence(run);
    if (progress) progress(ProgressReport(run.PositionCount, position, size));
  });
}

void WriteNetworkLink(ConversionRun& run) {
  KmlTarget& document = *run.Document;
  WriteKmlLine(document, "<NetworkLink>");
  WriteKmlLine(document, "<name>OpenStreetMap layer</name>");
  WriteKmlLine(document, "<open>0</open>");
  if (!run.Options.DisplayOpenStreetMapLayer) WriteKmlLine(document, "<visibility>0</visibility>");
  WriteKmlLine(document,
               "<description><![CDATA[This layer shows the free map data of <a href=\"" +
                   std::string(kOpenStreetMapSiteUrl) + "\">" +
                   std::string(kOpenStreetMapSiteHost) + "</a>.]]></description>");
  WriteKmlLine(document, "<Url>");
  WriteKmlLine(document, "<href>" + std::string(kMapLayerServiceUrl) +
                             "/osm/OpenStreetMapLayerForGoogleEarth.php4?Color=bbffffff&amp;"
                             "BaseSide=" +
                             std::string(kTileServerHost) + "&amp;</href>");
  WriteKmlLine(document, "<viewRefreshMode>onStop</viewRefreshMode>");
  WriteKmlLine(document, "<viewRefreshTime>1</viewRefreshTime>");
  WriteKmlLine(document, "</Url>");
  WriteKmlLine(document, "</NetworkLink>");
}

// `positions` is the run that wrote the positions and the tracks and holds
// their counts; `run` holds the document and the waypoints.
void AssembleDocument(ConversionRun& run, ConversionRun& positions, std::string_view logPath) {
  KmlDocument& document = *run.Document;
  WriteKmlLine(document,
               "<description><![CDATA[" + StatisticsText(positions, logPath) + "]]></description>");
  WriteKmlLine(document, "<Folder>");
  WriteKmlLine(document, "<name>Positions</name>");

  for (KmlSection* track : {&positions.PlainTrackSection, &positions.ProfileTrackSection}) {
    WriteKmlLine(*track, "</coordinates>");
    WriteKmlLine(*track, "\t</LineString>");
    WriteKmlLine(*track, "</Placemark>");
  }
  WriteKmlLine(run.WaypointsSection, "</Folder>");

  positions.PositionsSection.CopyTo(document);
  WriteKmlLine(document, "</Folder>");
  positions.PlainTrackSection.CopyTo(document);
  positions.ProfileTrackSection.CopyTo(document);
  if (run.WaypointCount > 0) run.WaypointsSection.CopyTo(document);

  WriteNetworkLink(run);
  WriteKmlLine(document, "</Folder>");
  WriteKmlLine(document, "</kml>");
}

}  // namespace

ConversionRun::ConversionRun(const options::ConversionOptions& options,
                             std::string decimalSeparator)
    : Options(options), DecimalSeparator(std::move(decimalSeparator)) {}

std::string StatisticsText(const ConversionRun& run, std::string_view logPath) {
  std::string text =
      "This&nbsp;GPS&nbsp;track&nbsp;was&nbsp;created&nbsp;by&nbsp;<A HREF=\"" +
      std::string(kWebBaseUrl) + "\">Lorvane</A><BR>";
  // Division by zero does not fail in floating point; without positions
  // there is no average to show.
  if (run.PositionCount == 0) {
    text += kNoStatistics;
    return text;
  }
  const double count = run.PositionCount;
  AppendDecimal(text, run.PositionCount);
  text += " positions listed<BR>";
  text += "average&nbsp;number&nbsp;of&nbsp;satellites:&nbsp;";
  AppendFixed(text, static_cast<double>(run.SatellitesUsedSum) / count, 3, 1,
              run.DecimalSeparator);
  text += "&nbsp;/&nbsp;";
  AppendFixed(text, static_cast<double>(run.SatellitesSeenSum) / count, 3, 1,
              run.DecimalSeparator);
  text += "<BR>";
  text += "average HDOP: ";
  AppendFixed(text, run.HdopSum / static_cast<long double>(run.PositionCount), 5, 3,
              run.DecimalSeparator);
  text += "<BR><BR>";
  text += "file : ";
  const std::string_view fileName = logPath.substr(platform::FileNameStart(logPath));
  AppendHtmlEscaped(text, WithoutControlCharacters(ToUtf8(fileName)));
  return text;
}

std::int32_t ConvertNmeaLog(const std::string& logPath, const options::ConversionOptions& options,
                            const ProgressCallback& progress,
                            const util::PlacementSystem& placement) {
  if (!platform::RegularFileExists(logPath)) return 0;

  ConversionRun run(options, platform::DecimalSeparator());
  platform::InputFile input(logPath);
  run.Document = std::make_unique<KmlDocument>(
      util::GetWritableFileName(logPath + ".kml", placement));
  // A second run writes the positions and the tracks on a thread of its own
  // while this one reads on; it holds their sections, counts and sums.
  ConversionRun positions(options, run.DecimalSeparator);
  PositionPipeline pipeline(positions);
  run.Pipeline = &pipeline;

  WriteTrackHeads(positions);
  WriteDocumentHead(*run.Document);
  WriteWaypointsHead(run.WaypointsSection);

  ReadSentences(run, input, progress);
  FinishOpenEpoch(run);
  pipeline.Finish();

  AssembleDocument(run, positions, logPath);
  run.Document->Commit();
  return positions.PositionCount;
}

}  // namespace lorvane::nmea
