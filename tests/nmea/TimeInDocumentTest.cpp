// Documents with time stamps (TimeStamps) and with a position for every fix
// (SubSecondPositions): the date each position gets from the RMC sentences,
// the fractions of a second, the view over the whole drive and the track
// with time, whose streams must stay in step however long the log.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/NmeaLogGenerator.h"
#include "kml/KmlSection.h"
#include "nmea/NmeaLogConversion.h"
#include "support/DocumentChecks.h"
#include "support/TempFolder.h"

namespace lorvane::nmea {
namespace {

using support::Between;
using support::ReadFileBytes;
using support::ScopedTempFolder;

options::ConversionOptions WithTime(bool subSecond = false) {
  options::ConversionOptions options;
  options.TimeStamps = true;
  options.SubSecondPositions = subSecond;
  return options;
}

std::string Rmc(std::string_view time, std::string_view date) {
  return "$GPRMC," + std::string(time) + ",A,4807.038,N,01131.000,E,022.4,084.4," +
         std::string(date) + ",003.1,W*6A";
}

// An RMC sentence of the GN talker, which the GP-only reading passes over.
std::string GnRmc(std::string_view time, std::string_view date) {
  return "$GN" + Rmc(time, date).substr(3);
}

std::string Gga(std::string_view time) {
  return "$GPGGA," + std::string(time) + ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
}

struct Converted {
  std::int32_t count = 0;
  bool dateSeen = false;
  std::string document;
};

Converted Convert(const std::vector<std::string>& sentences,
                  const options::ConversionOptions& options) {
  std::string log;
  for (const std::string& sentence : sentences) log += sentence + "\r\n";
  ScopedTempFolder folder;
  const std::string logPath = folder.WriteFile("drive.nmea", log);
  const NmeaConversion conversion = ConvertNmeaLog(logPath, options);
  return {conversion.Count, conversion.Census.DateSeen, ReadFileBytes(logPath + ".kml")};
}

// The time stamp of every position placemark, "" for one without.
std::vector<std::string> PositionStamps(std::string_view document) {
  const std::size_t start = document.find("<name>Positions</name>");
  const std::string_view positions = document.substr(start, document.find("</Folder>") - start);
  std::vector<std::string> stamps;
  for (const std::string& placemark : Between(positions, "<Placemark>", "</Placemark>")) {
    const std::vector<std::string> whens = Between(placemark, "<TimeStamp><when>", "</when>");
    stamps.push_back(whens.empty() ? "" : whens.front());
  }
  return stamps;
}

struct DateCase {
  const char* name;
  std::vector<std::string> log;
  std::vector<std::string> stamps;
  bool dateSeen;
};

TEST(TimeStamps, EachPositionHasTheDateOfItsRmcSentenceOrTheOneBefore) {
  const DateCase cases[] = {
      {"years 80 to 99 are 19xx",
       {Rmc("123519", "230394"), Gga("123519"), Rmc("123520", "311299")},
       {"1994-03-23T12:35:19Z", "1999-12-31T12:35:20Z"},
       true},
      {"years 00 to 79 are 20xx",
       {Rmc("120000", "010100"), Rmc("120001", "311279"), Rmc("120002", "010180")},
       {"2000-01-01T12:00:00Z", "2079-12-31T12:00:01Z", "1980-01-01T12:00:02Z"},
       true},
      {"midnight inside the log, the next day's RMC after its GGA",
       {Rmc("235959", "141226"), Gga("235959"), Gga("000000"), Rmc("000000", "151226"),
        Rmc("000001", "151226")},
       {"2026-12-14T23:59:59Z", "2026-12-15T00:00:00Z", "2026-12-15T00:00:01Z"},
       true},
      {"positions before the first date",
       {Gga("120000"), Gga("120001"), Rmc("120002", "141226"), Gga("120003")},
       {"", "", "2026-12-14T12:00:02Z", "2026-12-14T12:00:03Z"},
       true},
      {"GGA sentences only", {Gga("120000"), Gga("120001")}, {"", ""}, false},
      {"broken dates give none, and the date before stays",
       {Rmc("120000", "141226"), Rmc("120001", "321226"), Rmc("120002", ""), Rmc("120003", "14122"),
        Rmc("120004", "290226")},
       {"2026-12-14T12:00:00Z", "2026-12-14T12:00:01Z", "2026-12-14T12:00:02Z",
        "2026-12-14T12:00:03Z", "2026-12-14T12:00:04Z"},
       true},
      {"only broken dates", {Rmc("120000", "000000"), Rmc("120001", "31O226")}, {"", ""}, false},
      {"a time no clock shows",
       {Rmc("246000", "141226"), Rmc("120000", "141226")},
       {"", "2026-12-14T12:00:00Z"},
       true},
      {"the dates of another talker's RMC after each GGA",
       {Gga("081412"), GnRmc("081412", "260514"), Gga("081413"), GnRmc("081413", "260514")},
       {"2014-05-26T08:14:12Z", "2014-05-26T08:14:13Z"},
       true},
      {"another talker's RMC before its GGA, and one without a GGA of its time",
       {GnRmc("081412", "260514"), Gga("081412"), GnRmc("081415", "270514"), Gga("081413")},
       {"2014-05-26T08:14:12Z", "2014-05-26T08:14:13Z"},
       true},
      {"another talker's dates across midnight, after the GGA",
       {Gga("235959"), GnRmc("235959", "141226"), Gga("000000"), GnRmc("000000", "151226")},
       {"2026-12-14T23:59:59Z", "2026-12-15T00:00:00Z"},
       true},
      {"another talker's dates across midnight, before the GGA",
       {GnRmc("235959", "141226"), Gga("235959"), GnRmc("000000", "151226"), Gga("000000")},
       {"2026-12-14T23:59:59Z", "2026-12-15T00:00:00Z"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Converted converted = Convert(c.log, WithTime());
    EXPECT_EQ(PositionStamps(converted.document), c.stamps);
    EXPECT_EQ(converted.dateSeen, c.dateSeen);
    EXPECT_EQ(support::XmlProblem(converted.document), "");
    // The track with time holds the positions that have a time stamp, each
    // later than the one before.
    std::vector<std::string> stamped;
    std::vector<std::string> tracked;
    for (const std::string& stamp : c.stamps) {
      if (stamp.empty()) continue;
      stamped.push_back(stamp);
      if (tracked.empty() || stamp > tracked.back()) tracked.push_back(stamp);
    }
    EXPECT_EQ(Between(converted.document, "<when>", "</when>").size(),
              stamped.size() + tracked.size());
    EXPECT_EQ(converted.document.find("<name>Track with time</name>") != std::string::npos,
              !stamped.empty());
  }
}

// A replay goes forward: the track with time lists each time once and in
// order, while every position keeps its placemark and time stamp.
TEST(TrackWithTime, ListsEachTimeOnceInIncreasingOrder) {
  const struct {
    const char* name;
    std::vector<std::string> log;
    bool subSecond;
    std::vector<std::string> placemarkTimes;
    std::vector<std::string> trackTimes;
  } cases[] = {
      {"a second that comes late",
       {Rmc("120000", "141226"), Rmc("120002", "141226"), Rmc("120001", "141226"),
        Rmc("120003", "141226")},
       false,
       {"2026-12-14T12:00:00Z", "2026-12-14T12:00:02Z", "2026-12-14T12:00:01Z",
        "2026-12-14T12:00:03Z"},
       {"2026-12-14T12:00:00Z", "2026-12-14T12:00:02Z", "2026-12-14T12:00:03Z"}},
      {"a second that comes again",
       {Rmc("120000", "141226"), Rmc("120001", "141226"), Rmc("120000", "141226")},
       false,
       {"2026-12-14T12:00:00Z", "2026-12-14T12:00:01Z", "2026-12-14T12:00:00Z"},
       {"2026-12-14T12:00:00Z", "2026-12-14T12:00:01Z"}},
      {"a fix too late to join its epoch",
       {Rmc("120000.50", "141226"), Rmc("120001.00", "141226"), Rmc("120001.50", "141226"),
        Rmc("120002.00", "141226"), Rmc("120002.50", "141226"), Rmc("120003.00", "141226"),
        Rmc("120003.50", "141226"), Rmc("120004.00", "141226"), Rmc("120004.50", "141226"),
        Rmc("120005.00", "141226"), Gga("120000.50")},
       true,
       {"2026-12-14T12:00:00.50Z", "2026-12-14T12:00:01Z", "2026-12-14T12:00:01.50Z",
        "2026-12-14T12:00:02Z", "2026-12-14T12:00:02.50Z", "2026-12-14T12:00:03Z",
        "2026-12-14T12:00:03.50Z", "2026-12-14T12:00:04Z", "2026-12-14T12:00:04.50Z",
        "2026-12-14T12:00:05Z", "2026-12-14T12:00:00.50Z"},
       {"2026-12-14T12:00:00.50Z", "2026-12-14T12:00:01Z", "2026-12-14T12:00:01.50Z",
        "2026-12-14T12:00:02Z", "2026-12-14T12:00:02.50Z", "2026-12-14T12:00:03Z",
        "2026-12-14T12:00:03.50Z", "2026-12-14T12:00:04Z", "2026-12-14T12:00:04.50Z",
        "2026-12-14T12:00:05Z"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Converted converted = Convert(c.log, WithTime(c.subSecond));
    EXPECT_EQ(PositionStamps(converted.document), c.placemarkTimes);
    const std::vector<std::string> tracks =
        Between(converted.document, "<gx:Track>", "</gx:Track>");
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(Between(tracks[0], "<when>", "</when>"), c.trackTimes);
    EXPECT_EQ(Between(tracks[0], "<gx:coord>", "</gx:coord>").size(), c.trackTimes.size());
    EXPECT_EQ(Between(tracks[0], "<gx:value>", "</gx:value>").size(), 5 * c.trackTimes.size());
    EXPECT_EQ(support::XmlProblem(converted.document), "");
  }
}

TEST(TimeStamps, WithoutTheOptionNoDateIsRead) {
  const Converted converted = Convert({Rmc("123519", "230394")}, {});
  EXPECT_FALSE(converted.dateSeen);
  EXPECT_EQ(converted.document.find("TimeStamp"), std::string::npos);
  EXPECT_NE(converted.document.find("<kml xmlns=\"http://earth.google.com/kml/2.1\"><Folder>"),
            std::string::npos);
}

struct SubSecondCase {
  const char* name;
  std::vector<std::string> log;
  std::vector<std::string> stamps;  // with SubSecondPositions
  std::int32_t wholeSeconds;        // positions without it
};

TEST(SubSecondPositions, EveryFixIsAPositionWithItsFractionAsWritten) {
  const SubSecondCase cases[] = {
      {"hhmmss.s",
       {Rmc("123519.4", "141226"), Rmc("123519.6", "141226")},
       {"2026-12-14T12:35:19.4Z", "2026-12-14T12:35:19.6Z"},
       1},
      {"hhmmss.ss",
       {Rmc("123519.40", "141226"), Rmc("123519.60", "141226"), Rmc("123520.20", "141226")},
       {"2026-12-14T12:35:19.40Z", "2026-12-14T12:35:19.60Z", "2026-12-14T12:35:20.20Z"},
       2},
      {"hhmmss.sss",
       {Rmc("123519.125", "141226"), Rmc("123519.250", "141226")},
       {"2026-12-14T12:35:19.125Z", "2026-12-14T12:35:19.250Z"},
       1},
      {"10 Hz, RMC and GGA of one fix with different precision",
       {Rmc("123519.40", "141226"), Gga("123519.4"), Rmc("123519.50", "141226"), Gga("123519.5"),
        Gga("123519.6"), Rmc("123519.60", "141226")},
       {"2026-12-14T12:35:19.40Z", "2026-12-14T12:35:19.50Z", "2026-12-14T12:35:19.6Z"},
       1},
      {"a fraction of zeros is the whole second",
       {Rmc("123519.90", "141226"), Rmc("123520.00", "141226"), Gga("123520.0"),
        Rmc("123520.10", "141226")},
       {"2026-12-14T12:35:19.90Z", "2026-12-14T12:35:20Z", "2026-12-14T12:35:20.10Z"},
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Converted converted = Convert(c.log, WithTime(true));
    EXPECT_EQ(converted.count, static_cast<std::int32_t>(c.stamps.size()));
    EXPECT_EQ(PositionStamps(converted.document), c.stamps);
    EXPECT_EQ(Convert(c.log, WithTime()).count, c.wholeSeconds);
    EXPECT_EQ(support::XmlProblem(converted.document), "");
  }
}

// Fast receivers may send the sentences of a few fixes out of order: a fix
// time that comes back joins its epoch, and the positions stand in the
// order of their times, across midnight too. Beyond the held epochs a late
// sentence begins a position of its own.
TEST(SubSecondPositions, ASentenceThatComesAFewFixesLateJoinsItsFix) {
  struct Case {
    const char* name;
    std::vector<std::string> log;
    std::int32_t count;
    std::vector<std::string> times;  // the time stamps in document order
  };
  const Case cases[] = {
      {"a GGA two fixes late",
       {Rmc("120000.25", "141226"), Rmc("120000.50", "141226"), Rmc("120000.75", "141226"),
        Gga("120000.25"), Gga("120000.50"), Gga("120000.75")},
       3,
       {"2026-12-14T12:00:00.25Z", "2026-12-14T12:00:00.50Z", "2026-12-14T12:00:00.75Z"}},
      {"a fix that comes early stands in its place",
       {Rmc("120000.25", "141226"), Gga("120001.00"), Rmc("120000.50", "141226"),
        Rmc("120000.75", "141226"), Rmc("120001.00", "141226")},
       4,
       {"2026-12-14T12:00:00.25Z", "2026-12-14T12:00:00.50Z", "2026-12-14T12:00:00.75Z",
        "2026-12-14T12:00:01Z"}},
      {"across midnight",
       {Rmc("235959.50", "141226"), Rmc("000000.50", "151226"), Gga("235959.50"), Gga("000000.50")},
       2,
       {"2026-12-14T23:59:59.50Z", "2026-12-15T00:00:00.50Z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Converted converted = Convert(c.log, WithTime(true));
    EXPECT_EQ(converted.count, c.count);
    EXPECT_EQ(Between(converted.document, "<TimeStamp><when>", "</when>"), c.times);
  }
  // Nine fixes later the first one is handed on: its late sentence is a
  // position of its own.
  std::vector<std::string> late;
  for (int fix = 0; fix <= 9; ++fix)
    late.push_back(Rmc("1200" + std::to_string(10 + fix) + ".50", "141226"));
  late.push_back(Gga("120010.50"));
  EXPECT_EQ(Convert(late, WithTime(true)).count, 11);
}

TEST(SubSecondPositions, ThePopupShowsTheFraction) {
  options::ConversionOptions options;
  options.SubSecondPositions = true;
  const Converted converted = Convert(
      {Rmc("123519.40", "141226"), Gga("123519.4"), "$GPGSV,1,1,01,05,45,120,38*70"}, options);
  EXPECT_NE(converted.document.find("<TD width=200>12:35:19.40 UTC time<BR>"), std::string::npos);
  EXPECT_NE(converted.document.find("&time=12:35:19.40&velocity="), std::string::npos);
}

// A receiver at 1 Hz that writes ".00" gives the document it always gave,
// with time stamps or without.
TEST(SubSecondPositions, ALogAtOneHertzGivesTheDocumentOfTheOptionOff) {
  const std::string log = ReadFileBytes(support::TestDataPath("realistic.nmea"));
  ASSERT_NE(log.find("120000.00"), std::string::npos);
  for (const bool timeStamps : {false, true}) {
    SCOPED_TRACE(timeStamps ? "with time stamps" : "without time stamps");
    options::ConversionOptions off;
    off.TimeStamps = timeStamps;
    options::ConversionOptions on = off;
    on.SubSecondPositions = true;
    ScopedTempFolder folder;
    const std::string first = folder.WriteFile("first.nmea", log);
    const std::string second = folder.WriteFile("second.nmea", log);
    ConvertNmeaLog(first, off);
    ConvertNmeaLog(second, on);
    std::string documentOff = ReadFileBytes(first + ".kml");
    const std::string documentOn = ReadFileBytes(second + ".kml");
    // The statistics name the log's file.
    documentOff.replace(documentOff.find("first.nmea"), 10, "second.nmea");
    EXPECT_TRUE(documentOn == documentOff);
  }
}

// A log of `epochs` seconds from the project's generator.
std::string GeneratedLog(std::uint64_t epochs) {
  bench::GeneratorSettings settings;
  settings.Epochs = epochs;
  std::ostringstream out;
  bench::GenerateNmeaLog(settings, out);
  return out.str();
}

// Long enough that every stream of the track with time outgrows its memory
// and goes to a scratch file, and the positions go straight into the
// document: the streams must still come back whole and in step.
TEST(TrackWithTime, StaysInStepWithThePositionsHoweverLongTheLog) {
  constexpr std::uint64_t kEpochs = 6000;
  ScopedTempFolder folder;
  const std::string logPath = folder.WriteFile("drive.nmea", GeneratedLog(kEpochs));
  EXPECT_EQ(ConvertNmeaLog(logPath, WithTime()).Count, static_cast<std::int32_t>(kEpochs));
  const std::string document = ReadFileBytes(logPath + ".kml");
  ASSERT_GT(document.size(), 2u * kml::KmlSection::kDefaultMemoryLimit);
  EXPECT_EQ(support::XmlProblem(document), "");

  std::vector<std::string> placemarkStamps;
  for (const std::string& stamp : PositionStamps(document)) {
    if (!stamp.empty()) placemarkStamps.push_back(stamp);
  }
  const std::size_t trackStart = document.find("<gx:Track>");
  ASSERT_NE(trackStart, std::string::npos);
  const std::string track = document.substr(trackStart);
  // The generator's seconds without a fix are drawn nowhere; every other one
  // is a placemark and a point of the track, in the same order.
  EXPECT_GT(placemarkStamps.size(), kEpochs * 9 / 10);
  EXPECT_EQ(Between(track, "<when>", "</when>"), placemarkStamps);
  EXPECT_EQ(Between(track, "<gx:coord>", "</gx:coord>").size(), placemarkStamps.size());
  for (const std::string& array : Between(track, "<gx:SimpleArrayData name=\"", "</gx:Simple")) {
    SCOPED_TRACE(array.substr(0, array.find('"')));
    EXPECT_EQ(Between(array, "<gx:value>", "</gx:value>").size(), placemarkStamps.size());
  }
  // The view opens the time slider from the first position to the last.
  EXPECT_EQ(Between(document, "<begin>", "</begin>"),
            std::vector<std::string>{placemarkStamps.front()});
  EXPECT_EQ(Between(document, "<end>", "</end>"), std::vector<std::string>{placemarkStamps.back()});
}

// A long log's positions go to the document at a guessed offset. With time
// stamps the room kept for the view is filled with blanks, so that a guess
// off by a little costs nothing; a guess off by a digit either way still
// gives the same document but for those blanks.
TEST(TrackWithTime, LongLogsAreAlikeWhereverTheirPositionsWereGuessedToStart) {
  const std::string log = GeneratedLog(3500);
  ScopedTempFolder folder;
  const std::string plainLog = folder.WriteFile("plain.nmea", log);
  // 3,500 positions guessed as more than 10,000.
  const std::string misledLog =
      folder.WriteFile("misled.nmea", log + "$GPTXT," + std::string(6u << 20, 'x') + "\r\n");
  ConvertNmeaLog(plainLog, WithTime());
  ConvertNmeaLog(misledLog, WithTime());
  const auto withoutBlanks = [](std::string document) {
    std::erase(document, ' ');
    return document;
  };
  std::string plain = ReadFileBytes(plainLog + ".kml");
  std::string misled = ReadFileBytes(misledLog + ".kml");
  EXPECT_EQ(support::XmlProblem(misled), "");
  misled.replace(misled.find("misled.nmea"), 11, "plain.nmea");
  EXPECT_TRUE(withoutBlanks(plain) == withoutBlanks(misled));
}

}  // namespace
}  // namespace lorvane::nmea
