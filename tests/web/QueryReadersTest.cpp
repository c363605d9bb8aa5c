// The readers of the site's queries: what a stranger's text can and cannot
// become.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "skyplot/SatelliteList.h"
#include "web/MapLayerQuery.h"
#include "web/NumberText.h"
#include "web/QueryText.h"

namespace lorvane::web {
namespace {

using namespace skyplot;

std::string Repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

struct SatelliteListCase {
  std::string name;
  std::string text;
  std::vector<int> prns;  // the PRNs read, in order
};

TEST(ReadSatelliteList, KeepsWholeGroupsOfFiveNumbers) {
  const SatelliteListCase cases[] = {
      {"empty", "", {}},
      {"one group", "1,5,45,120,38,", {5}},
      {"two groups", "1,5,45,120,38,0,12,10,300,0,", {5, 12}},
      {"final comma missing", "1,5,45,120,38,0,12,10,300,0", {5, 12}},
      {"group cut short", "1,5,45,120,38,0,12,10,", {5}},
      {"not a number ends the list", "1,5,45,120,38,0,x,10,300,0,1,7,1,1,1,", {5}},
      {"decimal ends the list", "1,5,45.5,120,38,", {}},
      {"blank ends the list", "1,5, 45,120,38,", {}},
      {"empty field ends the list", "1,5,,120,38,", {}},
      {"used must be 0 or 1", "2,5,45,120,38,", {}},
      {"negative numbers are numbers", "0,-3,-5,120,-1,", {-3}},
      {"largest 32-bit number", "1,2147483647,1,1,1,", {2147483647}},
      {"beyond 32 bits ends the list", "1,5,45,120,38,1,2147483648,1,1,1,", {5}},
      {"huge number ends the list", "1," + Repeat("9", 400) + ",1,1,1,", {}},
      {"text after the list", "1,5,45,120,38,<script>", {5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> prns;
    for (const auto& satellite : ReadSatelliteList(c.text)) prns.push_back(satellite.Prn);
    EXPECT_EQ(prns, c.prns);
  }
}

TEST(ReadSatelliteList, ReadsEveryFieldOfAGroup) {
  const auto satellites = ReadSatelliteList("1,5,45,120,38,0,12,10,300,0,");
  ASSERT_EQ(satellites.size(), 2u);
  EXPECT_TRUE(satellites[0].Used);
  EXPECT_EQ(satellites[0].Elevation, 45);
  EXPECT_EQ(satellites[0].Azimuth, 120);
  EXPECT_EQ(satellites[0].Snr, 38);
  EXPECT_FALSE(satellites[1].Used);
  EXPECT_EQ(satellites[1].Azimuth, 300);
  EXPECT_EQ(satellites[1].Snr, 0);
}

TEST(ReadSatelliteList, KeepsAtMostSixtyFourSatellites) {
  struct Case {
    int listed;
    std::size_t kept;
  };
  for (const Case c : {Case{36, 36}, Case{64, 64}, Case{65, 64}, Case{1000, 64}}) {
    SCOPED_TRACE(c.listed);
    std::string text;
    for (int prn = 1; prn <= c.listed; ++prn) text += "1," + std::to_string(prn) + ",45,120,38,";
    const auto satellites = ReadSatelliteList(text);
    ASSERT_EQ(satellites.size(), c.kept);
    EXPECT_EQ(satellites.back().Prn, static_cast<int>(c.kept));
  }
}

TEST(SatelliteListText, ReadsBackAsTheSameList) {
  const std::string text = "1,5,45,120,38,0,-12,10,300,0,";
  EXPECT_EQ(SatelliteListText(ReadSatelliteList(text)), text);
  EXPECT_EQ(SatelliteListText(ReadSatelliteList("1,5,45,120,38")), "1,5,45,120,38,");
}

TEST(SystemOfPrn, FollowsTheExtendedRanges) {
  struct Case {
    int prn;
    SatelliteSystem system;
  };
  const Case cases[] = {
      {0, SatelliteSystem::Other},     {1, SatelliteSystem::Gps},
      {32, SatelliteSystem::Gps},      {33, SatelliteSystem::Sbas},
      {64, SatelliteSystem::Sbas},     {65, SatelliteSystem::Glonass},
      {96, SatelliteSystem::Glonass},  {97, SatelliteSystem::Other},
      {119, SatelliteSystem::Other},   {120, SatelliteSystem::Sbas},
      {158, SatelliteSystem::Sbas},    {159, SatelliteSystem::Other},
      {193, SatelliteSystem::Qzss},    {202, SatelliteSystem::Qzss},
      {203, SatelliteSystem::Other},   {301, SatelliteSystem::Galileo},
      {336, SatelliteSystem::Galileo}, {337, SatelliteSystem::Other},
      {401, SatelliteSystem::BeiDou},  {463, SatelliteSystem::BeiDou},
      {464, SatelliteSystem::Other},   {-5, SatelliteSystem::Other},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prn);
    EXPECT_EQ(SystemOfPrn(c.prn), c.system);
  }
}

TEST(ReadDecimal, ReadsOnlyWholeNumberTexts) {
  struct Case {
    std::string text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"7", 7.0},
      {"-0.125", -0.125},
      {"+3.5", 3.5},
      {"1e-5", 1e-5},
      {"-2.5E+2", -250.0},
      {"", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"1,5", std::nullopt},
      {".5", std::nullopt},
      {"+-5", std::nullopt},
      {"--5", std::nullopt},
      {"0x10", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e999", std::nullopt},
      {"5e", std::nullopt},
      {"12abc", std::nullopt},
      {Repeat("1", 65), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadDecimal(c.text), c.value);
  }
}

TEST(ReadWholeNumber, TakesThirtyTwoBitsAndNothingElse) {
  struct Case {
    std::string text;
    std::optional<std::int32_t> value;
  };
  const Case cases[] = {
      {"0", 0},
      {"-7", -7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"99999999999", std::nullopt},
      {"+5", std::nullopt},
      {"-", std::nullopt},
      {"", std::nullopt},
      {"1.0", std::nullopt},
      {"5 ", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadWholeNumber(c.text), c.value);
  }
}

TEST(ReadBoundingBox, TakesFourNumbersThatMakeABox) {
  struct Case {
    std::string text;
    bool readable;
  };
  const Case cases[] = {
      {"11.4,48.1,11.6,48.2", true},
      {"-180,-90,180,90", true},
      {"170,-10,-170,10", true},  // across the antimeridian
      {"", false},
      {"11.4,48.1,11.6", false},
      {"11.4,48.1,11.6,48.2,", false},
      {"11.4,48.1,11.6,48.2,1", false},
      {"11.4;48.1;11.6;48.2", false},
      {"11,4,48,1", false},            // a decimal comma cannot be told from the separator
      {"11.4,48.2,11.6,48.1", false},  // south above north
      {"11.4,48.1,11.4,48.2", false},  // no width
      {"-181,0,10,10", false},
      {"0,0,10,91", false},
      {"a,b,c,d", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadBoundingBox(c.text).has_value(), c.readable);
  }
  const auto box = ReadBoundingBox("-1.5,2.5,3.5,4.5");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->West, -1.5);
  EXPECT_EQ(box->South, 2.5);
  EXPECT_EQ(box->East, 3.5);
  EXPECT_EQ(box->North, 4.5);
}

TEST(ReadKmlColor, TakesEightHexDigitsElseTheDefault) {
  struct Case {
    std::optional<std::string> text;
    std::string color;
  };
  const Case cases[] = {
      {"bbffffff", "bbffffff"}, {"7F00FF00", "7f00ff00"}, {std::nullopt, "bbffffff"},
      {"", "bbffffff"},         {"fff", "bbffffff"},      {"bbffffff0", "bbffffff"},
      {"gg000000", "bbffffff"}, {"\"><x>00", "bbffffff"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.value_or("(missing)"));
    const std::optional<std::string_view> text =
        c.text ? std::optional<std::string_view>(*c.text) : std::nullopt;
    EXPECT_EQ(ReadKmlColor(text), c.color);
  }
}

TEST(TileHosts, OnlyPlainNamesOnTheListAreAllowed) {
  const std::vector<std::string> allowed{"tile.openstreetmap.org", "tiles.example.net:8443"};
  EXPECT_TRUE(IsAllowedTileHost("tile.openstreetmap.org", allowed));
  EXPECT_TRUE(IsAllowedTileHost("TILE.OpenStreetMap.org", allowed));
  EXPECT_TRUE(IsAllowedTileHost("tiles.example.net:8443", allowed));
  EXPECT_FALSE(IsAllowedTileHost("tiles.example.net", allowed));
  EXPECT_FALSE(IsAllowedTileHost("tile.openstreetmap.org.evil.example", allowed));
  EXPECT_FALSE(IsAllowedTileHost("", allowed));

  for (const char* plain : {"tile.openstreetmap.org", "a-b.example", "localhost:8080"}) {
    EXPECT_TRUE(IsPlainHostName(plain)) << plain;
  }
  for (const char* odd : {"", "evil.example/x", "user@host", "host:", "host:0", "host:70000",
                          ".host", "host:80:80", "ho st", "<host>"}) {
    EXPECT_FALSE(IsPlainHostName(odd)) << odd;
  }
}

TEST(PercentDecode, DecodesEscapesAndRefusesBrokenOnes) {
  struct Case {
    std::string text;
    bool plusIsBlank;
    std::optional<std::string> decoded;
  };
  const Case cases[] = {
      {"plain", true, "plain"},
      {"%41%2c%2C", true, "A,,"},
      {"a+b", true, "a b"},
      {"a+b", false, "a+b"},
      {"%20%203.0", true, "  3.0"},
      {"%2e%2e%2f", false, "../"},
      {"%00", true, std::string(1, '\0')},
      {"%ff%fe", true, "\xff\xfe"},
      {"%", true, std::nullopt},
      {"%4", true, std::nullopt},
      {"%zz", true, std::nullopt},
      {"ab%", true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PercentDecode(c.text, c.plusIsBlank), c.decoded);
  }
}

TEST(Query, FindsTheFirstOfEachNameAndDropsBrokenPairs) {
  const Query query =
      Query::Read("Sat=1,5,45,120,38,&time=08%3A17%3A29&velocity=%203,5&x&Sat=2&bad=%zz&&=v");
  EXPECT_EQ(query.Find("Sat"), "1,5,45,120,38,");
  EXPECT_EQ(query.Find("time"), "08:17:29");
  EXPECT_EQ(query.Find("velocity"), " 3,5");
  EXPECT_EQ(query.Find("x"), "");
  EXPECT_EQ(query.Find("bad"), std::nullopt);
  EXPECT_EQ(query.Find("sat"), std::nullopt);  // names are exact
  EXPECT_EQ(query.Find(""), "v");
  EXPECT_EQ(query.ValueOr("missing", "fallback"), "fallback");
}

TEST(Query, ReadsNoMoreThanItsLimitOfParameters) {
  std::string text;
  for (std::size_t i = 0; i < Query::kMaxParameters + 10; ++i)
    text += "p" + std::to_string(i) + "=1&";
  const Query query = Query::Read(text);
  EXPECT_TRUE(query.Find("p" + std::to_string(Query::kMaxParameters - 1)));
  EXPECT_FALSE(query.Find("p" + std::to_string(Query::kMaxParameters)));
}

}  // namespace
}  // namespace lorvane::web
