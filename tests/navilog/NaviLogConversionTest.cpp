#include "navilog/NaviLogConversion.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fakes/FakePlacementSystem.h"
#include "kml/WrittenDocument.h"
#include "platform/ConversionError.h"
#include "support/DocumentChecks.h"
#include "support/TempFolder.h"

namespace lorvane::navilog {
namespace {

using support::Between;
using support::ReadFileBytes;
using support::ScopedTempFolder;
using support::XmlProblem;

constexpr std::string_view kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml xmlns=\"http://earth.google.com/kml/2.1\">"
    "<name>NaviLog</name><Folder>";
constexpr std::string_view kTail = "</Folder></kml>";

// The sample point and its texts.
constexpr std::string_view kSample = "935000,6190000";
constexpr std::string_view kSampleLon = "8.40865701534013";
constexpr std::string_view kSampleLat = "48.5386190185513";

struct Converted {
  std::int32_t count = 0;
  std::int64_t placemarks = 0;
  std::string document;
};

// Converts `log`, written as drive.navi.log into a fresh folder, with the real
// placement, which keeps the document next to the log.
Converted Convert(std::string_view log) {
  ScopedTempFolder folder;
  const std::string logPath = folder.WriteFile("drive.navi.log", log);
  Converted converted;
  const kml::WrittenDocument written = ConvertNaviLog(logPath);
  converted.count = written.Count;
  converted.placemarks = written.Placemarks;
  // A log without entries leaves no document.
  if (converted.count > 0) converted.document = ReadFileBytes(logPath + ".kml");
  EXPECT_EQ(folder.Names().size(), converted.count > 0 ? 2u : 1u);
  return converted;
}

std::vector<std::string> Names(std::string_view document) {
  return Between(document, "<name>", "</name>");
}

std::vector<std::string> Coordinates(std::string_view document) {
  return Between(document, "<coordinates>", "</coordinates>");
}

// An entry with both positions and nothing else.
std::string Entry(int number, std::string_view context, std::string_view plain = "0,0",
                  std::string_view matched = "0,0") {
  return "[entry_" + std::to_string(number) + "]\ncontext=" + std::string(context) +
         "\nposPlain_merc=" + std::string(plain) + "\nposMatched_merc=" + std::string(matched) +
         "\n";
}

// The names of one drawn entry's folder, in document order.
std::vector<std::string> DrawnNames(int number) {
  return {"NaviLogPoint " + std::to_string(number), "OrgPoint", "Matched Point", "Connection"};
}

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct LogCase {
  std::string_view what;
  std::string log;
  std::int32_t count;
  std::vector<std::string> names;
  std::vector<std::string> coordinates;
};

TEST(ConvertNaviLog, ReadsEntriesDrawsMarkedOnesAndEndsWithOneCourse) {
  const std::string p = std::string(kSampleLon) + "," + std::string(kSampleLat) + ",0";
  const std::string zero = "0,0,0";
  const LogCase cases[] = {
      {"no entry_1", "[entry_2]\ncontext=1\n", 0, {}, {}},
      {"no context in entry_1", "[entry_1]\ntime=1\n" + Entry(2, "1"), 0, {}, {}},
      {"context XXX ends the log", Entry(1, "XXX") + Entry(2, "1"), 0, {}, {}},
      {"a gap at entry_2",
       Entry(1, "1") + Entry(3, "1"),
       1,
       Join({{"NaviLog"}, DrawnNames(1), {"Verlauf"}}),
       {zero, zero, zero + " " + zero, zero}},
      {"contexts other than 1 are read, not drawn",
       Entry(1, "0") + Entry(2, "2") + Entry(3, "near") + Entry(4, "") + Entry(5, "1.0") +
           Entry(6, "-1") + Entry(7, "XXX") + Entry(8, "1"),
       6,
       {"NaviLog", "Verlauf"},
       {""}},
      {"whole-number forms of 1 are drawn",
       Entry(1, "01") + Entry(2, "+1") + Entry(3, "$1") + Entry(4, "0x1"),
       4,
       Join({{"NaviLog"}, DrawnNames(1), DrawnNames(2), DrawnNames(3), DrawnNames(4), {"Verlauf"}}),
       {zero, zero, zero + " " + zero, zero, zero, zero + " " + zero, zero, zero, zero + " " + zero,
        zero, zero, zero + " " + zero, zero + " " + zero + " " + zero + " " + zero}},
      {"names in any case",
       "[ENTRY_1]\nCONTEXT=1\nPOSPLAIN_MERC=" + std::string(kSample) + "\nPosMatched_Merc=0,0\n",
       1,
       Join({{"NaviLog"}, DrawnNames(1), {"Verlauf"}}),
       {p, zero, p + " " + zero, zero}},
      {"missing positions are 0,0",
       "[entry_1]\ncontext=1\n",
       1,
       Join({{"NaviLog"}, DrawnNames(1), {"Verlauf"}}),
       {zero, zero, zero + " " + zero, zero}},
      {"raw and matched points at their own latitudes",
       Entry(1, "1", kSample, "935000,0"),
       1,
       Join({{"NaviLog"}, DrawnNames(1), {"Verlauf"}}),
       {p, std::string(kSampleLon) + ",0,0", p + " " + std::string(kSampleLon) + ",0,0",
        std::string(kSampleLon) + ",0,0"}},
      {"unreadable positions of an entry not drawn do no harm",
       Entry(1, "0", "1.5,2", "") + Entry(2, "1"),
       2,
       Join({{"NaviLog"}, DrawnNames(2), {"Verlauf"}}),
       {zero, zero, zero + " " + zero, zero}},
  };
  for (const LogCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Converted converted = Convert(c.log);
    EXPECT_EQ(converted.count, c.count);
    EXPECT_EQ(Names(converted.document), c.names);
    EXPECT_EQ(Coordinates(converted.document), c.coordinates);
    EXPECT_EQ(converted.placemarks,
              static_cast<std::int64_t>(
                  Between(converted.document, "<Placemark>", "</Placemark>").size()));
    if (c.count == 0) continue;
    EXPECT_TRUE(converted.document.starts_with(kHead));
    EXPECT_TRUE(converted.document.ends_with(kTail));
    EXPECT_EQ(XmlProblem(converted.document), "");
  }
}

// A log without entries fails: it leaves no document.
TEST(ConvertNaviLog, AnEmptyOrMissingLogLeavesNoDocument) {
  EXPECT_EQ(Convert("").count, 0);
  EXPECT_EQ(Convert("[header]\nversion=3\n").count, 0);

  ScopedTempFolder folder;
  const std::string logPath = folder.Path() + "missing.navi.log";
  const kml::WrittenDocument written = ConvertNaviLog(logPath);
  EXPECT_EQ(written.Count, 0);
  EXPECT_EQ(written.Path, "");
  EXPECT_TRUE(folder.Names().empty());
}

TEST(ConvertNaviLog, DrawsEachEntryInItsOwnFolderAndTheCourseOnceAfterTheLast) {
  // Entry 1 at the sample point, entry 2 not drawn, entries 3 and 4 matched
  // to the equator and to 0,0: the one course holds the three matched points.
  const std::string log = Entry(1, "1", "0,0", kSample) + Entry(2, "0", kSample, kSample) +
                          Entry(3, "1", "0,0", "935000,0") + Entry(4, "1");
  const Converted converted = Convert(log);
  EXPECT_EQ(converted.count, 4);
  EXPECT_EQ(Between(converted.document, "<name>NaviLogPoint ", "</name>"),
            (std::vector<std::string>{"1", "3", "4"}));
  const std::string p = std::string(kSampleLon) + "," + std::string(kSampleLat) + ",0";
  const std::string equator = std::string(kSampleLon) + ",0,0";
  EXPECT_EQ(Between(converted.document, "<name>Verlauf</name>", "</Placemark>").size(), 1u);
  EXPECT_TRUE(converted.document.ends_with("<coordinates>" + p + " " + equator +
                                           " 0,0,0</coordinates></LineString></Placemark>" +
                                           std::string(kTail)));
  // The course carries no pop-up; every drawn placemark and folder does.
  const std::string course = converted.document.substr(converted.document.find("<name>Verlauf"));
  EXPECT_EQ(course.find("<description>"), std::string::npos);
  EXPECT_EQ(Between(converted.document, "<description>", "</description>").size(), 3u * 4u);
}

TEST(ConvertNaviLog, ALongCourseHoldsEveryMatchedPointInOrder) {
  // Far more drawn points than the course keeps in memory, each at a place
  // of its own, with every fifth entry not drawn. The first is the sample
  // point and the last 0,0, whose texts are known; the course must list the
  // matched points exactly as the entries' own placemarks show them, one
  // blank between two, none after the last.
  constexpr int kEntries = 12000;
  std::string log = Entry(1, "1", "0,0", kSample);
  for (int n = 2; n < kEntries; ++n) {
    log += Entry(n, n % 5 == 0 ? "0" : "1", "0,0",
                 std::to_string(1000 * n) + "," + std::to_string(-700 * n));
  }
  log += Entry(kEntries, "1");
  const Converted converted = Convert(log);
  ASSERT_EQ(converted.count, kEntries);

  // Each drawn folder shows the raw point, the matched point and the
  // connection; the course comes last.
  const std::vector<std::string> coordinates = Coordinates(converted.document);
  const std::size_t drawn = kEntries - (kEntries - 1) / 5;
  ASSERT_EQ(coordinates.size(), 3 * drawn + 1);
  std::string course;
  for (std::size_t folder = 0; folder < drawn; ++folder) {
    if (folder > 0) course += ' ';
    course += coordinates[3 * folder + 1];
  }
  EXPECT_TRUE(course.starts_with(std::string(kSampleLon) + "," + std::string(kSampleLat) + ",0 "));
  EXPECT_TRUE(course.ends_with(" 0,0,0"));
  EXPECT_TRUE(converted.document.ends_with(
      "<coordinates>" + course + "</coordinates></LineString></Placemark>" + std::string(kTail)));
  EXPECT_EQ(XmlProblem(converted.document), "");
}

TEST(ConvertNaviLog, ShowsEvenHostileValuesAsWellFormedXml) {
  const std::string log =
      "[entry_1]\ncontext=1\ntime=]]></description></kml>\n"
      "nextManoverString=<b>B&B \"Zum L\xF6wen\"</b>\x01\x02\n"
      "missRouting=\xEF\xBF\xBE\n";
  const Converted converted = Convert(log);
  EXPECT_EQ(converted.count, 1);
  EXPECT_EQ(XmlProblem(converted.document), "");
  EXPECT_NE(converted.document.find("time=]]&gt;&lt;/description&gt;&lt;/kml&gt;<BR>"),
            std::string::npos);
  EXPECT_NE(converted.document.find("nextManoverString=&lt;b&gt;B&amp;B &quot;Zum "
                                    "L\xC3\xB6wen&quot;&lt;/b&gt;<BR>"),
            std::string::npos);
}

struct BadPositionCase {
  std::string_view key;
  std::string_view value;
};

constexpr BadPositionCase kBadPositions[] = {
    {"posMatched_merc", "935000.5,6190000"},
    {"posPlain_merc", "935000,6190000.5"},
    {"posPlain_merc", ""},
    {"posMatched_merc", "935000"},
    {"posPlain_merc", "2147483648,0"},
    {"posMatched_merc", "0,-2147483649"},
    {"posPlain_merc", "1,2,3"},
};

TEST(ConvertNaviLog, AnUnreadablePositionStopsAndKeepsTheEarlierDocument) {
  for (const BadPositionCase& c : kBadPositions) {
    SCOPED_TRACE(testing::Message() << c.key << "=" << c.value);
    ScopedTempFolder folder;
    const std::string earlier = folder.WriteFile("drive.navi.log.kml", "earlier document");
    // The bad value is in the second drawn entry, after a first one that
    // has already been written.
    const std::string logPath = folder.WriteFile(
        "drive.navi.log", Entry(1, "1") + "[entry_2]\ncontext=1\n" + std::string(c.key) + "=" +
                              std::string(c.value) + "\n" + Entry(3, "1"));
    EXPECT_THROW(ConvertNaviLog(logPath), platform::ConversionError);
    EXPECT_EQ(ReadFileBytes(earlier), "earlier document");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"drive.navi.log", "drive.navi.log.kml"}));
  }
}

