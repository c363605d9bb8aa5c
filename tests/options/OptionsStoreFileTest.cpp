// The options store on a registry file that other hands have touched.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "options/OptionBits.h"
#include "options/OptionsStore.h"
#include "platform/RegistryFile.h"
#include "support/TempFolder.h"

namespace lorvane::options {
namespace {

using support::ReadFileBytes;
using support::ScopedTempFolder;

// Every value set against its default, so that a partial load would show.
const std::string kWholeStore =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Kestrow\\Lorvane]\n"
    "\"DisplayGPSNoFixPositionsInTraces\"=dword:00000000\n"
    "\"DisplayGPSNoFixPositionsAsWaypoints\"=dword:00000000\n"
    "\"DisplayOpenStreetMapLayer\"=dword:00000001\n"
    "\"StartGoogleEarthAfterConversion\"=dword:00000000\n"
    "\"VelocityUnit_kmh\"=dword:00000000\n"
    "\"HeightRepresentsVelocity\"=dword:00000000\n"
    "\"IconInfo_Time\"=dword:00000000\n"
    "\"IconInfo_Speed\"=dword:00000000\n"
    "\"IconInfo_Height\"=dword:00000000\n"
    "\"IconInfo_NumberOfSatellites\"=dword:00000000\n"
    "\"IconInfo_HDOP\"=dword:00000000\n"
    "\"IconInfo_PositionOfSatellites\"=dword:00000000\n"
    "\"IconInfo_AvailableRecordSets\"=dword:00000000\n"
    "\n";

TEST(OptionsStoreFile, AStoreThatCannotBeUsedLeavesTheDefaultsAndSurvivesASave) {
  struct Case {
    std::string name;
    std::string content;  // what the file holds; empty with `isFolder`
    bool isFolder = false;
  };
  const Case cases[] = {
      {"cut in a number", kWholeStore.substr(0, kWholeStore.find("IconInfo_Speed") + 28)},
      {"cut in a name", kWholeStore.substr(0, kWholeStore.find("IconInfo_HDOP") + 5)},
      {"cut in the key", kWholeStore.substr(0, 60)},
      {"garbage", "\x89PNG\r\n\x1A\n" + std::string(64, '\xA5')},
      {"garbage after good lines", kWholeStore + "<<<<<<< merge conflict\n"},
      {"a folder in place of the file", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempFolder folder;
    const std::string path = folder.Path() + "registry.reg";
    if (c.isFolder) {
      ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    } else {
      folder.WriteFile("registry.reg", c.content);
    }
    platform::FileRegistry registry(path);

    ConversionOptions options;
    LoadOptions(options, registry);
    EXPECT_EQ(Bits(options), kDefaults);
    options.DisplayOpenStreetMapLayer = true;
    SaveOptions(options, registry);

    if (c.isFolder) {
      EXPECT_TRUE(folder.Names() == std::vector<std::string>{"registry.reg"});
      struct stat info {};
      EXPECT_TRUE(::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode));
    } else {
      EXPECT_EQ(ReadFileBytes(path), c.content);
      EXPECT_EQ(folder.Names(), std::vector<std::string>{"registry.reg"});
    }
  }
}

TEST(OptionsStoreFile, ValuesAndKeysOfOthersSurviveASave) {
  ScopedTempFolder folder;
  const std::string path =
      folder.WriteFile("registry.reg",
                       "Windows Registry Editor Version 5.00\r\n"
                       "\r\n"
                       "[HKEY_CURRENT_USER\\Software\\Kestrow]\r\n"
                       "\"Installed\"=\"yes\"\r\n"
                       "\r\n"
                       "; the options\r\n"
                       "[HKEY_CURRENT_USER\\Software\\Kestrow\\Lorvane]\r\n"
                       "\"LastFolder\"=\"C:\\\\Logs\"\r\n"
                       "\"VelocityUnit_kmh\"=dword:00000000\r\n"
                       "\"WindowPlacement\"=hex:2c,00,00,00,\\\r\n"
                       "  01,00\r\n"
                       "\r\n"
                       "[HKEY_CURRENT_USER\\Software\\Kestrow\\Lorvane\\Recent]\r\n"
                       "\"1\"=hex(2):25,00,00,00\r\n");
  platform::FileRegistry registry(path);
  ConversionOptions options;
  LoadOptions(options, registry);
  options.IconInfo_HDOP = false;
  SaveOptions(options, registry);
  EXPECT_EQ(ReadFileBytes(path),
            "Windows Registry Editor Version 5.00\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Software\\Kestrow]\r\n"
            "\"Installed\"=\"yes\"\r\n"
            "\r\n"
            "; the options\r\n"
            "[HKEY_CURRENT_USER\\Software\\Kestrow\\Lorvane]\r\n"
            "\"LastFolder\"=\"C:\\\\Logs\"\r\n"
            "\"VelocityUnit_kmh\"=dword:00000000\r\n"
            "\"WindowPlacement\"=hex:2c,00,00,00,\\\r\n"
            "  01,00\r\n"
            "\"DisplayGPSNoFixPositionsInTraces\"=dword:00000001\r\n"
            "\"DisplayGPSNoFixPositionsAsWaypoints\"=dword:00000001\r\n"
            "\"DisplayOpenStreetMapLayer\"=dword:00000000\r\n"
            "\"StartGoogleEarthAfterConversion\"=dword:00000001\r\n"
            "\"HeightRepresentsVelocity\"=dword:00000001\r\n"
            "\"IconInfo_Time\"=dword:00000001\r\n"
            "\"IconInfo_Speed\"=dword:00000001\r\n"
            "\"IconInfo_Height\"=dword:00000001\r\n"
            "\"IconInfo_NumberOfSatellites\"=dword:00000001\r\n"
            "\"IconInfo_HDOP\"=dword:00000000\r\n"
            "\"IconInfo_PositionOfSatellites\"=dword:00000001\r\n"
            "\"IconInfo_AvailableRecordSets\"=dword:00000001\r\n"
            "\"AllSatelliteSystems\"=dword:00000000\r\n"
            "\"TimeStamps\"=dword:00000000\r\n"
            "\"SubSecondPositions\"=dword:00000000\r\n"
            "\"SelfContainedDocument\"=dword:00000000\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Software\\Kestrow\\Lorvane\\Recent]\r\n"
            "\"1\"=hex(2):25,00,00,00\r\n");
}

// Two programs closing their windows at the same moment: whatever the
// interleaving, the store is always whole and ends with one program's set.
TEST(OptionsStoreFile, TwoProgramsSavingAtOnceLeaveOneWholeSet) {
  ScopedTempFolder folder;
  const std::string path = folder.WriteFile("registry.reg", kWholeStore);
  const std::string sets[] = {"01010101010100000", "10101010101010000"};
  constexpr int kSaves = 300;

  std::vector<pid_t> children;
  for (const std::string& bits : sets) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      platform::FileRegistry registry(path);
      const ConversionOptions options = FromBits(bits);
      for (int i = 0; i < kSaves; ++i) SaveOptions(options, registry);
      ::_exit(0);
    }
    children.push_back(child);
  }

  // Meanwhile a third program starts again and again.
  const std::set<std::string> expected = {Bits(FromBits("00100000000000000")), sets[0], sets[1]};
  platform::FileRegistry registry(path);
  for (int i = 0; i < kSaves; ++i) {
    ASSERT_TRUE(registry.CreateKey(kOptionsKeyPath)) << "the store did not parse";
    ConversionOptions options;
    LoadOptions(options, registry);
    ASSERT_TRUE(expected.count(Bits(options))) << Bits(options);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  ConversionOptions last;
  LoadOptions(last, registry);
  EXPECT_TRUE(Bits(last) == sets[0] || Bits(last) == sets[1]) << Bits(last);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"registry.reg"});
}

}  // namespace
}  // namespace lorvane::options
