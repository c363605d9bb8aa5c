#include "nmea/ConversionRun.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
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
    if (count == 0) throw platform::ConversionError("the log ended before its size was read");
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
    run.LogBytesRead = position;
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

// What stands between the document's head and its positions.
void WritePositionsOpening(KmlTarget& document, std::string_view statistics) {
  WriteKmlLine(document, "<description><![CDATA[" + std::string(statistics) + "]]></description>");
  WriteKmlLine(document, "<Folder>");
  WriteKmlLine(document, "<name>Positions</name>");
}

// Counts the bytes that a document would receive.
class KmlByteCount final : public KmlTarget {
 public:
  KmlByteCount() : KmlTarget(true) {}
  void Append(std::string_view bytes) override { count_ += bytes.size(); }
  std::uint64_t Count() const noexcept { return count_; }

 private:
  std::uint64_t count_ = 0;
};

PositionTotals TotalsOf(const ConversionRun& run) {
  return {run.PositionCount, run.SatellitesUsedSum, run.SatellitesSeenSum, run.HdopSum};
}

// Where the positions will begin in the document, guessed while they are
// being written: the statistics in front of them are known only at the end,
// but their length hangs on little more than the digits of the count and of
// the averages, and these seldom change once part of the log is read. The
// count is extrapolated from how far through the log the positions so far
// reach; the averages are taken as they stand. `headLength` is the length of
// the document before the statistics.
std::optional<std::uint64_t> GuessPositionsStart(const ConversionRun& positions,
                                                 std::uint64_t headLength,
                                                 std::uint64_t logSize,
                                                 std::string_view logPath) {
  const std::uint64_t read = positions.Record.LogBytesRead;
  if (positions.PositionCount <= 0 || read == 0 || read > logSize) return std::nullopt;
  const PositionTotals sofar = TotalsOf(positions);
  const long double scale = static_cast<long double>(logSize) / static_cast<long double>(read);
  // Hostile sums may not fit once scaled; they are held at the limits, which
  // only makes the guess wrong.
  const auto scaled = [scale](std::int64_t value) {
    constexpr long double kLimit = 9.2e18L;
    const long double wide = std::clamp(std::round(static_cast<long double>(value) * scale),
                                        -kLimit, kLimit);
    return static_cast<std::int64_t>(wide);
  };
  const PositionTotals guess{scaled(sofar.Count), scaled(sofar.SatellitesUsedSum),
                             scaled(sofar.SatellitesSeenSum),
                             sofar.HdopSum * scale};
  KmlByteCount opening;
  WritePositionsOpening(opening, StatisticsText(guess, positions.DecimalSeparator, logPath));
  return headLength + opening.Count();
}

// `positions` is the run that wrote the positions and the tracks and holds
// their counts; `run` holds the document and the waypoints.
void AssembleDocument(ConversionRun& run, ConversionRun& positions, std::string_view logPath) {
  KmlDocument& document = *run.Document;
  WritePositionsOpening(document, StatisticsText(positions, logPath));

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
  return StatisticsText(TotalsOf(run), run.DecimalSeparator, logPath);
}

std::string StatisticsText(const PositionTotals& totals, std::string_view decimalSeparator,
                           std::string_view logPath) {
  std::string text =
      "This&nbsp;GPS&nbsp;track&nbsp;was&nbsp;created&nbsp;by&nbsp;<A HREF=\"" +
      std::string(kWebBaseUrl) + "\">Lorvane</A><BR>";
  // Division by zero does not fail in floating point; without positions
  // there is no average to show.
  if (totals.Count == 0) {
    text += kNoStatistics;
    return text;
  }
  const auto count = static_cast<double>(totals.Count);
  AppendDecimal(text, totals.Count);
  text += " positions listed<BR>";
  text += "average&nbsp;number&nbsp;of&nbsp;satellites:&nbsp;";
  AppendFixed(text, static_cast<double>(totals.SatellitesUsedSum) / count, 3, 1,
              decimalSeparator);
  text += "&nbsp;/&nbsp;";
  AppendFixed(text, static_cast<double>(totals.SatellitesSeenSum) / count, 3, 1,
              decimalSeparator);
  text += "<BR>";
  text += "average HDOP: ";
  AppendFixed(text, totals.HdopSum / static_cast<long double>(totals.Count), 5, 3,
              decimalSeparator);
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
  // A long log's positions go straight to their place in the document.
  const std::uint64_t headLength = run.Document->Size();
  const std::uint64_t logSize = input.Size();
  positions.PositionsSection.OfferPlacement(
      *run.Document, [&positions, headLength, logSize, &logPath] {
        return GuessPositionsStart(positions, headLength, logSize, logPath);
      });

  ReadSentences(run, input, progress);
  FinishOpenEpoch(run);
  pipeline.Finish();

  AssembleDocument(run, positions, logPath);
  run.Document->Commit();
  return positions.PositionCount;
}

}  // namespace lorvane::nmea
