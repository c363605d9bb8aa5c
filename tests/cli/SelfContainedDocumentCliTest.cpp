// Self-contained documents through lorvane-convert: the archive holds
// doc.kml first, then exactly the pictures that it shows, each found under
// the name it is referred to by; and doc.kml is the document that the same
// options write without the archive, its picture references aside.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "lorvane/WebAddresses.h"
#include "platform/FileSystem.h"
#include "support/PngPixels.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"
#include "support/ZipContents.h"

namespace lorvane {
namespace {

using support::ReadFileBytes;
using support::RunProgram;
using support::ScopedTempFolder;

const std::string kConverter = LORVANE_CONVERT_PROGRAM;
const std::string kSelfContained = "SelfContainedDocument=on";

// The sample and three receivers' logs: GPS and GLONASS, two frequencies,
// and a route's waypoints.
const char* const kLogs[] = {
    LORVANE_SOURCE_DIR "/examples/sample.nmea",
    LORVANE_CORPUS_DIR "/gpsd_neo-m8n.log",
    LORVANE_CORPUS_DIR "/gpsd_quectel-l76k-dual.log",
    LORVANE_CORPUS_DIR "/marineapi_Garmin-GPS76_route.nmea",
};

// Every picture reference of a document: the values of href elements and
// of SRC attributes.
std::vector<std::string> PictureReferences(const std::string& document) {
  std::vector<std::string> references;
  for (const std::string& opening : {std::string("<href>"), std::string("SRC='")}) {
    const char closing = opening == "<href>" ? '<' : '\'';
    for (std::size_t at = document.find(opening); at != std::string::npos;
         at = document.find(opening, at + 1)) {
      const std::size_t start = at + opening.size();
      references.push_back(document.substr(start, document.find(closing, start) - start));
    }
  }
  return references;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
}

// doc.kml with its references turned back into the site's addresses: the
// icons', and each sky plot's, whose list stands in the link around it; the
// link's title, which only the archive's document has, goes.
std::string WithSiteAddresses(std::string document) {
  const std::string site(kWebBaseUrl);
  ReplaceAll(document, "files/gpsposicon_rect.png", site + "gpsposicon_rect.png");
  ReplaceAll(document, "files/gpsposicon_circle.png", site + "gpsposicon_circle.png");
  ReplaceAll(document, "files/gpswaypointicon.png", std::string(kTargetIconUrl));
  const std::string title = "' TITLE='";
  for (std::size_t at = document.find(title); at != std::string::npos;
       at = document.find(title, at)) {
    const std::size_t list = document.rfind("&Sat=", at) + 5;
    const std::string satellites = document.substr(list, document.find('&', list) - list);
    const std::size_t pathStart = document.find("<IMG SRC='", at) + 10;
    const std::size_t pathEnd = document.find('\'', pathStart);
    const std::string siteImage = "'><IMG SRC='" + site + "satviewimage.php4?Sat=" + satellites;
    document.replace(at, pathEnd - at, siteImage);
    at += siteImage.size();
  }
  return document;
}

TEST(SelfContainedDocument, HoldsTheDocumentFirstAndExactlyThePicturesItShows) {
  int converted = 0;
  for (const char* log : kLogs) {
    SCOPED_TRACE(log);
    if (!platform::RegularFileExists(log)) continue;
    ScopedTempFolder folder;
    const std::string copy = folder.WriteFile("drive.nmea", ReadFileBytes(log));
    const auto plain = RunProgram(kConverter, {"--defaults", copy});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const auto archived = RunProgram(kConverter, {"--defaults", "--option", kSelfContained, copy});
    ASSERT_EQ(archived.exitCode, 0) << archived.err;
    EXPECT_EQ(archived.out.substr(0, archived.out.find('\t')), copy + ".kmz");
    ++converted;

    std::string problem;
    const auto members = support::ReadZipMembers(ReadFileBytes(copy + ".kmz"), problem);
    ASSERT_FALSE(members.empty()) << problem;
    EXPECT_EQ(members.front().Name, "doc.kml");
    const std::string& document = members.front().Data;

    std::map<std::string, const std::string*> pictures;
    for (std::size_t i = 1; i < members.size(); ++i) {
      EXPECT_EQ(members[i].Name.rfind("files/", 0), 0u) << members[i].Name;
      EXPECT_TRUE(pictures.emplace(members[i].Name, &members[i].Data).second)
          << "twice: " << members[i].Name;
    }
    std::set<std::string> referenced;
    for (const std::string& reference : PictureReferences(document)) {
      if (reference.rfind("http", 0) == 0) {
        EXPECT_EQ(reference.find(kWebBaseUrl), std::string::npos)
            << "a picture from the site: " << reference;
        continue;
      }
      EXPECT_TRUE(pictures.contains(reference)) << "no entry for " << reference;
      referenced.insert(reference);
    }
    for (const auto& [name, bytes] : pictures) {
      EXPECT_TRUE(referenced.contains(name)) << "not shown: " << name;
      if (name.rfind("files/sky/", 0) != 0) continue;
      const auto picture = support::ReadPngPixels(*bytes);
      ASSERT_TRUE(picture.has_value()) << name;
      EXPECT_EQ(picture->Width, 200) << name;
      EXPECT_EQ(picture->Height, 200) << name;
    }
    EXPECT_EQ(WithSiteAddresses(document), ReadFileBytes(copy + ".kml"));
  }
  EXPECT_GT(converted, 0);
}

// The icons come before the sky plots, in a fixed order: the tracks' square,
// the positions' circle where the height shows the altitude, and for a
// document with waypoints the waypoint icon of its own.
TEST(SelfContainedDocument, PutsTheIconsItShowsFirstInTheirOrder) {
  struct Case {
    const char* heightShows;
    std::vector<std::string> icons;
  };
  const Case cases[] = {
      {"HeightRepresentsVelocity=on", {"files/gpsposicon_rect.png", "files/gpswaypointicon.png"}},
      {"HeightRepresentsVelocity=off",
       {"files/gpsposicon_rect.png", "files/gpsposicon_circle.png", "files/gpswaypointicon.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heightShows);
    ScopedTempFolder folder;
    const std::string log =
        folder.WriteFile("route.nmea",
                         "$GPRMC,120000.00,A,4807.0380,N,01131.0000,E,10.0,84.4,141226,,,A*54\r\n"
                         "$GPGSV,1,1,02,07,45,120,42,09,30,200,35*76\r\n"
                         "$GPRMC,120001.00,A,4807.0400,N,01131.0100,E,10.0,84.4,141226,,,A*5B\r\n"
                         "$GPWPL,4807.038,N,01131.000,E,HOME*46\r\n");
    const auto run = RunProgram(
        kConverter, {"--defaults", "--option", kSelfContained, "--option", c.heightShows, log});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string problem;
    const auto members = support::ReadZipMembers(ReadFileBytes(log + ".kmz"), problem);
    ASSERT_FALSE(members.empty()) << problem;
    std::vector<std::string> names;
    for (const auto& member : members) names.push_back(member.Name);
    std::vector<std::string> expected{"doc.kml"};
    expected.insert(expected.end(), c.icons.begin(), c.icons.end());
    // Both positions show the same sky: one picture.
    ASSERT_EQ(names.size(), expected.size() + 1);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end() - 1), expected);
    EXPECT_EQ(names.back().rfind("files/sky/", 0), 0u);
    EXPECT_EQ(names.back().size(), std::string("files/sky/").size() + 16 + 4);
  }
}

}  // namespace
}  // namespace lorvane
