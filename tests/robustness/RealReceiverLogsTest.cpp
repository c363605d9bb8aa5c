// Logs captured from real receivers by other projects, kept beside the
// repository (never in it): each converts to a well-formed document with as
// many positions as its seconds, counted here without the converter; an
// independent KML reader (GDAL's ogrinfo) finds one point per position
// placemark and per waypoint, and the two tracks through every drawn
// position. A log without a position sentence of the GP talker is read
// with every talker on the first try, and says so; with every talker asked
// for, each log converts without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileSystem.h"
#include "robustness/DocumentPlacemarks.h"
#include "robustness/EpochCount.h"
#include "support/DocumentChecks.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

namespace lorvane {
namespace {

namespace fs = std::filesystem;
using support::ReadFileBytes;

const std::string kOgrInfo = "/usr/bin/ogrinfo";
const std::string kCorpus = LORVANE_CORPUS_DIR;

// What GDAL's KML reader finds in the document, whatever folder it is in.
struct ReaderFeatures {
  int points = 0;
  std::vector<int> lineStringPoints;  // one entry per line string feature
};

ReaderFeatures ReadFeatures(const std::string& document) {
  const auto result = support::RunProgram(kOgrInfo, {"-ro", "-al", "-geom=SUMMARY", document});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  ReaderFeatures features;
  std::istringstream lines(result.out);
  std::string line;
  const std::regex lineString("  LINESTRING : ([0-9]+) points");
  std::smatch match;
  while (std::getline(lines, line)) {
    if (line.rfind("  POINT", 0) == 0) ++features.points;
    if (std::regex_match(line, match, lineString)) {
      features.lineStringPoints.push_back(std::stoi(match[1]));
    }
  }
  return features;
}

int Occurrences(const std::string& text, const std::string& what) {
  int count = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// The pop-ups' satellite rows ("9 of 12") that show more satellites used
// than in view. A receiver's sky is not listed before its first GSV group
// came whole, and never by a log without GSV sentences: rows that list no
// satellite ("9 of 0"), and those before the first row that shows the
// whole sky, are left out. The lists of several fixes merged into one
// second would show throughout the log.
std::vector<std::string> MoreUsedThanInView(const std::string& document) {
  std::vector<std::string> wrong;
  bool skyListed = false;
  for (const std::string& row : support::Between(document, "number of satellites: ", "<BR>")) {
    const std::size_t of = row.find(" of ");
    const int used = std::stoi(row.substr(0, of));
    const int inView = std::stoi(row.substr(of + 4));
    if (inView == 0) continue;
    if (used <= inView) {
      skyListed = true;
    } else if (skyListed && wrong.size() < 5) {
      wrong.push_back(row);
    }
  }
  return wrong;
}

std::vector<fs::path> CorpusLogs() {
  std::vector<fs::path> logs;
  for (const auto& entry : fs::directory_iterator(kCorpus)) {
    if (entry.is_regular_file() && entry.path().extension() != ".md") logs.push_back(entry.path());
  }
  std::sort(logs.begin(), logs.end());
  return logs;
}

// What converting one log gave.
struct LogResult {
  int positions = 0;
  // Read with every talker although the options asked for the GP talker.
  bool allSystemsNoted = false;
};

// Converts one log and reads its document back.
LogResult ConvertAndReadBack(const fs::path& source, bool allSystems) {
  SCOPED_TRACE(source.filename().string() + (allSystems ? ", every talker" : ", GP only"));
  support::ScopedTempFolder folder;
  const std::string bytes = ReadFileBytes(source.string());
  const std::string log = folder.WriteFile(source.filename().string(), bytes);
  const std::string document = log + ".kml";

  std::vector<std::string> arguments = {"--defaults", log};
  if (allSystems) arguments.insert(arguments.begin() + 1, {"--option", "AllSatelliteSystems=on"});
  const auto result = support::RunProgram(LORVANE_CONVERT_PROGRAM, arguments);
  // Without a GP position sentence, the other talkers' ones are read.
  const bool everyTalkerInstead = !allSystems &&
                                  !robustness::HoldsPositionSentences(bytes, false) &&
                                  robustness::HoldsPositionSentences(bytes, true);
  const robustness::EpochCount expected =
      robustness::CountEpochs(bytes, allSystems || everyTalkerInstead);
  LogResult converted;
  if (result.exitCode != 0) {
    EXPECT_FALSE(allSystems) << result.err;
    EXPECT_FALSE(everyTalkerInstead) << result.err;
    EXPECT_EQ(result.err.rfind(log + ": Error: No NMEA data found in file.\n", 0), 0u)
        << result.err;
    EXPECT_EQ(result.err.find("It is not a text file"), std::string::npos) << result.err;
    EXPECT_EQ(expected.epochs, 0);
    // A run that fails leaves no document.
    EXPECT_FALSE(platform::RegularFileExists(document));
    return converted;
  }
  std::smatch match;
  EXPECT_TRUE(std::regex_match(result.out, match, std::regex("(.*)\t([0-9]+)\n"))) << result.out;
  if (match.size() != 3) return converted;
  EXPECT_EQ(match[1], document);
  converted.positions = std::stoi(match[2]);
  EXPECT_EQ(converted.positions, expected.epochs);
  // The notes: every talker read instead of the GP one alone, and a log
  // none of whose positions had a fix; nothing else.
  std::string notes = result.err;
  const std::string lead = log + ": note: This log holds $";
  const std::string end = " sentences only: all satellite systems were read.\n";
  const std::size_t firstEnd = notes.find('\n');
  converted.allSystemsNoted = notes.starts_with(lead) && firstEnd != std::string::npos &&
                              notes.substr(0, firstEnd + 1).ends_with(end);
  EXPECT_EQ(converted.allSystemsNoted, everyTalkerInstead) << result.err;
  if (converted.allSystemsNoted) notes.erase(0, firstEnd + 1);
  const bool noFix = expected.withoutFix == expected.epochs;
  EXPECT_EQ(notes, noFix ? log + ": note: None of the " + std::to_string(expected.epochs) +
                               " positions of this log has a fix: the map is empty.\n"
                         : "");

  const std::string text = ReadFileBytes(document);
  EXPECT_EQ(support::XmlProblem(text), "");
  const robustness::DocumentPlacemarks placemarks = robustness::CountPlacemarks(text);
  // With the default options every position with coordinates is shown,
  // with or without a fix.
  const int drawn = converted.positions - expected.withoutCoordinates;
  EXPECT_EQ(placemarks.positions, drawn);
  EXPECT_EQ(placemarks.tracks, 2);
  EXPECT_EQ(placemarks.waypoints, Occurrences(bytes, "$GPWPL"));
  // One log's receiver lost the end of a line, and with it most of a GSV
  // group: that second lists 2 of its 7 satellites.
  const std::vector<std::string> damagedGroup = source.filename() == "marineapi_Navibe-GM720.nmea"
                                                    ? std::vector<std::string>{"4 of 2"}
                                                    : std::vector<std::string>{};
  EXPECT_EQ(MoreUsedThanInView(text), damagedGroup);

  const ReaderFeatures features = ReadFeatures(document);
  EXPECT_EQ(features.points, placemarks.positions + placemarks.waypoints);
  EXPECT_EQ(features.lineStringPoints, (std::vector<int>{drawn, drawn}));
  return converted;
}

TEST(RealReceiverLogs, ConvertAndReadBackWithTheirPointsAndTracks) {
  if (!platform::FolderExists(kCorpus)) GTEST_SKIP() << "no corpus at " << kCorpus;
  if (!platform::RegularFileExists(kOgrInfo)) GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
  const std::vector<fs::path> logs = CorpusLogs();
  ASSERT_FALSE(logs.empty());

  // Each log is its own pair of programs (the converter, the reader): they
  // run a few at a time.
  const std::size_t atOnce = std::max(2u, std::thread::hardware_concurrency());
  int allPositions[2] = {0, 0};
  std::vector<std::string> noted;
  for (const bool allSystems : {false, true}) {
    for (std::size_t first = 0; first < logs.size(); first += atOnce) {
      std::vector<std::future<LogResult>> results;
      for (std::size_t i = first; i < std::min(logs.size(), first + atOnce); ++i) {
        results.push_back(std::async(std::launch::async, ConvertAndReadBack, logs[i], allSystems));
      }
      for (std::size_t i = 0; i < results.size(); ++i) {
        const LogResult result = results[i].get();
        allPositions[allSystems ? 1 : 0] += result.positions;
        if (result.allSystemsNoted) noted.push_back(logs[first + i].filename().string());
      }
    }
  }
  // The logs hold thousands of positions between them; none at all would
  // mean that the test looked at nothing. Every talker gives more.
  EXPECT_GT(allPositions[0], 1000);
  EXPECT_GT(allPositions[1], allPositions[0]);
  // The receivers that write no GP talker, one of them a raw dump with
  // binary frames between its sentences.
  EXPECT_EQ(noted, (std::vector<std::string>{
                       "gpsd_humminbird-M37.log", "gpsd_neo-m8n.log", "gpsd_quectel-l76k-dual.log",
                       "gpsd_quectel-l76k-nmea.log", "gpsd_ublox-zed-f9p-nmea.log"}));
}

}  // namespace
}  // namespace lorvane