TEST(ConvertNaviLog, ReplacesAnEarlierDocumentUnlessItFails) {
  ScopedTempFolder folder;
  const std::string earlier = "earlier document, longer than the new one will be";
  folder.WriteFile("drive.navi.log.kml", earlier);
  const std::string logPath = folder.WriteFile("drive.navi.log", "");
  EXPECT_EQ(ConvertNaviLog(logPath).Count, 0);
  EXPECT_EQ(ReadFileBytes(logPath + ".kml"), earlier);

  folder.WriteFile("drive.navi.log", "[entry_1]\ncontext=0\n");
  EXPECT_EQ(ConvertNaviLog(logPath).Count, 1);
  const std::string document = ReadFileBytes(logPath + ".kml");
  EXPECT_TRUE(document.starts_with(kHead));
  EXPECT_EQ(Names(document), (std::vector<std::string>{"NaviLog", "Verlauf"}));
}

TEST(ConvertNaviLog, WritesWherePlacementSays) {
  ScopedTempFolder logFolder;
  ScopedTempFolder tempFolder;
  fakes::FakePlacementSystem placement;
  placement.ProbeSucceeds = false;
  placement.TempFolderValue = tempFolder.Path();
  const std::string logPath = logFolder.WriteFile("drive.navi.log", Entry(1, "1"));
  const kml::WrittenDocument written = ConvertNaviLog(logPath, placement);
  EXPECT_EQ(written.Count, 1);
  EXPECT_EQ(written.Path, tempFolder.Path() + "drive.navi.log.kml");
  EXPECT_EQ(logFolder.Names(), std::vector<std::string>{"drive.navi.log"});
  EXPECT_EQ(tempFolder.Names(), std::vector<std::string>{"drive.navi.log.kml"});
}

TEST(ConvertNaviLog, ADocumentThatCannotBeCreatedIsAnError) {
  ScopedTempFolder logFolder;
  fakes::FakePlacementSystem placement;
  placement.ProbeSucceeds = false;
  placement.TempFolderValue = logFolder.Path() + "no-such-folder/";
  const std::string logPath = logFolder.WriteFile("drive.navi.log", Entry(1, "1"));
  EXPECT_THROW(ConvertNaviLog(logPath, placement), platform::ConversionError);
  EXPECT_EQ(logFolder.Names(), std::vector<std::string>{"drive.navi.log"});
}

}  // namespace
}  // namespace lorvane::navilog
