/*
 * Tests how LoadOptions and SaveOptions move the conversion options between a ConversionOptions
 * value and a registry. The registry is either a .reg-format file read through
 * platform::FileRegistry or a FakeRegistry that records each call. Options are compared as strings
 * of '0' and '1', one character per entry of kOptionFields in that order, through Bits and
 * FromBits. With the defaults "11011111111110000", VelocityUnit_kmh is the fifth character. The
 * cases show that loading asks for values in that order whatever order the file holds them in. It
 * applies each DWORD it finds, skips missing or removed ones, stops at the first value of another
 * type, and otherwise only creates the key. Saving writes every option, in order, until a write
 * fails.
 */
#include "options/OptionBits.h"
#include "options/OptionsStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fakes/FakeRegistry.h"
#include "platform/RegistryFile.h"
#include "support/TempFolder.h"

namespace lorvane::options {
namespace {

using support::ReadFileBytes;
using support::ScopedTempFolder;

// Tests compare whole files byte for byte, so these two lines must match the text FileRegistry
// writes exactly.
constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00\n";
constexpr std::string_view kKeyLine = "[HKEY_CURRENT_USER\\Software\\Kestrow\\Lorvane]\n";

// Builds a whole store file: header, blank line, key line, the given value lines and a closing
// blank line. StoreWith("") is what loading leaves in a file that had no key.
std::string StoreWith(std::string_view valueLines) {
  return std::string(kHeader) + "\n" + std::string(kKeyLine) + std::string(valueLines) + "\n";
}

// The lines that a save writes for these options, one per option.
std::string SavedLines(std::string_view bits) {
  std::string lines;
  for (std::size_t i = 0; i < kOptionFields.size(); ++i) {
    lines += "\"" + std::string(kOptionFields[i].Name) + "\"=dword:0000000";
    lines += bits.at(i);
    lines += '\n';
  }
  return lines;
}

// Every expected string below is built from kDefaults, so the defaults of a default-constructed
// ConversionOptions must match it exactly.
TEST(OptionsStore, TheDefaultsAreAsDocumented) { EXPECT_EQ(Bits(ConversionOptions{}), kDefaults); }

TEST(LoadOptions, ReadsWhatTheStoreHolds) {
  struct Case {
    std::string_view name;
    std::optional<std::string> store;  // none: no file yet
    std::string_view loaded;
  };
  // Each expected string differs from kDefaults only where loading reached a value. "only some
  // values" clears the second and eleventh characters. "a number too long" applies
  // VelocityUnit_kmh but stops at the five-byte IconInfo_Time before reaching IconInfo_Speed. "a
  // removed value" skips the "=-" line and still clears the eighth character from IconInfo_Speed.
  const Case cases[] = {
      {"first start, no key", std::nullopt, kDefaults},
      {"a store of other programs only",
       std::string(kHeader) + "[HKEY_CURRENT_USER\\Software\\Other]\n", kDefaults},
      {"mph", StoreWith("\"VelocityUnit_kmh\"=dword:00000000\n"), "11010111111110000"},
      {"geometric height", StoreWith("\"HeightRepresentsVelocity\"=dword:00000000\n"),
       "11011011111110000"},
      {"7 is true", StoreWith("\"DisplayOpenStreetMapLayer\"=dword:00000007\n"),
       "11111111111110000"},
      {"only some values",
       StoreWith("\"IconInfo_HDOP\"=dword:00000000\n"
                 "\"DisplayGPSNoFixPositionsAsWaypoints\"=dword:00000000\n"),
       "10011111110110000"},
      {"IconInfo_Time as a string",
       StoreWith("\"DisplayGPSNoFixPositionsInTraces\"=dword:00000000\n"
                 "\"DisplayGPSNoFixPositionsAsWaypoints\"=dword:00000000\n"
                 "\"DisplayOpenStreetMapLayer\"=dword:00000001\n"
                 "\"StartGoogleEarthAfterConversion\"=dword:00000000\n"
                 "\"VelocityUnit_kmh\"=dword:00000000\n"
                 "\"HeightRepresentsVelocity\"=dword:00000000\n"
                 "\"IconInfo_Time\"=\"0\"\n"
                 "\"IconInfo_Speed\"=dword:00000000\n"
                 "\"IconInfo_Height\"=dword:00000000\n"
                 "\"IconInfo_NumberOfSatellites\"=dword:00000000\n"
                 "\"IconInfo_HDOP\"=dword:00000000\n"
                 "\"IconInfo_PositionOfSatellites\"=dword:00000000\n"
                 "\"IconInfo_AvailableRecordSets\"=dword:00000000\n"),
       "00100011111110000"},
      {"a number too long for 32 bits stops the loading too",
       StoreWith("\"VelocityUnit_kmh\"=dword:00000000\n"
                 "\"IconInfo_Time\"=hex(4):00,00,00,00,00\n"
                 "\"IconInfo_Speed\"=dword:00000000\n"),
       "11010111111110000"},
      // A store of the thirteen older options leaves the fourteenth off.
      {"every system read", StoreWith("\"AllSatelliteSystems\"=dword:00000001\n"),
       "11011111111111000"},
      {"a bad value stops the loading before the fourteenth",
       StoreWith(
           "\"IconInfo_AvailableRecordSets\"=\"x\"\n\"AllSatelliteSystems\"=dword:00000001\n"),
       "11011111111110000"},
      {"a removed value is a missing one",
       StoreWith("\"VelocityUnit_kmh\"=-\n\"IconInfo_Speed\"=dword:00000000\n"),
       "11011110111110000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own folder; with no store, no file exists before FileRegistry opens the
    // path.
    ScopedTempFolder folder;
    const std::string path = folder.Path() + "registry.reg";
    if (c.store) folder.WriteFile("registry.reg", *c.store);
    platform::FileRegistry registry(path);

    ConversionOptions options;
    LoadOptions(options, registry);
    EXPECT_EQ(Bits(options), c.loaded);
    // The key exists afterwards; loading never changes a value.
    const std::string after = ReadFileBytes(path);
    // When the store already holds the key, the file must come back unchanged. Otherwise loading
    // appends a blank line and the key line, either after the store's content or after a freshly
    // written header when there was no file.
    if (c.store && c.store->find(kKeyLine) != std::string::npos) {
      EXPECT_EQ(after, *c.store);
    } else {
      EXPECT_EQ(after,
                c.store.value_or(std::string(kHeader)) + "\n" + std::string(kKeyLine) + "\n");
    }
  }
}

TEST(SaveOptions, WritesEveryOptionEvenWhenNothingChanged) {
  ScopedTempFolder folder;
  const std::string path = folder.Path() + "registry.reg";
  platform::FileRegistry registry(path);
  ConversionOptions options;
  LoadOptions(options, registry);
  // Loading alone created the file, holding the header and the empty key.
  EXPECT_EQ(ReadFileBytes(path), StoreWith(""));  // created, still empty
  // Saving writes one dword line per kOptionFields entry, in that order, even though every value
  // equals its default.
  SaveOptions(options, registry);
  EXPECT_EQ(ReadFileBytes(path), StoreWith(SavedLines(kDefaults)));
}

TEST(SaveOptions, AStringValueIsWrittenBackAsANumberAndThenLoads) {
  ScopedTempFolder folder;
  const std::string stored = StoreWith(
      "\"VelocityUnit_kmh\"=dword:00000000\n"
      "\"IconInfo_Time\"=\"no\"\n"
      "\"IconInfo_Speed\"=dword:00000000\n");
  const std::string path = folder.WriteFile("registry.reg", stored);
  platform::FileRegistry registry(path);

  ConversionOptions options;
  LoadOptions(options, registry);
  // Loading stopped at the string IconInfo_Time, so VelocityUnit_kmh was cleared but
  // IconInfo_Speed kept its default 1 although the file holds 0.
  EXPECT_EQ(Bits(options), "11010111111110000");  // the speed stayed at its default
  options.IconInfo_Height = false;               // a click in the menu
  // The three values already in the file are overwritten where they stand, the string turned into
  // a dword. The other options are appended after them in kOptionFields order.
  SaveOptions(options, registry);
  // Each value kept its place; the string became a number.
  EXPECT_EQ(ReadFileBytes(path),
            StoreWith("\"VelocityUnit_kmh\"=dword:00000000\n"
                      "\"IconInfo_Time\"=dword:00000001\n"
                      "\"IconInfo_Speed\"=dword:00000001\n"
                      "\"DisplayGPSNoFixPositionsInTraces\"=dword:00000001\n"
                      "\"DisplayGPSNoFixPositionsAsWaypoints\"=dword:00000001\n"
                      "\"DisplayOpenStreetMapLayer\"=dword:00000000\n"
                      "\"StartGoogleEarthAfterConversion\"=dword:00000001\n"
                      "\"HeightRepresentsVelocity\"=dword:00000001\n"
                      "\"IconInfo_Height\"=dword:00000000\n"
                      "\"IconInfo_NumberOfSatellites\"=dword:00000001\n"
                      "\"IconInfo_HDOP\"=dword:00000001\n"
                      "\"IconInfo_PositionOfSatellites\"=dword:00000001\n"
                      "\"IconInfo_AvailableRecordSets\"=dword:00000001\n"
                      "\"AllSatelliteSystems\"=dword:00000000\n"
                      "\"TimeStamps\"=dword:00000000\n"
                      "\"SubSecondPositions\"=dword:00000000\n"
                      "\"SelfContainedDocument\"=dword:00000000\n"));

  // The next start reads all of them, the last one included.
  ConversionOptions next = FromBits("00100000000000000");
  // Starting from values unlike the store proves each one was read: the result matches what was
  // saved, with VelocityUnit_kmh and IconInfo_Height cleared.
  LoadOptions(next, registry);
  EXPECT_EQ(Bits(next), "11010111011110000");
}

TEST(LoadOptions, AsksInTheCanonicalOrderAndStopsAtAValueOfAnotherType) {
  FakeRegistry registry;
  // IconInfo_Speed holds nullopt, a value the fake reports as present but not a number. Loading
  // asks whether each name exists, reads only those that do, and after the failed read of
  // IconInfo_Speed closes the key. It never asks about IconInfo_Height, so that 0 is not applied.
  registry.Values = {{"HeightRepresentsVelocity", 0u},
                     {"IconInfo_Time", 1u},
                     {"IconInfo_Speed", std::nullopt},
                     {"IconInfo_Height", 0u}};
  ConversionOptions options;
  LoadOptions(options, registry);
  EXPECT_EQ(Bits(options), "11011011111110000");
  EXPECT_EQ(registry.Calls, (std::vector<std::string>{
                                "open Software\\Kestrow\\Lorvane",
                                "exists DisplayGPSNoFixPositionsInTraces",
                                "exists DisplayGPSNoFixPositionsAsWaypoints",
                                "exists DisplayOpenStreetMapLayer",
                                "exists StartGoogleEarthAfterConversion",
                                "exists VelocityUnit_kmh",
                                "exists HeightRepresentsVelocity",
                                "read HeightRepresentsVelocity",
                                "exists IconInfo_Time",
                                "read IconInfo_Time",
                                "exists IconInfo_Speed",
                                "read IconInfo_Speed",
                                "close",
                            }));
}

TEST(SaveOptions, WritesInTheCanonicalOrderAndStopsAtAFailedWrite) {
  FakeRegistry registry;
  // Only the write of VelocityUnit_kmh fails: the first five characters give the written
  // 0,1,1,0,0, nothing after it is written, and the key is still closed.
  registry.FailingWrite = "VelocityUnit_kmh";
  SaveOptions(FromBits("01100111111110000"), registry);
  EXPECT_EQ(registry.Calls, (std::vector<std::string>{
                                "open Software\\Kestrow\\Lorvane",
                                "write DisplayGPSNoFixPositionsInTraces=0",
                                "write DisplayGPSNoFixPositionsAsWaypoints=1",
                                "write DisplayOpenStreetMapLayer=1",
                                "write StartGoogleEarthAfterConversion=0",
                                "write VelocityUnit_kmh=0",
                                "close",
                            }));
}

TEST(OptionsStore, AKeyThatCannotBeOpenedChangesNothing) {
  FakeRegistry registry;
  // When opening fails, loading leaves every option as it was and saving writes nothing. Neither
  // call closes a key it did not open.
  registry.OpenFails = true;
  ConversionOptions options = FromBits("00100000000000000");
  LoadOptions(options, registry);
  EXPECT_EQ(Bits(options), "00100000000000000");
  SaveOptions(options, registry);
  EXPECT_EQ(registry.Calls, (std::vector<std::string>{"open Software\\Kestrow\\Lorvane",
                                                      "open Software\\Kestrow\\Lorvane"}));
}

}  // namespace
}  // namespace lorvane::options
