#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "platform/FileSystem.h"
#include "support/DocumentChecks.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

namespace lorvane {
namespace {

const std::string kOgrInfo = "/usr/bin/ogrinfo";

// Feature counts per layer as GDAL's KML reader sees the document.
std::map<std::string, int> LayerFeatureCounts(const std::string& document) {
  const auto result = support::RunProgram(kOgrInfo, {"-ro", "-al", "-so", document});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  std::map<std::string, int> counts;
  std::istringstream lines(result.out);
  std::string line, layer;
  while (std::getline(lines, line)) {
    if (line.rfind("Layer name: ", 0) == 0) layer = line.substr(12);
    if (line.rfind("Feature Count: ", 0) == 0) counts[layer] = std::stoi(line.substr(15));
  }
  return counts;
}

// The seconds of `log` whose RMC and GGA sentences carry no latitude at all:
// positions without coordinates, which are drawn nowhere.
int SecondsWithoutCoordinates(const std::string& log) {
  std::map<std::string, bool> located;  // by the time field
  std::istringstream lines(log);
  std::string line;
  const std::regex sentence(R"(\$GP(RMC|GGA),([0-9]{6})[^,]*,(?:[AV],)?([^,]*),.*)");
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::smatch match;
    if (!std::regex_match(line, match, sentence)) continue;
    located[match[2]] = located[match[2]] || !match[3].str().empty();
  }
  int without = 0;
  for (const auto& [second, hasCoordinates] : located) without += hasCoordinates ? 0 : 1;
  return without;
}

int CountOccurrences(const std::string& text, const std::string& what) {
  int count = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// The sample drive, converted by the command-line tool, read back by an
// independent KML reader: one point per position that has coordinates and
// per waypoint, and the two tracks.
TEST(IndependentReader, ReadsOneFeaturePerPositionAndWaypoint) {
  if (!platform::RegularFileExists(kOgrInfo)) GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
  support::ScopedTempFolder folder;
  const std::string log =
      support::ReadFileBytes(std::string(LORVANE_SOURCE_DIR) + "/examples/sample.nmea");
  const std::string logPath = folder.WriteFile("sample.nmea", log);

  const auto result = support::RunProgram(LORVANE_CONVERT_PROGRAM, {"--defaults", logPath});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  std::smatch match;
  ASSERT_TRUE(std::regex_match(result.out, match, std::regex("(.*)\t([0-9]+)\n")));
  const std::string document = match[1];
  const int positions = std::stoi(match[2]);
  EXPECT_GT(positions, 500);
  EXPECT_EQ(support::XmlProblem(support::ReadFileBytes(document)), "");

  const auto counts = LayerFeatureCounts(document);
  // With the defaults every position with coordinates is shown.
  EXPECT_EQ(SecondsWithoutCoordinates(log), 10);
  EXPECT_EQ(counts.at("Positions"), positions - SecondsWithoutCoordinates(log));
  EXPECT_EQ(counts.at("Waypoints"), CountOccurrences(log, "$GPWPL"));
  EXPECT_EQ(counts.at("GPS-Track by Lorvane"), 2);
}

// The same drive as a self-contained document: GDAL reads the archive
// with its LIBKML driver, and doc.kml inside it through /vsizip/ with its
// KML driver, and finds what it finds in the KML; Info-ZIP's unzip finds
// every entry whole.
TEST(IndependentReader, ReadsTheArchiveAsTheDocument) {
  if (!platform::RegularFileExists(kOgrInfo)) GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
  support::ScopedTempFolder folder;
  const std::string logPath = folder.WriteFile(
      "sample.nmea",
      support::ReadFileBytes(std::string(LORVANE_SOURCE_DIR) + "/examples/sample.nmea"));
  for (const char* option : {"SelfContainedDocument=off", "SelfContainedDocument=on"}) {
    const auto run =
        support::RunProgram(LORVANE_CONVERT_PROGRAM, {"--defaults", "--option", option, logPath});
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
  const auto fromKml = LayerFeatureCounts(logPath + ".kml");
  ASSERT_EQ(fromKml.size(), 3u);
  EXPECT_EQ(LayerFeatureCounts(logPath + ".kmz"), fromKml);
  EXPECT_EQ(LayerFeatureCounts("/vsizip/" + logPath + ".kmz/doc.kml"), fromKml);
  if (platform::RegularFileExists("/usr/bin/unzip")) {
    const auto tested = support::RunProgram("/usr/bin/unzip", {"-tq", logPath + ".kmz"});
    EXPECT_EQ(tested.exitCode, 0) << tested.out << tested.err;
  }
}

}  // namespace
}  // namespace lorvane
