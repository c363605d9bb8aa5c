#include "nmea/SentenceHandlers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fakes/RecordingPositions.h"
#include "fakes/RecordingTarget.h"
#include "nmea/SentenceInterpretation.h"

namespace lorvane::nmea {
namespace {

// A run that is fed sentences one by one, as the conversion loop does; it
// keeps the positions it hands on.
class Feeder {
 public:
  Feeder() : run(options, positions, waypoints) {}
  void Feed(std::string_view sentence) {
    run.SentenceText = sentence;
    InterpretSentence(run);
  }
  void FeedAll(const std::vector<std::string_view>& sentences) {
    for (const auto sentence : sentences) Feed(sentence);
  }
  std::set<int> UsedPrns() const {
    std::set<int> prns;
    for (int prn = 0; prn < 256; ++prn) {
      if (run.Record.UsedPrnSet.test(static_cast<std::size_t>(prn))) prns.insert(prn);
    }
    return prns;
  }
  // The record with its coordinates in degrees, as its writer sees it.
  PositionRecord Resolved() const {
    PositionRecord record = run.Record;
    ResolveCoordinates(record);
    return record;
  }
  std::vector<int> Prns() const {
    std::vector<int> prns;
    for (int i = 0; i < run.Record.SatelliteCount; ++i) {
      prns.push_back(run.Record.SatelliteTable[static_cast<std::size_t>(i)].Prn);
    }
    return prns;
  }

