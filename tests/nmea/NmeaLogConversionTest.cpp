#include "nmea/NmeaLogConversion.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench/NmeaLogGenerator.h"
#include "fakes/FakePlacementSystem.h"
#include "kml/KmlSection.h"
#include "lorvane/WebAddresses.h"
#include "nmea/Statistics.h"
#include "platform/ConversionError.h"
#include "support/DocumentChecks.h"
#include "support/TempFolder.h"

namespace lorvane::nmea {
namespace {

using support::ExpectedDocument;
using support::ReadFileBytes;
using support::ScopedTempFolder;
using support::XmlProblem;

// Converts with the real placement, recording every progress text.
struct RecordedRun {
  std::int32_t count = 0;
  std::vector<std::string> progress;
};

RecordedRun Convert(const std::string& logPath, const options::ConversionOptions& options = {}) {
  RecordedRun run;
  run.count = ConvertNmeaLog(logPath, options, [&](std::string_view text) {
                run.progress.emplace_back(text);
              }).Count;
  return run;
}

std::string Progress(int positions, int percent) {
  return "&Convert GPS log and open the KML file in Google Earth - scanning position " +
         std::to_string(positions) + " ... (" + std::to_string(percent) + "%)";
}

TEST(ConvertNmeaLog, MissingLogOrFolderCreatesNothingAndReportsNothing) {
  ScopedTempFolder folder;
  const std::string subfolder = folder.Path() + "logs.nmea";
  ASSERT_TRUE(std::filesystem::create_directory(subfolder));
  for (const std::string& path : {folder.Path() + "missing.nmea", subfolder}) {
    SCOPED_TRACE(path);
    const RecordedRun run = Convert(path);
    EXPECT_EQ(run.count, 0);
    EXPECT_TRUE(run.progress.empty());
  }
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"logs.nmea"});
}

// A log without positions fails: it leaves no document.
TEST(ConvertNmeaLog, EmptyAndOneByteLogsLeaveNoDocument) {
  for (const std::string_view log : {std::string_view(""), std::string_view("$")}) {
    SCOPED_TRACE(log);
    ScopedTempFolder folder;
    const std::string logPath = folder.WriteFile("track.nmea", log);
    const RecordedRun run = Convert(logPath);
    EXPECT_EQ(run.count, 0);
    EXPECT_TRUE(run.progress.empty());
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"track.nmea"});
  }
}

TEST(ConvertNmeaLog, ReportsProgressOncePerSentenceEndingAt100Percent) {
  ScopedTempFolder folder;
  // Sentences end after 2, 29 and 100 bytes; 29 of 100 shows 28, as the
  // quotient is taken before the multiplication.
  const std::string log = "$" + std::string(26, 'A') + "$" + std::string(72, 'B');
  ASSERT_EQ(log.size(), 100u);
  const RecordedRun run = Convert(folder.WriteFile("track.nmea", log));
  EXPECT_EQ(run.progress,
            (std::vector<std::string>{Progress(0, 2), Progress(0, 28), Progress(0, 100)}));
}

TEST(ConvertNmeaLog, ReportsOneProgressTextPerSentenceOfARealLog) {
  ScopedTempFolder folder;
  const std::string log =
      "$GPRMC,120000,A,4807.038,N,01131.000,E,0,0,141226,,*00\r\n"
      "$GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*00\r\n"
      "$GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1*39\r\n";
  const RecordedRun run = Convert(folder.WriteFile("track.nmea", log));
  ASSERT_EQ(run.progress.size(), 4u);  // the lone "$" first, then three sentences
  // The open epoch is written after the last report: it counts in the
  // result, not in the progress.
  EXPECT_EQ(run.progress.back(), Progress(0, 100));
  EXPECT_EQ(run.count, 1);
}

constexpr std::string_view kOnePosition =
    "$GPRMC,120000.00,A,4807.0380,N,01131.0000,E,10.0,84.4,141226,,,A*54\r\n";

