// Self-contained documents through lorvane-convert: the archive holds
// doc.kml first, then exactly the icons that it shows, each found under the
// name it is referred to by; every pop-up draws its sky plot itself and
// lists its satellites; and doc.kml is the document that the same options
// write without the archive, its icons and pop-ups' pictures aside.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "lorvane/WebAddresses.h"
#include "platform/FileSystem.h"
#include "support/DocumentChecks.h"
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

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
}

constexpr std::string_view kTitle = "' TITLE='";
constexpr std::string_view kDetailsEnd = "<BR>more details</A>";

// doc.kml with the site's addresses in place of what the archive carries:
// the icons' addresses, and in each pop-up the site's picture of the list
// that the link around it carries, in place of the link's title, the
// drawn plot and the table of satellites after the link.
std::string WithSiteAddresses(std::string document) {
  const std::string site(kWebBaseUrl);
  ReplaceAll(document, "files/gpsposicon_rect.png", site + "gpsposicon_rect.png");
  ReplaceAll(document, "files/gpsposicon_circle.png", site + "gpsposicon_circle.png");
  ReplaceAll(document, "files/gpswaypointicon.png", std::string(kTargetIconUrl));
  for (std::size_t at = document.find(kTitle); at != std::string::npos;
       at = document.find(kTitle, at)) {
    const std::size_t list = document.rfind("&Sat=", at) + 5;
    const std::string satellites = document.substr(list, document.find('&', list) - list);
    const std::size_t cellEnd = document.find("</TD>", at);
    const std::string siteImage = "'><IMG SRC='" + site + "satviewimage.php4?Sat=" + satellites +
                                  "' width=100 height=100>" + std::string(kDetailsEnd);
    document.replace(at, cellEnd - at, siteImage);
    at += siteImage.size();
  }
  return document;
}

// What a pop-up's satellite cell of doc.kml holds: the link with its
// title, one plot inside it, and the table after it.
struct PopupCell {
  std::string Problem;  // empty when the cell has that form
  std::string Svg;
  int TableRows = 0;
  int ListedSatellites = 0;  // in the link's list
};

PopupCell ReadPopupCell(std::string_view description) {
  PopupCell cell;
  const std::size_t title = description.find(kTitle);
  const std::size_t svgStart = description.find("<svg");
  const std::size_t svgEnd = description.find("</svg>");
  const std::size_t details = description.find(kDetailsEnd);
  if (title == std::string_view::npos || svgStart == std::string_view::npos ||
      svgEnd == std::string_view::npos || details == std::string_view::npos ||
      !(title < svgStart && svgEnd < details)) {
    cell.Problem = "no plot inside the titled link";
    return cell;
  }
  if (description.find("<svg", svgStart + 1) != std::string_view::npos) {
    cell.Problem = "more than one plot";
    return cell;
  }
  cell.Svg = std::string(description.substr(svgStart, svgEnd + 6 - svgStart));
  const std::size_t list = description.find("&Sat=") + 5;
  for (std::size_t at = list; description[at] != '&'; ++at) {
    if (description[at] == ',') ++cell.ListedSatellites;
  }
  cell.ListedSatellites /= 5;
  const std::size_t table = description.find("<TABLE", details);
  const std::size_t tableEnd = description.find("</TABLE>", details);
  if (table != details + kDetailsEnd.size() || tableEnd == std::string_view::npos) {
    cell.Problem = "no table after the link";
    return cell;
  }
  const std::string_view rows = description.substr(table, tableEnd - table);
  for (std::size_t at = rows.find("<TR>"); at != std::string_view::npos;
       at = rows.find("<TR>", at + 1)) {
    ++cell.TableRows;
  }
  --cell.TableRows;  // the head
  return cell;
}

TEST(SelfContainedDocument, HoldsTheDocumentAndTheIconsItShowsAndDrawsEveryPopupsSky) {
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
    EXPECT_EQ(support::XmlProblem(document), "");

    std::set<std::string> icons;
    for (std::size_t i = 1; i < members.size(); ++i) {
      EXPECT_EQ(members[i].Name.rfind("files/gps", 0), 0u) << members[i].Name;
      EXPECT_EQ(members[i].Data.rfind("\x89PNG", 0), 0u) << members[i].Name;
      EXPECT_TRUE(icons.insert(members[i].Name).second) << "twice: " << members[i].Name;
    }
    std::set<std::string> referenced;
    for (const std::string& reference : support::Between(document, "<href>", "</href>")) {
      if (reference.rfind("http", 0) == 0) {
        EXPECT_EQ(reference.find(kWebBaseUrl), std::string::npos)
            << "a picture from the site: " << reference;
        continue;
      }
      EXPECT_TRUE(icons.contains(reference)) << "no entry for " << reference;
      referenced.insert(reference);
    }
    EXPECT_EQ(referenced, icons);
    EXPECT_EQ(document.find("<IMG"), std::string::npos);

    int popups = 0;
    for (const std::string& description :
         support::Between(document, "<description><![CDATA[<TABLE>", "]]></description>")) {
      if (description.find("satview.php4") == std::string::npos) continue;
      ++popups;
      const PopupCell cell = ReadPopupCell(description);
      ASSERT_EQ(cell.Problem, "") << description;
      ASSERT_EQ(support::XmlProblem(cell.Svg), "") << cell.Svg;
      EXPECT_EQ(cell.TableRows, cell.ListedSatellites) << description;
    }
    EXPECT_GT(popups, 0);
    EXPECT_TRUE(support::SameDocument(WithSiteAddresses(document), ReadFileBytes(copy + ".kml")));
  }
  EXPECT_GT(converted, 0);
}

// The icons in a fixed order: the tracks' square, the positions' circle
// where the height shows the altitude, and for a document with waypoints
// the waypoint icon of its own; nothing else.
TEST(SelfContainedDocument, HoldsTheIconsItShowsInTheirOrder) {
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
    EXPECT_EQ(names, expected);
  }
}

}  // namespace
}  // namespace lorvane