  options::ConversionOptions options;
  fakes::RecordingPositions positions;
  fakes::RecordingTarget waypoints;
  ConversionRun run;
};

constexpr std::string_view kRmc =
    "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";
constexpr std::string_view kGga =
    "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";

TEST(HandleRmc, TakesTimePositionAndSpeed) {
  Feeder f;
  f.Feed(kRmc);
  EXPECT_EQ(f.run.Record.Time, "12:35:19");
  EXPECT_EQ(f.Resolved().Latitude, "48.1173");
  EXPECT_EQ(f.Resolved().Longitude, "11.5166666666667");
  EXPECT_EQ(f.run.Record.SpeedKnots, "022.4");
  EXPECT_EQ(f.run.Record.RecordSets, "RMC ");
  EXPECT_EQ(f.run.PositionCount, 0);
}

TEST(HandleGga, TakesPositionSatellitesHdopAndHeights) {
  Feeder f;
  f.Feed("$gpgga,123519,3345.000,S,07030.000,W,0,08,0.9,545.4,M,46.9,M,,*47");
  EXPECT_EQ(f.Resolved().Latitude, "-33.75");
  EXPECT_EQ(f.Resolved().Longitude, "-70.5");
  EXPECT_EQ(f.run.Record.SatellitesUsed, 8);
  EXPECT_EQ(f.run.Record.Hdop, "0.9");
  EXPECT_EQ(f.run.Record.Altitude, "545.4");
  EXPECT_EQ(f.run.Record.GeoidSeparation, "46.9");
  EXPECT_EQ(f.run.Record.RecordSets, "GGA ");
}

TEST(InterpretSentence, IgnoresIncompleteSentencesOtherTalkersAndKinds) {
  const std::string_view ignored[] = {
      "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394*6A",        // 10 commas
      "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,*47",    // 13 commas
      "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,,*47",  // 15 commas
      "$GNRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A",
      "$GLGSV,1,1,01,65,10,100,30*00",
      "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48",
      "$",
      "garbage",
  };
  for (const auto sentence : ignored) {
    SCOPED_TRACE(sentence);
    Feeder f;
    f.Feed(sentence);
    EXPECT_FALSE(f.run.Record.EpochOpen);
    EXPECT_EQ(f.run.Record.Time, "00:00:00");
    EXPECT_EQ(f.run.Record.RecordSets, "");
    EXPECT_EQ(f.run.Record.SatelliteCount, 0);
    EXPECT_EQ(f.run.WaypointCount, 0);
  }
}

TEST(HandleGga, FallsBackToThreeSatellitesWhenTheCountIsMissing) {
  for (const std::string_view used : {"", "00", "x", "0"}) {
    SCOPED_TRACE(used);
    Feeder f;
    f.Feed("$GPGGA,123519,4807.038,N,01131.000,E,0," + std::string(used) +
           ",0.9,545.4,M,46.9,M,,*47");
    EXPECT_EQ(f.run.Record.SatellitesUsed, 3);
  }
}

TEST(HandleRmc, TakesAVoidSentenceLikeAValidOne) {
  Feeder f;
  f.Feed("$GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A");
  EXPECT_EQ(f.Resolved().Latitude, "48.1173");
}

struct EpochCase {
  std::string_view name;
  std::vector<std::string_view> sentences;
  std::int32_t positions;
  std::string_view time;
};

TEST(AdvanceEpoch, GroupsSentencesBySecond) {
  const EpochCase cases[] = {
      {"first time opens the epoch", {kRmc}, 0, "12:35:19"},
      {"same second, fractions dropped",
       {"$GPRMC,123519.20,A,4807.038,N,01131.000,E,0,0,230394,,*00",
        "$GPGGA,123519.80,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47"},
       0,
       "12:35:19"},
      {"a new second finishes the epoch",
       {kRmc, "$GPRMC,123520,A,4807.038,N,01131.000,E,0,0,230394,,*00"},
       1,
       "12:35:20"},
      {"midnight is an epoch of its own",
       {"$GPRMC,000000,A,4807.038,N,01131.000,E,0,0,230394,,*00",
        "$GPRMC,000001,A,4807.038,N,01131.000,E,0,0,230394,,*00"},
       1,
       "00:00:01"},
      {"short time text",
       {kRmc, "$GPRMC,2359,A,4807.038,N,01131.000,E,0,0,230394,,*00"},
       1,
       ":23:59"},
      {"empty time text", {kRmc, "$GPRMC,,A,4807.038,N,01131.000,E,0,0,230394,,*00"}, 1, "::"},
      {"GSV and GSA never end an epoch",
       {kRmc, "$GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1*39", "$GPGSV,1,1,01,04,40,100,30*00"},
       0,
       "12:35:19"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Feeder f;
    f.FeedAll(c.sentences);
    EXPECT_EQ(f.run.PositionCount, c.positions);
    EXPECT_EQ(f.run.Record.Time, c.time);
  }
}

TEST(AdvanceEpoch, ResetsThePerEpochFieldsAndKeepsTheRest) {
  Feeder f;
  f.FeedAll({kGga, "$GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1*39",
             "$GPGSV,1,1,02,04,40,100,30,05,20,200,25*00", kRmc});
  EXPECT_EQ(f.run.Record.RecordSets, "GGA GSA GSV RMC ");
  f.Feed("$GPRMC,123520,A,4807.038,N,01131.000,E,1.0,0,230394,,*00");
  EXPECT_EQ(f.run.PositionCount, 1);
  ASSERT_EQ(f.positions.Records.size(), 1u);
  EXPECT_EQ(f.positions.Records[0].RecordSets, "GGA GSA GSV RMC ");
  EXPECT_EQ(f.positions.Records[0].Time, "12:35:19");
  const PositionRecord& r = f.run.Record;
  EXPECT_EQ(r.RecordSets, "RMC ");
  EXPECT_EQ(r.SatellitesInView, "3");
  EXPECT_EQ(r.Altitude, "0");
  EXPECT_EQ(r.GeoidSeparation, "0");
  EXPECT_EQ(r.SpeedKnots, "1.0");
  // Carried over: the receiver's last word on satellites and HDOP.
  EXPECT_EQ(r.Hdop, "0.9");
  EXPECT_EQ(r.SatellitesUsed, 2);
  EXPECT_EQ(r.SatelliteCount, 2);
  EXPECT_EQ(f.UsedPrns(), (std::set<int>{4, 5}));
}

struct GsaCase {
  std::string_view sentence;
  std::int32_t used;
  std::set<int> prns;
};

// The twelve satellite fields are slots that a receiver fills in any order:
// every number counts, wherever it stands, and the checksum never does.
TEST(HandleGsa, CountsTheSatellitesOfEverySlotUpToTheChecksum) {
  const GsaCase cases[] = {
      {"$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39", 5, {4, 5, 9, 12, 24}},
      // A real receiver's gap: the satellites after it were lost before.
      {"$GPGSA,A,3,04,07,08,,11,24,26,27,28,29,,,1.9,1.1,1.6*30",
       9,
       {4, 7, 8, 11, 24, 26, 27, 28, 29}},
      {"$GPGSA,A,3,,04,05,,,,,,,,,,2.5,1.3,2.1*39", 2, {4, 5}},
      {"$GPGSA,A,3,,,,,,,,,,,,31,2.5,1.3,2.1*39", 1, {31}},
      {"$GPGSA,A,1,,,,,,,,,,,,,99.99,99.99,99.99*30", 0, {}},
      {"$GPGSA,A,3,300,05,,,,,,,,,,,2.5,1.3,2.1*39", 2, {5}},
      {"$GPGSA,A,3,-1,05,,,,,,,,,,,2.5,1.3,2.1*39", 2, {5}},
      // Twelve slots filled: the dilutions after them are no satellites.
      {"$GPGSA,A,3,01,02,03,04,05,06,07,08,09,10,11,12,2.5,1.3,2.1*39",
       12,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      // Cut short after a comma: the slots end with the text.
      {"$GPGSA,A,3,04,05,", 2, {4, 5}},
      {"$GPGSA,A,3,04,,09,", 2, {4, 9}},
      // Cut short without a final comma: the last number is the last slot.
      {"$GPGSA,A,3,04,05", 2, {4, 5}},
      {"$GPGSA,A,3,04,,09", 2, {4, 9}},
      // A checksum right after the numbers ends the slots.
      {"$GPGSA,A,3,04,05*39", 2, {4, 5}},
      {"$GPGSA,A,3,04,,*39", 1, {4}},
      {"$GPGSA,A,3*39", 0, {}},
      {"$gpgsa,a,3,07", 1, {7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sentence);
    Feeder f;
    f.Feed(c.sentence);
    EXPECT_EQ(f.run.Record.SatellitesUsed, c.used);
    EXPECT_EQ(f.UsedPrns(), c.prns);
    EXPECT_EQ(f.run.Record.RecordSets, "GSA ");
  }
}

TEST(HandleGsa, ReplacesTheSatellitesOfTheSentenceBefore) {
  Feeder f;
  f.FeedAll(
      {"$GPGSA,A,3,04,05,06,,,,,,,,,,2.5,1.3,2.1*39", "$GPGSA,A,3,07,,,,,,,,,,,,2.5,1.3,2.1*39"});
  EXPECT_EQ(f.run.Record.SatellitesUsed, 1);
  EXPECT_EQ(f.UsedPrns(), (std::set<int>{7}));
}

TEST(HandleGsv, FillsTheTableGroupByGroup) {
  Feeder f;
  f.FeedAll({"$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74",
             "$GPGSV,3,2,11,14,25,170,00,16,57,208,39,18,67,296,40,19,40,246,00*74",
             "$GPGSV,3,3,11,22,42,067,42,24,14,311,43,27,05,244,00*4D"});
  EXPECT_EQ(f.run.Record.SatelliteCount, 11);
  EXPECT_EQ(f.run.Record.SatellitesInView, "11");
  EXPECT_EQ(f.Prns(), (std::vector<int>{3, 4, 6, 13, 14, 16, 18, 19, 22, 24, 27}));
  const SatelliteEntry& last = f.run.Record.SatelliteTable[10];
  EXPECT_EQ(last.Elevation, 5);
  EXPECT_EQ(last.Azimuth, 244);
  EXPECT_EQ(last.Snr, 0);
  // Message 1 of the next group starts over.
  f.Feed("$GPGSV,1,1,02,07,10,100,20,08,20,200,30*00");
  EXPECT_EQ(f.Prns(), (std::vector<int>{7, 8}));
}

TEST(HandleGsv, StopsAtAnEmptySatelliteNumberAndReadsEmptyValuesAsZero) {
  Feeder f;
  f.Feed("$GPGSV,1,1,03,04,,,,,30,100,20,09,10,10,10*00");
  ASSERT_EQ(f.run.Record.SatelliteCount, 1);
  const SatelliteEntry& entry = f.run.Record.SatelliteTable[0];
  EXPECT_EQ(entry.Prn, 4);
  EXPECT_EQ(entry.Elevation, 0);
  EXPECT_EQ(entry.Azimuth, 0);
  EXPECT_EQ(entry.Snr, 0);
  EXPECT_EQ(f.run.Record.RecordSets, "GSV ");
}

TEST(HandleGsv, DropsSatellitesBeyondTheTable) {
  Feeder f;
  // No message 1 ever comes: the table would grow without end.
  for (int i = 0; i < 12; ++i)
    f.Feed("$GPGSV,9,2,48,01,10,100,20,02,10,100,20,03,10,100,20,04,10,100,20*00");
  EXPECT_EQ(f.run.Record.SatelliteCount, 36);
}

TEST(InterpretSentence, KeepsTheLetterCaseOfFields) {
  Feeder f;
  f.Feed("$gprmc,123519,a,4807.038,s,01131.000,w,022.4,084.4,230394,003.1,w*6a");
  // The hemisphere test is case-sensitive: lower-case s and w do not negate.
  EXPECT_EQ(f.Resolved().Latitude, "48.1173");
  EXPECT_EQ(f.Resolved().Longitude, "11.5166666666667");
  EXPECT_EQ(f.run.Record.RecordSets, "RMC ");
}

}  // namespace
}  // namespace lorvane::nmea