TEST(ConvertNmeaLog, FrameFollowsTheOptions) {
  ScopedTempFolder folder;
  const std::string logPath = folder.WriteFile("track.nmea", kOnePosition);
  options::ConversionOptions options;
  options.DisplayOpenStreetMapLayer = true;
  options.HeightRepresentsVelocity = false;
  Convert(logPath, options);
  const std::string document = ReadFileBytes(logPath + ".kml");
  EXPECT_NE(document.find("<name>GPS-Track (Height)</name>"), std::string::npos);
  EXPECT_EQ(document.find("GPS-Track (Speed)"), std::string::npos);
  EXPECT_NE(document.find("<NetworkLink><name>OpenStreetMap layer</name><open>0</open>"
                          "<description>"),
            std::string::npos);
  EXPECT_EQ(document.find("<visibility>"), std::string::npos);
  EXPECT_EQ(XmlProblem(document), "");
}

TEST(ConvertNmeaLog, WritesIntoTheFolderThatPlacementChooses) {
  ScopedTempFolder logFolder;
  ScopedTempFolder tempFolder;
  const std::string logPath = logFolder.WriteFile("track.nmea", kOnePosition);
  fakes::FakePlacementSystem placement;
  placement.TempFolderValue = tempFolder.Path();
  placement.ProbeSucceeds = false;
  const kml::WrittenDocument written = ConvertNmeaLog(logPath, {}, {}, placement);
  EXPECT_EQ(written.Path, tempFolder.Path() + "track.nmea.kml");
  EXPECT_EQ(logFolder.Names(), std::vector<std::string>{"track.nmea"});
  EXPECT_EQ(tempFolder.Names(), std::vector<std::string>{"track.nmea.kml"});
}

TEST(ConvertNmeaLog, AFailedRunKeepsTheEarlierDocumentAndLeavesNothingBehind) {
  ScopedTempFolder folder;
  // Larger than one read block, so that reading goes on after the first
  // sentences have been handled.
  std::string log;
  while (log.size() < (1u << 20)) log += "$GPTXT,01,01,02,filler*00\r\n";
  const std::string logPath = folder.WriteFile("track.nmea", log);
  folder.WriteFile("track.nmea.kml", "earlier document");

#ifndef _WIN32
  // A log cut short while it is read. (Windows reads a log without sharing:
  // nobody can cut it short meanwhile.)
  EXPECT_THROW(
      ConvertNmeaLog(logPath, {},
                     [&](std::string_view) { ASSERT_EQ(::truncate(logPath.c_str(), 0), 0); }),
      platform::ConversionError);
  EXPECT_EQ(ReadFileBytes(logPath + ".kml"), "earlier document");
#endif

  // Any failure that passes through the run.
  folder.WriteFile("track.nmea", log);
  EXPECT_THROW(ConvertNmeaLog(logPath, {},
                              [](std::string_view) { throw platform::ConversionError("stop"); }),
               platform::ConversionError);
  EXPECT_EQ(ReadFileBytes(logPath + ".kml"), "earlier document");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"track.nmea", "track.nmea.kml"}));
}

TEST(ConvertNmeaLog, FailsWhenTheDocumentCannotBeCreated) {
  ScopedTempFolder folder;
  const std::string logPath = folder.WriteFile("track.nmea", "$GPGGA\r\n");
  fakes::FakePlacementSystem placement;
  placement.TempFolderValue = folder.Path() + "missing/";
  placement.ProbeSucceeds = false;
  EXPECT_THROW(ConvertNmeaLog(logPath, {}, {}, placement), platform::ConversionError);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"track.nmea"});
}

// A log of `epochs` seconds from the project's generator.
std::string GeneratedLog(std::uint64_t epochs) {
  bench::GeneratorSettings settings;
  settings.Epochs = epochs;
  std::ostringstream out;
  bench::GenerateNmeaLog(settings, out);
  return out.str();
}

// A sentence of no kind the conversion knows, `length` bytes long.
std::string IgnoredSentence(std::size_t length) {
  return "$GPTXT," + std::string(length, 'x') + "\r\n";
}

