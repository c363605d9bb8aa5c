// The satellite-view page as the documents link to it, and as a stranger
// might.
#include <gtest/gtest.h>

#include <libxml/HTMLparser.h>

#include <regex>
#include <vector>

#include "web/SampleAddresses.h"
#include "web/SatelliteViewPage.h"

namespace lorvane::web {
namespace {

constexpr std::string_view kMapSite = "https://www.openstreetmap.org/";

// The query of one position of the sample document, as a browser sends it
// (the blank before the speed encoded).
constexpr std::string_view kSampleQuery =
    "AppVer=1.5.0.7&Ver=2&Sat=0,2,24,168,27,1,4,15,148,35,1,7,81,330,32,&X=11.5175333333333"
    "&Y=48.1367983333333&time=08:17:29&velocity=%203.0&HDOP=1.9&Height=519.8&GeoideHeight=47.9";

std::string Page(std::string_view query) {
  return SatelliteViewPage(Query::Read(query), kMapSite).Body;
}

std::size_t Count(const std::string& text, std::string_view piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

TEST(SatelliteViewPage, ShowsThePositionAsTheDocumentWroteIt) {
  const Answer answer = SatelliteViewPage(Query::Read(kSampleQuery), kMapSite);
  EXPECT_EQ(answer.Status, 200);
  EXPECT_EQ(answer.ContentType, "text/html; charset=utf-8");
  const std::string& page = answer.Body;
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("<title>Satellites at 08:17:29 UTC</title>"), std::string::npos);
  EXPECT_NE(page.find("<th>Speed</th><td>3.0 km/h</td>"), std::string::npos);
  EXPECT_NE(page.find("<th>HDOP</th><td>1.9</td>"), std::string::npos);
  EXPECT_NE(page.find("<th>Altitude</th><td>519.8 m</td>"), std::string::npos);
  EXPECT_NE(page.find("<th>Geoid separation</th><td>47.9 m</td>"), std::string::npos);
  EXPECT_NE(
      page.find(
          "href=\"https://www.openstreetmap.org/?mlat=48.1367983333333&amp;mlon=11.5175333333333"
          "#map=17/48.1367983333333/11.5175333333333\""),
      std::string::npos);
  EXPECT_EQ(Count(page, "<tr class=\"satellite\">"), 3u);
  EXPECT_NE(page.find("<td class=\"number\">4</td><td>GPS</td><td>yes</td>"), std::string::npos);
  EXPECT_NE(page.find("<svg class=\"sky\""), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_NE(page.find("name=\"viewport\""), std::string::npos);
}

// Documents with time stamps pass the day; the position shows at most seven
// decimals of the fifteen digits the document writes, while its map link
// keeps them all.
TEST(SatelliteViewPage, ShowsTheDateItIsGivenAndThePositionWithSevenDecimals) {
  const std::string page = Page(std::string(kSampleQuery) + "&date=2026-12-14");
  EXPECT_NE(page.find("<title>Satellites at 2026-12-14 08:17:29 UTC</title>"), std::string::npos);
  EXPECT_NE(page.find("<th>Date</th><td>2026-12-14</td>"), std::string::npos);
  EXPECT_NE(page.find("<th>Time</th><td>08:17:29 UTC</td>"), std::string::npos);
  EXPECT_NE(page.find("latitude 48.1367983, longitude 11.5175333</a>"), std::string::npos);
  EXPECT_NE(page.find("mlat=48.1367983333333&amp;mlon=11.5175333333333"), std::string::npos);

  for (const char* wrong : {"&date=2026-02-30", "&date=%3Cb%3E", "&date="}) {
    SCOPED_TRACE(wrong);
    const std::string without = Page(std::string(kSampleQuery) + wrong);
    EXPECT_NE(without.find("<title>Satellites at 08:17:29 UTC</title>"), std::string::npos);
    EXPECT_EQ(without.find("<th>Date</th>"), std::string::npos);
  }
  EXPECT_EQ(Page(kSampleQuery).find("<th>Date</th>"), std::string::npos);
}

TEST(SatelliteViewPage, ShowsTheSpeedWithoutItsPaddingWhateverItsDecimalSign) {
  struct Case {
    const char* velocity;  // as a browser sends the document's text
    const char* shown;
  };
  const Case cases[] = {
      {"%20%203,7", "3,7"},  // padded to four characters, a regional decimal comma
      {"+18,5", "18,5"},     // a blank sent as '+'
      {"18.5", "18.5"},
      {"%20-0.0", "-0.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.velocity);
    const std::string page = Page(std::string("time=12:00:00&velocity=") + c.velocity);
    EXPECT_NE(page.find("<th>Speed</th><td>" + std::string(c.shown) + " km/h</td>"),
              std::string::npos);
  }
}

// The pop-up adds the two up under "height"; the page must show each as the
// document passed it, however it is written, and never a sum or a rounding.
TEST(SatelliteViewPage, ShowsAltitudeAndGeoidSeparationAsTheQueryGivesThem) {
  struct Case {
    const char* height;  // as the query carries it
    const char* geoid;
    const char* altitudeShown;
    const char* separationShown;
  };
  const Case cases[] = {
      {"1378.6", "-22.1", "1378.6", "-22.1"},  // the pop-up says 1356.5 for these
      {"519.80", "047.9", "519.80", "047.9"},  // no digit dropped or added
      {"-5.5", "0", "-5.5", "0"},
      {"1e3", "0.0000001", "1e3", "0.0000001"},
      {"12%2C5", "4%2C75", "12,5", "4,75"},  // a regional decimal comma stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    const std::string page =
        Page(std::string("time=12:00:00&Height=") + c.height + "&GeoideHeight=" + c.geoid);
    EXPECT_NE(page.find("<th>Altitude</th><td>" + std::string(c.altitudeShown) + " m</td>"),
              std::string::npos);
    EXPECT_NE(
        page.find("<th>Geoid separation</th><td>" + std::string(c.separationShown) + " m</td>"),
        std::string::npos);
    EXPECT_EQ(page.find("<th>Height</th>"), std::string::npos)
        << "the pop-up's \"height\" is another number";
  }
}

// Every page that the sample document links shows the altitude and geoid
// separation that the same link carries.
TEST(SatelliteViewPage, ShowsTheFiguresOfEachLinkOfTheSampleDocument) {
  const std::regex figures("[?&]Height=([^&]*)&GeoideHeight=([^&]*)");
  std::size_t pages = 0;
  for (const auto& address : webtest::SampleDocumentSiteAddresses()) {
    if (address.rfind("/lorvane/satview.php4?", 0) != 0) continue;
    SCOPED_TRACE(address);
    std::smatch found;
    ASSERT_TRUE(std::regex_search(address, found, figures));
    const std::string page = Page(address.substr(address.find('?') + 1));
    EXPECT_NE(page.find("<th>Altitude</th><td>" + found[1].str() + " m</td>"), std::string::npos);
    EXPECT_NE(page.find("<th>Geoid separation</th><td>" + found[2].str() + " m</td>"),
              std::string::npos);
    ++pages;
  }
  EXPECT_GT(pages, 10u);
}

// The PRNs of the satellite table, top to bottom.
std::vector<int> TablePrns(const std::string& page) {
  const std::regex row("<tr class=\"satellite\"><td class=\"number\">([0-9]+)</td>");
  std::vector<int> prns;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), row); it != std::sregex_iterator();
       ++it) {
    prns.push_back(std::stoi((*it)[1].str()));
  }
  return prns;
}

// GPS, SBAS, GLONASS, Galileo, BeiDou, QZSS, then numbers of no system; by
// number within each, whatever order the receiver sent them in.
TEST(SatelliteViewPage, ListsTheSatellitesBySystemThenNumber) {
  const std::string page = Page(
      "Sat=1,401,40,10,30,0,999,20,20,0,1,65,30,40,35,0,193,50,60,20,1,12,10,300,25,"
      "0,301,60,90,33,1,120,30,200,40,0,2,70,100,44,1,33,20,220,31,0,402,10,10,10,0,66,5,5,5,");
  EXPECT_EQ(TablePrns(page), (std::vector<int>{2, 12, 33, 120, 65, 66, 301, 401, 402, 193, 999}));
  EXPECT_NE(page.find("<td class=\"number\">2</td><td>GPS</td><td>no</td>"
                      "<td class=\"number\">70&#176;</td><td class=\"number\">100&#176;</td>"
                      "<td class=\"number\">44 "),
            std::string::npos)
      << "each row keeps its own values when moved";
}

// A receiver sends elevation and azimuth 0 (or nothing) for a satellite it
// hears but cannot place: the table lists it with dashes, the plot leaves it
// out rather than putting it on the northern horizon.
TEST(SatelliteViewPage, ListsASatelliteWithoutAPlaceWithDashesAndDrawsItNot) {
  constexpr std::string_view kPlaced = "1,5,45,120,38,0,12,10,300,20,";
  const std::string page = Page(std::string("Sat=") + std::string(kPlaced) + "0,9,0,0,30,");
  EXPECT_EQ(TablePrns(page), (std::vector<int>{5, 9, 12}));
  EXPECT_NE(page.find("<td class=\"number\">9</td><td>GPS</td><td>no</td>"
                      "<td class=\"number\">&#8211;</td><td class=\"number\">&#8211;</td>"
                      "<td class=\"number\">30 "),
            std::string::npos);
  EXPECT_NE(page.find("<td class=\"number\">12</td><td>GPS</td><td>no</td>"
                      "<td class=\"number\">10&#176;</td><td class=\"number\">300&#176;</td>"),
            std::string::npos);
  EXPECT_EQ(page.find("GPS 9,"), std::string::npos) << "no mark titled for satellite 9";

  const auto plot = [](const std::string& text) {
    const std::size_t start = text.find("<svg class=\"sky\"");
    return text.substr(start, text.find("</svg>", start) - start);
  };
  EXPECT_EQ(plot(page), plot(Page(std::string("Sat=") + std::string(kPlaced))));
}

TEST(SatelliteViewPage, MissingValuesShowAsADashAndNoMap) {
  const std::string page = Page("");
  EXPECT_NE(page.find("<title>Satellites</title>"), std::string::npos);
  EXPECT_NE(page.find("<th>Speed</th><td>&#8211;</td>"), std::string::npos);
  EXPECT_NE(page.find("<th>Position</th><td>&#8211;</td>"), std::string::npos);
  EXPECT_NE(page.find("no satellite data"), std::string::npos);
  EXPECT_EQ(Count(page, "<tr class=\"satellite\">"), 0u);
  EXPECT_EQ(page.find("openstreetmap"), std::string::npos);
}

TEST(SatelliteViewPage, EscapesEveryTextAndLinksOnlyRealCoordinates) {
  const std::string page = Page(
      "time=%3Cscript%3Ealert(1)%3C/script%3E&HDOP=%22%3E%3Cimg%20src=x%3E&Height=a%26b"
      "&GeoideHeight=%FF%FE&X=javascript:alert(1)&Y=48.1&AppVer=%3Cb%3E&Sat=1,5,45,120,38,%3Cx%3E");
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(page.find("a&amp;b m"), std::string::npos);
  EXPECT_NE(page.find("\xEF\xBF\xBD\xEF\xBF\xBD m"), std::string::npos)
      << "bytes that are no UTF-8";
  EXPECT_EQ(page.find("href=\"javascript"), std::string::npos);
  EXPECT_EQ(page.find("mlat="), std::string::npos)
      << "a position that is no number gets no map link";
  EXPECT_EQ(Count(page, "<tr class=\"satellite\">"), 1u);
  for (const char* outOfRange : {"X=181&Y=0", "X=0&Y=-91", "X=1e999&Y=0"}) {
    EXPECT_EQ(Page(outOfRange).find("mlat="), std::string::npos) << outOfRange;
  }
}

TEST(SatelliteViewPage, ParsesAsHtmlWithItsRowsWhateverTheQuery) {
  for (const std::string_view query :
       {kSampleQuery, std::string_view("time=%3C%2Ftd%3E%3C%2Ftable%3E&Sat=1,1,1,1,1,")}) {
    SCOPED_TRACE(query);
    const std::string page = Page(query);
    htmlDocPtr document =
        htmlReadMemory(page.data(), static_cast<int>(page.size()), "page.html", "UTF-8",
                       HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    ASSERT_NE(document, nullptr);
    std::size_t rows = 0;
    std::vector<xmlNode*> pending{xmlDocGetRootElement(document)};
    while (!pending.empty()) {
      xmlNode* node = pending.back();
      pending.pop_back();
      for (xmlNode* child = node->children; child != nullptr; child = child->next)
        pending.push_back(child);
      if (node->type != XML_ELEMENT_NODE ||
          std::string_view(reinterpret_cast<const char*>(node->name)) != "tr")
        continue;
      xmlChar* kind = xmlGetProp(node, reinterpret_cast<const xmlChar*>("class"));
      if (kind != nullptr && std::string_view(reinterpret_cast<const char*>(kind)) == "satellite")
        ++rows;
      xmlFree(kind);
    }
    xmlFreeDoc(document);
    EXPECT_EQ(rows, Count(page, "<tr class=\"satellite\">"));
    EXPECT_GT(rows, 0u);
  }
}

}  // namespace
}  // namespace lorvane::web
