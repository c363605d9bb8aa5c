// The reader and the site agree on satellite numbers: a number that the
// reader moves into the extended ranges is read back by the site (through
// SystemOfPrn) as the system that listed it.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <set>
#include <string>

#include "nmea/SatelliteSystems.h"
#include "satellites/ExtendedNumbers.h"

namespace lorvane::satellites {
namespace {

std::string Name(SatelliteSystem system) {
  return "system " + std::to_string(static_cast<int>(system));
}

// How receivers write the satellites of each system, and the system that
// the number then stands for. A GPS talker lists the SBAS satellites too,
// by their extended numbers.
struct WrittenNumbers {
  SatelliteSystem listedBy;
  std::int32_t first;
  std::int32_t last;
  SatelliteSystem readBack;
};
constexpr WrittenNumbers kWrittenNumbers[] = {
    {SatelliteSystem::Gps, 1, 32, SatelliteSystem::Gps},
    {SatelliteSystem::Gps, 33, 64, SatelliteSystem::Sbas},
    {SatelliteSystem::Gps, 120, 158, SatelliteSystem::Sbas},
    {SatelliteSystem::Glonass, 1, 32, SatelliteSystem::Glonass},
    {SatelliteSystem::Glonass, 65, 96, SatelliteSystem::Glonass},
    {SatelliteSystem::Galileo, 1, 36, SatelliteSystem::Galileo},
    {SatelliteSystem::Galileo, 301, 336, SatelliteSystem::Galileo},
    {SatelliteSystem::BeiDou, 1, 63, SatelliteSystem::BeiDou},
    {SatelliteSystem::BeiDou, 201, 263, SatelliteSystem::BeiDou},
    {SatelliteSystem::BeiDou, 401, 463, SatelliteSystem::BeiDou},
    {SatelliteSystem::Qzss, 1, 10, SatelliteSystem::Qzss},
    {SatelliteSystem::Qzss, 193, 202, SatelliteSystem::Qzss},
};

// Systems whose satellites have no numbering of their own to move: their
// numbers are kept as written.
constexpr SatelliteSystem kWrittenAsTheyAre[] = {SatelliteSystem::Sbas, SatelliteSystem::NavIc,
                                                 SatelliteSystem::Several, SatelliteSystem::Other};

TEST(ExtendedNumbers, EveryWrittenNumberIsReadBackAsTheSystemThatListedIt) {
  for (const WrittenNumbers& numbers : kWrittenNumbers) {
    SCOPED_TRACE(Name(numbers.listedBy) + " " + std::to_string(numbers.first) + "-" +
                 std::to_string(numbers.last));
    std::set<std::int32_t> extended;
    for (std::int32_t written = numbers.first; written <= numbers.last; ++written) {
      const std::int32_t number = nmea::ExtendedSatelliteNumber(numbers.listedBy, written);
      EXPECT_EQ(SystemOfPrn(number), numbers.readBack) << written << " became " << number;
      extended.insert(number);
    }
    EXPECT_EQ(extended.size(), static_cast<std::size_t>(numbers.last - numbers.first + 1))
        << "two satellites of one system share a number";
  }
}

TEST(ExtendedNumbers, SystemsWithoutANumberingOfTheirOwnKeepEveryNumber) {
  for (const SatelliteSystem system : kWrittenAsTheyAre) {
    SCOPED_TRACE(Name(system));
    for (std::int32_t written = -1; written <= 600; ++written) {
      EXPECT_EQ(nmea::ExtendedSatelliteNumber(system, written), written);
    }
  }
}

TEST(ExtendedNumbers, EverySystemIsCoveredByTheTablesAbove) {
  std::set<SatelliteSystem> covered(std::begin(kWrittenAsTheyAre), std::end(kWrittenAsTheyAre));
  for (const WrittenNumbers& numbers : kWrittenNumbers) covered.insert(numbers.listedBy);
  for (std::size_t i = 0; i < kSatelliteSystemCount; ++i) {
    EXPECT_TRUE(covered.contains(static_cast<SatelliteSystem>(i))) << i;
  }
}

TEST(SystemOfPrn, EveryNumberOfARangeIsItsSystemAndEveryOtherNumberIsOther) {
  for (std::int32_t prn = -5; prn <= 1000; ++prn) {
    SatelliteSystem expected = SatelliteSystem::Other;
    for (const NumberRange& range : kExtendedRanges) {
      if (prn >= range.First && prn <= range.Last) expected = range.System;
    }
    EXPECT_EQ(SystemOfPrn(prn), expected) << prn;
  }
}

}  // namespace
}  // namespace lorvane::satellites