// A long log's positions are written straight to their place in the
// document, at an offset guessed from the first of them. Bytes that carry no
// position, before or after them, throw the guessed count of positions off
// by a digit either way; the document must not change by a byte.
TEST(ConvertNmeaLog, WritesLongLogsAlikeWhereverTheirPositionsWereGuessedToStart) {
  struct MisleadCase {
    const char* name;
    std::uint64_t epochs;
    std::size_t junkBefore;
    std::size_t junkAfter;
  };
  const MisleadCase cases[] = {
      // 3,500 positions guessed as more than 10,000.
      {"guessed long", 3500, 0, 6u << 20},
      // 10,500 positions guessed as fewer than 10,000.
      {"guessed short", 10500, 5u << 20, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempFolder plainFolder;
    ScopedTempFolder misledFolder;
    const std::string log = GeneratedLog(c.epochs);
    const std::string plainLog = plainFolder.WriteFile("drive.nmea", log);
    const std::string misledLog = misledFolder.WriteFile(
        "drive.nmea", (c.junkBefore > 0 ? IgnoredSentence(c.junkBefore) : "") + log +
                          (c.junkAfter > 0 ? IgnoredSentence(c.junkAfter) : ""));

    EXPECT_EQ(ConvertNmeaLog(plainLog, {}).Count, static_cast<std::int32_t>(c.epochs));
    EXPECT_EQ(ConvertNmeaLog(misledLog, {}).Count, static_cast<std::int32_t>(c.epochs));
    const std::string plain = ReadFileBytes(plainLog + ".kml");
    // Long enough that the positions went to the document while being written.
    ASSERT_GT(plain.size(), 2u * kml::KmlSection::kDefaultMemoryLimit);
    EXPECT_EQ(XmlProblem(plain), "");
    EXPECT_NE(plain.find(std::to_string(c.epochs) + " positions listed"), std::string::npos);
    const std::string misled = ReadFileBytes(misledLog + ".kml");
    EXPECT_EQ(misled.size(), plain.size());
    EXPECT_TRUE(misled == plain);
    EXPECT_EQ(misledFolder.Names(), (std::vector<std::string>{"drive.nmea", "drive.nmea.kml"}));
  }
}

// Statistics of a run with the given counts.
std::string Statistics(std::int32_t positions, std::int64_t used, std::int64_t seen,
                       long double hdop, const std::string& separator = ".",
                       std::string_view logPath = "/data/track.nmea") {
  return StatisticsText({positions, used, seen, hdop}, separator, logPath);
}

const std::string kHeader =
    "This&nbsp;GPS&nbsp;track&nbsp;was&nbsp;created&nbsp;by&nbsp;<A HREF=\"" +
    std::string(kWebBaseUrl) + "\">Lorvane</A><BR>";

TEST(StatisticsText, ShowsTheAveragesRoundedHalfAwayFromZero) {
  EXPECT_EQ(Statistics(4, 29, 40, 4.5L),
            kHeader +
                "4 positions listed<BR>average&nbsp;number&nbsp;of&nbsp;satellites:&nbsp;"
                "7.3&nbsp;/&nbsp;10.0<BR>average HDOP: 1.125<BR><BR>file : track.nmea");
  EXPECT_EQ(Statistics(4, 29, 40, 4.5L, ","),
            kHeader +
                "4 positions listed<BR>average&nbsp;number&nbsp;of&nbsp;satellites:&nbsp;"
                "7,3&nbsp;/&nbsp;10,0<BR>average HDOP: 1,125<BR><BR>file : track.nmea");
}

TEST(StatisticsText, FallsBackWithoutPositions) {
  EXPECT_EQ(Statistics(0, 0, 0, 0), kHeader + "no statistic available");
  EXPECT_EQ(Statistics(0, 7, 9, 1.5L), kHeader + "no statistic available");
}

TEST(StatisticsText, WritesTheFileNameInItsSafeForm) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/a/b/plain.nmea", "plain.nmea"},
      {"plain.nmea", "plain.nmea"},
      {"/a/x<&>\"'.nmea", "x&lt;&amp;&gt;&quot;&#39;.nmea"},
      {"/a/line\nbreak\t.nmea", "linebreak.nmea"},
      {"/a/M\xfcnchen.nmea", "M\xc3\xbcnchen.nmea"},
      {"/a/]]>.nmea", "]]&gt;.nmea"},
  };
  for (const auto& [path, shown] : cases) {
    const std::string text = Statistics(1, 5, 8, 1.0L, ".", path);
    EXPECT_EQ(text.substr(text.find("file : ") + 7), shown) << path;
  }
}

}  // namespace
}  // namespace lorvane::nmea
