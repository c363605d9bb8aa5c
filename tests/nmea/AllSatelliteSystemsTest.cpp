// Reading the sentences of every talker: satellites numbered apart by
// system, and one epoch that gathers every system's groups.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fakes/RecordingPositions.h"
#include "fakes/RecordingTarget.h"
#include "nmea/ConversionRun.h"
#include "nmea/NmeaLogConversion.h"
#include "nmea/SatelliteSystems.h"
#include "nmea/SentenceInterpretation.h"
#include "support/TempFolder.h"

namespace lorvane::nmea {
namespace {

struct NumberCase {
  std::string_view talker;
  std::int32_t written;
  std::int32_t extended;
};

// What each kind of receiver writes, and where the number lands.
constexpr NumberCase kNumberCases[] = {
    {"GP", 5, 5},     {"GP", 46, 46},   {"GP", 131, 131},  // GPS and SBAS as written
    {"GL", 1, 65},    {"GL", 24, 88},   {"GL", 65, 65},   {"GL", 96, 96},
    {"GA", 1, 301},   {"GA", 36, 336},  {"GA", 301, 301},  // Galileo
    {"GB", 1, 401},   {"GB", 63, 463},  {"BD", 14, 414},   // BeiDou, 1-63
    {"BD", 214, 414}, {"GB", 437, 437},                    // and 201-263 of some
    {"GQ", 1, 193},   {"QZ", 10, 202},  {"GQ", 193, 193},  // QZSS
    {"GN", 7, 7},     {"GN", 70, 70},   {"IN", 3, 3},      // mixed or none: as written
    {"gl", 2, 66},    {"Ga", 0, 0},     {"GL", -1, -1},    // any case; odd numbers stay
};

TEST(ExtendedSatelliteNumber, KeepsEverySystemApartFromGps) {
  for (const auto& c : kNumberCases) {
    SCOPED_TRACE(std::string(c.talker) + " " + std::to_string(c.written));
    EXPECT_EQ(ExtendedSatelliteNumber(SystemOfTalker(c.talker[0], c.talker[1]), c.written),
              c.extended);
  }
}

TEST(SystemOfId, NamesTheSystemsOfTheSystemIdField) {
  const std::pair<std::int32_t, std::optional<SatelliteSystem>> cases[] = {
      {1, SatelliteSystem::Gps},
      {2, SatelliteSystem::Glonass},
      {3, SatelliteSystem::Galileo},
      {4, SatelliteSystem::BeiDou},
      {5, SatelliteSystem::Qzss},
      {6, SatelliteSystem::NavIc},
      {0, std::nullopt},
      {7, std::nullopt},
      {-1, std::nullopt},
  };
  for (const auto& [id, system] : cases) EXPECT_EQ(SystemOfId(id), system) << id;
}

// A reading side with every talker read, fed sentence by sentence.
class AllSystemsRun {
 public:
  AllSystemsRun() { options.AllSatelliteSystems = true; }
  void Feed(const std::vector<std::string_view>& sentences) {
    for (const std::string_view sentence : sentences) {
      run.SentenceText = sentence;
      InterpretSentence(run);
    }
  }
  std::set<int> UsedPrns() const {
    std::set<int> used;
    for (std::size_t prn = 0; prn < kUsedPrnSetSize; ++prn) {
      if (run.Record.UsedPrnSet.test(prn)) used.insert(static_cast<int>(prn));
    }
    return used;
  }
  std::vector<int> Prns() const {
    std::vector<int> prns;
    for (const SatelliteEntry& entry : run.Record.SatelliteTable) prns.push_back(entry.Prn);
    return prns;
  }

