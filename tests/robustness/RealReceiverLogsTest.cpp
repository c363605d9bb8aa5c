// Logs captured from real receivers by other projects, kept beside the
// repository (never in it): each converts to a well-formed document, and an
// independent KML reader (GDAL's ogrinfo) finds one point per position
// placemark and per waypoint, and the two tracks through every position.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "robustness/DocumentPlacemarks.h"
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

std::vector<fs::path> CorpusLogs() {
  std::vector<fs::path> logs;
  for (const auto& entry : fs::directory_iterator(kCorpus)) {
    if (entry.is_regular_file() && entry.path().extension() != ".md") logs.push_back(entry.path());
  }
  std::sort(logs.begin(), logs.end());
  return logs;
}

TEST(RealReceiverLogs, ConvertAndReadBackWithTheirPointsAndTracks) {
  if (!platform::FolderExists(kCorpus)) GTEST_SKIP() << "no corpus at " << kCorpus;
  if (!platform::RegularFileExists(kOgrInfo)) GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
  const std::vector<fs::path> logs = CorpusLogs();
  ASSERT_FALSE(logs.empty());

  int allPositions = 0;
  for (const fs::path& source : logs) {
    SCOPED_TRACE(source.filename().string());
    support::ScopedTempFolder folder;
    const std::string bytes = ReadFileBytes(source.string());
    const std::string log = folder.WriteFile(source.filename().string(), bytes);
    const std::string document = log + ".kml";

    const auto result = support::RunProgram(LORVANE_CONVERT_PROGRAM, {"--defaults", log});
    int count = 0;
    if (result.exitCode == 0) {
      std::smatch match;
      ASSERT_TRUE(std::regex_match(result.out, match, std::regex("(.*)\t([0-9]+)\n")))
          << result.out;
      EXPECT_EQ(match[1], document);
      count = std::stoi(match[2]);
    } else {
      EXPECT_EQ(result.err, log + ": Error: No NMEA data found in file.\n");
    }
    allPositions += count;

    const std::string text = ReadFileBytes(document);
    EXPECT_EQ(support::XmlProblem(text), "");
    const robustness::DocumentPlacemarks placemarks = robustness::CountPlacemarks(text);
    // With the default options every position is shown, with or without a fix.
    EXPECT_EQ(placemarks.positions, count);
    EXPECT_EQ(placemarks.tracks, 2);
    EXPECT_EQ(placemarks.waypoints, Occurrences(bytes, "$GPWPL"));

    const ReaderFeatures features = ReadFeatures(document);
    EXPECT_EQ(features.points, placemarks.positions + placemarks.waypoints);
    EXPECT_EQ(features.lineStringPoints, (std::vector<int>{count, count}));
  }
  // The logs hold thousands of positions between them; none at all would
  // mean that the test looked at nothing.
  EXPECT_GT(allPositions, 1000);
}

}  // namespace
}  // namespace lorvane
