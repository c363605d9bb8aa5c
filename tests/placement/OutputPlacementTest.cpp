/*
 * Tests GetWritableFileName and IsDirectoryWritable against FakePlacementSystem. Its fields set
 * the program path, drive type, temporary folder and probe result, and its lists record each probe
 * path and drive-type query. The wanted path is kept when the program's storage allows writing
 * beside the data and a probe file can be created in the target folder. Otherwise the result is
 * the temporary folder followed by the wanted file name. The cases also pin down which path is
 * asked for its drive type, that each probe gets a fresh name directly inside the folder, how a
 * poor temporary folder is completed, and that exceptions from the system never escape.
 */
#include "placement/OutputPlacement.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fakes/FakePlacementSystem.h"
#include "platform/FileSystem.h"

namespace lorvane::placement {
namespace {

using fakes::FakePlacementSystem;
using platform::DriveType;

// Ends in a separator, so each fallback result is this text followed directly by the wanted file
// name.
constexpr std::string_view kTemp = "/fake-temp/";

struct PlacementCase {
  std::string_view description;
  std::string programPath;
  DriveType driveType;
  bool probeSucceeds;
  std::string wanted;
  std::string expected;
  std::optional<std::string> probedFolder;  // none: the folder must not be probed
};

// Remote, CdRom and RamDisk program drives send the file to the temporary folder without any
// probe. So does a program path beginning with two backslashes, even on a Fixed drive. Fixed,
// Removable and Unknown drives, or an empty program path, leave the choice to the probe. A wanted
// path with no '/' is probed in the current folder, which appears as the folder part "".
const PlacementCase kPlacementCases[] = {
    {"fixed drive, writable folder", "/usr/bin/lorvane", DriveType::Fixed, true,
     "/data/logs/trip.nmea.kml", "/data/logs/trip.nmea.kml", "/data/logs/"},
    {"fixed drive, write-protected folder", "/usr/bin/lorvane", DriveType::Fixed, false,
     "/data/logs/trip.nmea.kml", "/fake-temp/trip.nmea.kml", "/data/logs/"},
    {"removable drive, writable folder", "/media/stick/lorvane", DriveType::Removable, true,
     "/data/trip.kml", "/data/trip.kml", "/data/"},
    {"drive of unknown type, writable folder", "/usr/bin/lorvane", DriveType::Unknown, true,
     "/data/trip.kml", "/data/trip.kml", "/data/"},
    {"program on a network drive", "/net/tools/lorvane", DriveType::Remote, true, "/data/trip.kml",
     "/fake-temp/trip.kml", std::nullopt},
    {"program on a CD-ROM", "/media/cdrom/lorvane", DriveType::CdRom, true, "/data/trip.kml",
     "/fake-temp/trip.kml", std::nullopt},
    {"program on a RAM disk", "/dev/shm/lorvane", DriveType::RamDisk, true, "/data/trip.kml",
     "/fake-temp/trip.kml", std::nullopt},
    {"program on a network share", "\\\\server\\share\\lorvane.exe", DriveType::Fixed, true,
     "/data/trip.kml", "/fake-temp/trip.kml", std::nullopt},
    {"program path unknown", "", DriveType::Fixed, true, "/data/trip.kml", "/data/trip.kml",
     "/data/"},
    {"bare name, current folder writable", "/usr/bin/lorvane", DriveType::Fixed, true,
     "trip.nmea.kml", "trip.nmea.kml", ""},
    {"bare name, current folder write-protected", "/usr/bin/lorvane", DriveType::Fixed, false,
     "trip.nmea.kml", "/fake-temp/trip.nmea.kml", ""},
    {"wanted path already in the temporary folder", "/usr/bin/lorvane", DriveType::Fixed, true,
     "/fake-temp/trip.kml", "/fake-temp/trip.kml", "/fake-temp/"},
    {"file in the root folder", "/usr/bin/lorvane", DriveType::Fixed, true, "/trip.kml",
     "/trip.kml", "/"},
    {"backslashes and colons are name characters here", "/usr/bin/lorvane", DriveType::Fixed, false,
     "C:\\logs\\trip.kml", "/fake-temp/C:\\logs\\trip.kml", ""},
};

TEST(GetWritableFileName, PlacesTheFileAsTheProgramsStorageAndTheProbeDecide) {
  for (const auto& c : kPlacementCases) {
    SCOPED_TRACE(c.description);
    FakePlacementSystem system;
    system.ProgramPathValue = c.programPath;
    system.DriveTypeValue = c.driveType;
    system.TempFolderValue = std::string(kTemp);
    system.ProbeSucceeds = c.probeSucceeds;

    EXPECT_EQ(GetWritableFileName(c.wanted, system), c.expected);

    if (!c.probedFolder) {
      EXPECT_TRUE(system.ProbePaths.empty());
      continue;
    }
    // Each call makes exactly one probe, in the folder part of the wanted path. Its name must
    // differ from the wanted file's name and from the user's dummy.dat, so the probe never lands
    // on either.
    ASSERT_EQ(system.ProbePaths.size(), 1u);
    const std::string& probe = system.ProbePaths.front();
    // The probe lies directly in the folder and bears a name of its own.
    const std::size_t nameStart = platform::FileNameStart(probe);
    EXPECT_EQ(probe.substr(0, nameStart), *c.probedFolder);
    const std::string probeName = probe.substr(nameStart);
    EXPECT_FALSE(probeName.empty());
    EXPECT_NE(probeName, "dummy.dat");
    EXPECT_NE(probeName, c.wanted.substr(platform::FileNameStart(c.wanted)));
  }
}

TEST(GetWritableFileName, AsksForTheStorageOfTheProgramNotOfTheWantedPath) {
  struct Case {
    std::string programPath;
    std::string asked;
  };
  // The drive type is asked for the full program path, except that a path starting with "//" is
  // cut after its server and share. E.g. "//server/share/bin/lorvane" becomes "//server/share/",
  // while a lone "//server" is passed unchanged.
  const Case cases[] = {
      {"/opt/lorvane/bin/lorvane", "/opt/lorvane/bin/lorvane"},
      // A leading pair of separators names a server and a share.
      {"//server/share/bin/lorvane", "//server/share/"},
      {"//server", "//server"},
      // There are no drive letters where ':' is an ordinary character.
      {"C:/Programs/lorvane", "C:/Programs/lorvane"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.programPath);
    FakePlacementSystem system;
    system.ProgramPathValue = c.programPath;
    GetWritableFileName("/data/trip.kml", system);
    ASSERT_EQ(system.DriveTypeQueries.size(), 1u);
    EXPECT_EQ(system.DriveTypeQueries.front(), c.asked);
  }

  FakePlacementSystem unknownProgram;
  unknownProgram.ProgramPathValue = "";
  GetWritableFileName("/data/trip.kml", unknownProgram);
  // With an empty program path no drive type is asked for at all.
  EXPECT_TRUE(unknownProgram.DriveTypeQueries.empty());
}

TEST(GetWritableFileName, GivesTheSameAnswerAgainWithAFreshProbe) {
  FakePlacementSystem system;
  const std::string first = GetWritableFileName("/data/trip.kml", system);
  const std::string second = GetWritableFileName("/data/trip.kml", system);
  EXPECT_EQ(first, second);
  ASSERT_EQ(system.ProbePaths.size(), 2u);
  // Both calls give the same answer, but each probe uses a new name.
  EXPECT_NE(system.ProbePaths[0], system.ProbePaths[1]);
}

TEST(GetWritableFileName, CompletesATemporaryFolderTheSystemGivesBadly) {
  struct Case {
    std::string tempFolder;
    std::string expected;
  };
  // An empty temporary folder falls back to "/tmp/", and one without a trailing separator gets
  // one, so the file name is never joined straight onto the folder name.
  const Case cases[] = {
      {"", "/tmp/trip.kml"},
      {"/var/tmp", "/var/tmp/trip.kml"},
      {"/var/tmp/", "/var/tmp/trip.kml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tempFolder);
    FakePlacementSystem system;
    system.TempFolderValue = c.tempFolder;
    system.ProbeSucceeds = false;
    EXPECT_EQ(GetWritableFileName("/data/trip.kml", system), c.expected);
  }
}

// A system whose every answer fails, to show that placement never fails.
class FailingPlacementSystem final : public PlacementSystem {
 public:
  std::string ProgramPath() const override { throw std::runtime_error("program path"); }
  DriveType DriveTypeOf(const std::string&) const override {
    throw std::runtime_error("drive type");
  }
  std::string TempFolder() const override { throw std::runtime_error("temp folder"); }
  bool ProbeCreate(const std::string&) const override { throw std::runtime_error("probe"); }
};

TEST(GetWritableFileName, NeverFailsAndFallsBackToTheTemporaryFolder) {
  const FailingPlacementSystem system;
  // Every method of the system throws. Placement still answers "/tmp/trip.kml", the same as for an
  // empty temporary folder, and the folder check answers false.
  EXPECT_EQ(GetWritableFileName("/data/trip.kml", system), "/tmp/trip.kml");
  EXPECT_FALSE(IsDirectoryWritable("/data/", system));
}

TEST(IsDirectoryWritable, ProbesDirectlyInsideTheFolder) {
  struct Case {
    std::string folder;
    std::string probedFolder;
  };
  // A folder without a trailing '/' gets one before the probe name is added, and "" probes in the
  // current folder. In every case the result is exactly the probe's success.
  const Case cases[] = {
      {"/data/logs/", "/data/logs/"},
      {"/data/logs", "/data/logs/"},
      {"/", "/"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    for (bool succeeds : {true, false}) {
      FakePlacementSystem system;
      system.ProbeSucceeds = succeeds;
      EXPECT_EQ(IsDirectoryWritable(c.folder, system), succeeds);
      ASSERT_EQ(system.ProbePaths.size(), 1u);
      const std::string& probe = system.ProbePaths.front();
      EXPECT_EQ(probe.substr(0, platform::FileNameStart(probe)), c.probedFolder);
    }
  }
}

}  // namespace
}  // namespace lorvane::placement