  options::ConversionOptions options;
  fakes::RecordingPositions positions;
  fakes::RecordingTarget waypoints;
  ConversionRun run{options, positions, waypoints};
};

// One second of a four-system receiver in the way of NMEA 4.10: the fix for
// all systems, one GSA sentence per system with its system id, one GSV group
// per system with its signal id.
const std::vector<std::string_view> kFourSystemSecond = {
    "$GNRMC,101500.00,A,4552.65549,S,17030.00749,E,0.02,,120419,,,A,V*2B",
    "$GNGGA,101500.00,4552.65549,S,17030.00749,E,1,12,0.64,41.4,M,3.6,M,,*5C",
    "$GNGSA,A,3,13,16,21,,,,,,,,,,1.05,0.64,0.83,1*03",
    "$GNGSA,A,3,82,66,,,,,,,,,,,1.05,0.64,0.83,2*0C",
    "$GNGSA,A,3,07,12,,,,,,,,,,,1.05,0.64,0.83,3*0A",
    "$GNGSA,A,3,13,,,,,,,,,,,,1.05,0.64,0.83,4*0B",
    "$GPGSV,2,1,05,13,37,124,40,16,11,248,35,21,79,231,44,24,07,045,,1*6A",
    "$GPGSV,2,2,05,46,32,045,38,1*5B",
    "$GLGSV,1,1,03,66,58,305,32,82,13,214,34,17,64,223,35,1*7A",
    "$GAGSV,1,1,02,07,11,134,30,12,61,237,35,7*73",
    "$GBGSV,1,1,02,13,23,233,31,28,12,044,,1*7F",
};

TEST(AllSatelliteSystems, OneEpochGathersEverySystem) {
  AllSystemsRun r;
  r.Feed(kFourSystemSecond);
  const PositionRecord& record = r.run.Record;
  EXPECT_EQ(r.Prns(), (std::vector<int>{13, 16, 21, 24, 46, 66, 82, 81, 307, 312, 413, 428}));
  EXPECT_EQ(record.SatelliteCount, 12);
  // The sum of the systems' counts in view: 5 + 3 + 2 + 2.
  EXPECT_EQ(record.SatellitesInView, "12");
  // The four GSA sentences add up; the GGA's count came before them.
  EXPECT_EQ(record.SatellitesUsed, 8);
  EXPECT_EQ(r.UsedPrns(), (std::set<int>{13, 16, 21, 66, 82, 307, 312, 413}));
  EXPECT_EQ(record.RecordSets, "RMC GGA GSA GSV ");
}

TEST(AllSatelliteSystems, AGroupReplacesOnlyItsOwnSystemAndTheNextEpochBeginsAnew) {
  AllSystemsRun r;
  r.Feed(kFourSystemSecond);
  r.Feed({
      "$GNRMC,101501.00,A,4552.65549,S,17030.00749,E,0.02,,120419,,,A,V*2A",
      "$GNGSA,A,3,13,16,,,,,,,,,,,1.05,0.64,0.83,1*03",
      "$GLGSV,1,1,01,67,58,305,32,1*7A",
  });
  ASSERT_EQ(r.positions.Records.size(), 1u);
  EXPECT_EQ(r.positions.Records[0].SatellitesUsed, 8);
  // GLONASS is replaced; the other systems' satellites stay.
  EXPECT_EQ(r.Prns(), (std::vector<int>{13, 16, 21, 24, 46, 307, 312, 413, 428, 67}));
  // Of this epoch only GLONASS came: one satellite in view.
  EXPECT_EQ(r.run.Record.SatellitesInView, "1");
  EXPECT_EQ(r.run.Record.SatellitesUsed, 2);
  EXPECT_EQ(r.UsedPrns(), (std::set<int>{13, 16}));
}

// One second of a receiver of two frequencies (NMEA 4.11): a group per
// system and signal, the signal id after the last satellite. GPS L1 C/A is
// signal 1 and L5 signal 8; Galileo E1 is signal 7 and E5a signal 1.
const std::vector<std::string_view> kDualFrequencySecond = {
    "$GNRMC,101500.00,A,4552.65549,S,17030.00749,E,0.02,,120419,,,A,V*2B",
    "$GPGSV,1,1,02,05,40,100,30,12,20,200,25,1*00",
    "$GPGSV,1,1,02,05,41,101,44,12,21,201,18,8*00",
    "$GAGSV,1,1,01,07,11,134,35,7*00",
    "$GAGSV,1,1,01,07,12,135,28,1*00",
};

struct SkyEntry {
  int prn;
  int elevation;
  int azimuth;
  int snr;
  bool operator==(const SkyEntry&) const = default;
};

std::vector<SkyEntry> Sky(const PositionRecord& record) {
  std::vector<SkyEntry> sky;
  for (std::int32_t i = 0; i < record.SatelliteCount; ++i) {
    const SatelliteEntry& entry = record.SatelliteTable[static_cast<std::size_t>(i)];
    sky.push_back({entry.Prn, entry.Elevation, entry.Azimuth, entry.Snr});
  }
  return sky;
}

void PrintTo(const SkyEntry& entry, std::ostream* out) {
  *out << "{" << entry.prn << ", " << entry.elevation << ", " << entry.azimuth << ", " << entry.snr
       << "}";
}

// A satellite that the groups of several signals report is one satellite,
// with its strongest signal and the position reported last; a group's
// message 1 takes back only what its own system and signal reported.
TEST(AllSatelliteSystems, ASatelliteOfSeveralSignalsIsOneWithItsStrongestSignal) {
  struct Case {
    std::string name;
    std::vector<std::string_view> then;  // after the dual-frequency second
    std::vector<SkyEntry> sky;
    std::string inView;
  };
  const Case cases[] = {
      {"one second of both signals",
       {},
       {{5, 41, 101, 44}, {12, 21, 201, 25}, {307, 12, 135, 35}},
       // Both signals' groups count the same satellites.
       "3"},
      {"the next second's L1 group",
       {"$GNRMC,101501.00,A,4552.65549,S,17030.00749,E,0.02,,120419,,,A,V*2A",
        "$GPGSV,1,1,01,05,42,102,31,1*00"},
       // Satellite 12 keeps what L5 said; satellite 5 has both signals again.
       {{5, 42, 102, 44}, {12, 21, 201, 18}, {307, 12, 135, 35}},
       "1"},
      {"the next second's E5a group without the satellite",
       {"$GNRMC,101501.00,A,4552.65549,S,17030.00749,E,0.02,,120419,,,A,V*2A",
        "$GAGSV,1,1,01,08,30,090,20,1*00"},
       {{5, 41, 101, 44}, {12, 21, 201, 25}, {307, 11, 134, 35}, {308, 30, 90, 20}},
       "1"},
      {"a group without a signal id beside them",
       {"$GAGSV,1,1,01,07,13,136,40*00"},
       {{5, 41, 101, 44}, {12, 21, 201, 25}, {307, 13, 136, 40}},
       "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AllSystemsRun r;
    r.Feed(kDualFrequencySecond);
    r.Feed(c.then);
    EXPECT_EQ(Sky(r.run.Record), c.sky);
    EXPECT_EQ(r.run.Record.SatellitesInView, c.inView);
  }
}

TEST(AllSatelliteSystems, TheSystemIdWinsOverTheTalkerAndWithoutItTheTalkerDecides) {
  struct Case {
    std::string_view sentence;
    std::set<int> used;
  };
  const Case cases[] = {
      {"$GNGSA,A,3,07,12,,,,,,,,,,,1.05,0.64,0.83,3*0A", {307, 312}},
      {"$GNGSA,A,3,07,12,,,,,,,,,,,1.05,0.64,0.83*0A", {7, 12}},  // NMEA 4.0: as written
      {"$GNGSA,A,3,70,88,,,,,,,,,,,2.75,2.56,1.00*13", {70, 88}},
      {"$GBGSA,A,3,07,12,,,,,,,,,,,1.05,0.64,0.83*0A", {407, 412}},
      {"$GBGSA,A,3,07,,,,,,,,,,,,1.05,0.64,0.83,9*0A", {407}},  // no such system id
      {"$BDGSA,A,3,214,,,,,,,,,,,,2.5,1.2,2.2*10", {414}},
      {"$gagsa,a,3,07,,,,,,,,,,,,1.0,0.6,0.8*00", {307}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sentence);
    AllSystemsRun r;
    r.Feed({c.sentence});
    EXPECT_EQ(r.UsedPrns(), c.used);
  }
}

TEST(AllSatelliteSystems, ReadsTheKindsOfEveryTalkerButAMakersOwnSentences) {
  struct Case {
    std::string_view sentence;
    bool read;
  };
  const Case cases[] = {
      {"$GNRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", true},
      {"$INRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", true},
      {"$gnrmc,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", true},
      {"$BDRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", true},
      {"$PGRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", false},
      {"$G1RMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", false},
      {"$GNRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394*6A", false},  // cut short
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sentence);
    AllSystemsRun r;
    r.Feed({c.sentence});
    EXPECT_EQ(r.run.Record.EpochOpen, c.read);
  }
}

TEST(AllSatelliteSystems, OffOnlyTheGpTalkerIsReadAndTheOthersAreNoted) {
  options::ConversionOptions options;
  fakes::RecordingPositions positions;
  fakes::RecordingTarget waypoints;
  ConversionRun run(options, positions, waypoints);
  for (const std::string_view sentence : kFourSystemSecond) {
    run.SentenceText = sentence;
    InterpretSentence(run);
  }
  EXPECT_FALSE(run.Record.EpochOpen);
  EXPECT_EQ(run.Census.OtherTalkerTags, (std::vector<std::string>{"$GNRMC", "$GNGGA"}));
  EXPECT_TRUE(run.Census.PositionSentencesSeen);
  // The GP group alone fills the table, its satellites as written.
  ASSERT_GE(run.Record.SatelliteTable.size(), 5u);
  EXPECT_EQ(run.Record.SatelliteTable[4].Prn, 46);
  EXPECT_EQ(run.Record.SatellitesInView, "05");
}

// Whether any satellite list of `document` names a GLONASS satellite.
bool ListsGlonassSatellites(const std::string& document) {
  constexpr std::string_view kList = "satviewimage.php4?Sat=";
  for (std::size_t at = document.find(kList); at != std::string::npos;
       at = document.find(kList, at + 1)) {
    std::istringstream list(document.substr(at + kList.size(), document.find('\'', at) - at));
    std::string used, prn, rest;
    while (std::getline(list, used, ',') && std::getline(list, prn, ',')) {
      if (std::stoi(prn) >= 65 && std::stoi(prn) <= 96) return true;
      for (int field = 0; field < 3; ++field) std::getline(list, rest, ',');
    }
  }
  return false;
}

// A GlobalSat BU-353 writes its speed in $GNRMC and the rest of the fix in
// $GPGGA: only with every talker read do the pop-ups show the speed.
TEST(AllSatelliteSystems, TheMixedTalkerLogTakesItsSpeedFromGnrmc) {
  const std::string logPath = std::string(LORVANE_CORPUS_DIR) + "/gpsd_bu353-glonass.log";
  if (!std::filesystem::exists(logPath)) {
    GTEST_SKIP() << "the receivers' logs are not beside the repository";
  }
  const std::string log = support::ReadFileBytes(logPath);
  for (const bool allSystems : {false, true}) {
    SCOPED_TRACE(allSystems ? "every talker" : "GP only");
    support::ScopedTempFolder folder;
    const std::string path = folder.WriteFile("bu353.log", log);
    options::ConversionOptions options;
    options.AllSatelliteSystems = allSystems;
    const NmeaConversion converted = ConvertNmeaLog(path, options);
    const std::string document = support::ReadFileBytes(converted.Path);
    EXPECT_EQ(converted.Count, allSystems ? 19 : 18);
    const bool moving = document.find("speed:  1.1 km/h") != std::string::npos;
    EXPECT_EQ(moving, allSystems);
    // GLONASS satellites join the GPS ones in the pop-up's list.
    EXPECT_EQ(ListsGlonassSatellites(document), allSystems);
  }
}

// The lists of satellites used that the GSA sentences of one second give
// when a receiver is faster than 1 Hz, or uses more than twelve satellites
// of one system.
struct UsedSetCase {
  std::string_view name;
  std::vector<std::string_view> sentences;
  std::int32_t used;
  std::set<int> prns;
};

const std::vector<UsedSetCase> kUsedSetCases = {
    {"four fixes in one second, GPS and GLONASS each with a system id",
     {"$GNGSA,A,3,13,16,21,,,,,,,,,,1.05,0.64,0.83,1*03",
      "$GNGSA,A,3,82,66,,,,,,,,,,,1.05,0.64,0.83,2*0C",
      "$GNGSA,A,3,13,16,21,,,,,,,,,,1.05,0.64,0.83,1*03",
      "$GNGSA,A,3,82,66,,,,,,,,,,,1.05,0.64,0.83,2*0C",
      "$GNGSA,A,3,13,16,21,,,,,,,,,,1.05,0.64,0.83,1*03",
      "$GNGSA,A,3,82,66,,,,,,,,,,,1.05,0.64,0.83,2*0C",
      "$GNGSA,A,3,13,16,,,,,,,,,,,1.05,0.64,0.83,1*03",
      "$GNGSA,A,3,82,,,,,,,,,,,,1.05,0.64,0.83,2*0C"},
     3,
     {13, 16, 82}},
    {"two fixes of $GN lists without system ids, GLONASS told by its numbers",
     {"$GNGSA,A,3,03,19,27,13,,,,,,,,,2.75,2.56,1.00*10",
      "$GNGSA,A,3,88,87,,,,,,,,,,,2.75,2.56,1.00*13",
      "$GNGSA,A,3,03,19,27,,,,,,,,,,2.75,2.56,1.00*10",
      "$GNGSA,A,3,88,,,,,,,,,,,,2.75,2.56,1.00*13"},
     4,
     {3, 19, 27, 88}},
    {"talkers of their own, two fixes",
     {"$GPGSA,A,3,05,07,,,,,,,,,,,1.9,1.0,1.6*3E", "$GLGSA,A,3,66,,,,,,,,,,,,1.9,1.0,1.6*21",
      "$GPGSA,A,3,05,07,09,,,,,,,,,,1.9,1.0,1.6*3E", "$GLGSA,A,3,66,75,,,,,,,,,,,1.9,1.0,1.6*21"},
     5,
     {5, 7, 9, 66, 75}},
    {"the rest of a list longer than twelve slots adds to it",
     {"$GPGSA,A,3,01,02,03,04,05,06,07,08,09,10,11,12,1.2,0.7,1.0*3E",
      "$GPGSA,A,3,14,15,,,,,,,,,,,1.2,0.7,1.0*3E"},
     14,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15}},
    {"an empty $GN list adds nothing",
     {"$GNGSA,A,3,03,19,,,,,,,,,,,2.75,2.56,1.00*10", "$GNGSA,A,3,,,,,,,,,,,,,2.75,2.56,1.00*10"},
     2,
     {3, 19}},
    {"an empty list of a system that listed before is a new fix without it",
     {"$GPGSA,A,3,13,16,,,,,,,,,,,1.9,1.0,1.6*3E", "$GLGSA,A,3,66,,,,,,,,,,,,1.9,1.0,1.6*21",
      "$GPGSA,A,1,,,,,,,,,,,,,,,*1E"},
     0,
     {}},
};

TEST(AllSatelliteSystems, TheListsOfSeveralFixesInOneSecondNeverAddUp) {
  for (const auto& c : kUsedSetCases) {
    SCOPED_TRACE(c.name);
    AllSystemsRun r;
    r.Feed({"$GNGGA,101500.00,4552.65549,S,17030.00749,E,1,12,0.64,41.4,M,3.6,M,,*5C"});
    r.Feed(c.sentences);
    EXPECT_EQ(r.run.Record.SatellitesUsed, c.used);
    EXPECT_EQ(r.UsedPrns(), c.prns);
  }
}

// Of the GP talker alone every GSA sentence stands for the whole fix, as
// always: the last one of the second counts.
TEST(AllSatelliteSystems, OffEveryGsaSentenceReplacesTheSet) {
  options::ConversionOptions options;
  fakes::RecordingPositions positions;
  fakes::RecordingTarget waypoints;
  ConversionRun run(options, positions, waypoints);
  for (const std::string_view sentence :
       {"$GPGSA,A,3,01,02,03,04,05,06,07,08,09,10,11,12,1.2,0.7,1.0*3E",
        "$GPGSA,A,3,14,15,,,,,,,,,,,1.2,0.7,1.0*3E"}) {
    run.SentenceText = sentence;
    InterpretSentence(run);
  }
  EXPECT_EQ(run.Record.SatellitesUsed, 2);
  EXPECT_EQ(run.Record.UsedPrnSet.count(), 2u);
}

}  // namespace
}  // namespace lorvane::nmea
