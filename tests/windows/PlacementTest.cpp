// Where documents go on Windows: drive letters, colons, backslashes and
// network shares, through a stand-in system and through the real one.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "WineTestDrives.h"
#include "fakes/FakePlacementSystem.h"
#include "platform/FileSystem.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"
#include "placement/OutputPlacement.h"

namespace lorvane::placement {
namespace {

namespace fs = std::filesystem;
using fakes::FakePlacementSystem;
using platform::DriveType;
using support::ScopedTempFolder;

// One placement scenario. The program path and drive type are what the fake system reports.
// probeSucceeds is the answer to the writability probe. expected is the name returned for wanted,
// and askedDrive is the only drive-type query allowed.
struct PlacementCase {
  std::string_view description;
  std::string programPath;
  DriveType driveType;
  bool probeSucceeds;
  std::string wanted;
  std::string expected;
  std::string askedDrive;                   // what GetDriveTypeA is asked about
  std::optional<std::string> probedFolder;  // none: the folder must not be probed
};

const PlacementCase kPlacementCases[] = {
    {"fixed drive, writable folder", "C:\\Program Files\\Lorvane\\lorvane.exe", DriveType::Fixed,
     true, "D:\\Logs\\trip.nmea.kml", "D:\\Logs\\trip.nmea.kml", "C:", "D:\\Logs\\"},
    {"fixed drive, write-protected folder", "C:\\Program Files\\Lorvane\\lorvane.exe",
     DriveType::Fixed, false, "D:\\Logs\\trip.nmea.kml", "C:\\Temp\\trip.nmea.kml",
     "C:", "D:\\Logs\\"},
    {"removable drive", "F:\\lorvane.exe", DriveType::Removable, true, "F:\\trip.nmea.kml",
     "F:\\trip.nmea.kml", "F:", "F:\\"},
    {"drive of unknown type", "c:\\lorvane.exe", DriveType::Unknown, true, "D:\\trip.kml",
     "D:\\trip.kml", "c:", "D:\\"},
    {"mapped network drive", "N:\\Tools\\lorvane.exe", DriveType::Remote, true,
     "D:\\Logs\\trip.nmea.kml", "C:\\Temp\\trip.nmea.kml", "N:", std::nullopt},
    {"CD-ROM", "E:\\lorvane.exe", DriveType::CdRom, true, "D:\\trip.kml", "C:\\Temp\\trip.kml",
     "E:", std::nullopt},
    {"RAM disk", "R:\\lorvane.exe", DriveType::RamDisk, true, "D:\\trip.kml", "C:\\Temp\\trip.kml",
     "R:", std::nullopt},
    {"network share reported as fixed", "\\\\server\\share\\Tools\\lorvane.exe", DriveType::Fixed,
     true, "D:\\trip.kml", "C:\\Temp\\trip.kml", "\\\\server\\share\\", std::nullopt},
    {"network share of unknown type", "\\\\server\\share\\lorvane.exe", DriveType::Unknown, true,
     "D:\\trip.kml", "C:\\Temp\\trip.kml", "\\\\server\\share\\", std::nullopt},
    {"forward slashes", "C:\\lorvane.exe", DriveType::Fixed, false, "D:/Logs/trip.nmea.kml",
     "C:\\Temp\\trip.nmea.kml", "C:", "D:/Logs/"},
    {"drive-relative path", "C:\\lorvane.exe", DriveType::Fixed, false, "D:trip.nmea.kml",
     "C:\\Temp\\trip.nmea.kml", "C:", "D:"},
    {"log on a share, writable", "C:\\lorvane.exe", DriveType::Fixed, true,
     "\\\\nas\\logs\\trip.kml", "\\\\nas\\logs\\trip.kml", "C:", "\\\\nas\\logs\\"},
    {"bare name, current folder writable", "C:\\lorvane.exe", DriveType::Fixed, true,
     "trip.nmea.kml", "trip.nmea.kml", "C:", ""},
};

// The fake records every drive query and every probe path, so the order and count of calls can be
// checked along with the result.
TEST(WindowsPlacement, DriveLettersSharesAndBackslashesDecide) {
  for (const PlacementCase& c : kPlacementCases) {
    SCOPED_TRACE(c.description);
    FakePlacementSystem system;
    system.ProgramPathValue = c.programPath;
    system.DriveTypeValue = c.driveType;
    system.TempFolderValue = "C:\\Temp\\";
    system.ProbeSucceeds = c.probeSucceeds;

    EXPECT_EQ(GetWritableFileName(c.wanted, system), c.expected);
    EXPECT_EQ(system.DriveTypeQueries, std::vector<std::string>{c.askedDrive});
    if (!c.probedFolder) {
      EXPECT_TRUE(system.ProbePaths.empty());
      continue;
    }
    ASSERT_EQ(system.ProbePaths.size(), 1u);
    const std::string& probe = system.ProbePaths.front();
    // The probe lies in the wanted path's folder as written: "D:" for a drive-relative path, ""
    // for a bare name.
    EXPECT_EQ(probe.substr(0, platform::FileNameStart(probe)), *c.probedFolder);
    // The probe must not be named dummy.dat, the name of the file that the real-drive check below
    // expects to stay untouched.
    EXPECT_NE(probe.substr(platform::FileNameStart(probe)), "dummy.dat");
  }
}

// A temp folder given without a trailing backslash still joins the file name with one: "C:\\Temp"
// plus trip.kml gives "C:\\Temp\\trip.kml".
TEST(WindowsPlacement, ATemporaryFolderWithoutBackslashGetsOne) {
  FakePlacementSystem system;
  system.ProgramPathValue = "N:\\lorvane.exe";
  system.DriveTypeValue = DriveType::Remote;
  system.TempFolderValue = "C:\\Temp";
  EXPECT_EQ(GetWritableFileName("D:\\trip.kml", system), "C:\\Temp\\trip.kml");
}

// The real system: the drives that the test prefix maps, each of its kind.
TEST(WindowsDriveType, AnswersForEachKindOfDrive) {
  using windows_test::TestStorageIsMapped;
  // A bare letter with a colon, a root or any deeper path answers for its drive, and the letter's
  // case does not matter. An unmapped drive and an empty path are Unknown, and "." answers for the
  // current folder's drive.
  EXPECT_EQ(platform::DriveTypeOf("C:"), DriveType::Fixed);
  EXPECT_EQ(platform::DriveTypeOf("C:\\"), DriveType::Fixed);
  EXPECT_EQ(platform::DriveTypeOf("c:\\windows\\system32"), DriveType::Fixed);
  EXPECT_EQ(platform::DriveTypeOf(windows_test::kUnmappedDrive), DriveType::Unknown);
  EXPECT_EQ(platform::DriveTypeOf(""), DriveType::Unknown);
  // A relative path lies on the drive of the current folder.
  EXPECT_EQ(platform::DriveTypeOf("."),
            platform::DriveTypeOf(fs::current_path().root_name().string()));

  for (const windows_test::TestDrive& drive :
       {windows_test::kNetworkDrive, windows_test::kCdRomDrive, windows_test::kRamDiskDrive,
        windows_test::kRemovableDrive}) {
    SCOPED_TRACE(drive.Root);
    // Storage that is not mapped is a failure under Wine. Otherwise GTEST_SKIP returns from the
    // whole check, so the drives after it go unchecked as well.
    if (!TestStorageIsMapped(drive.Root)) {
      if (windows_test::RunningUnderWine()) FAIL() << windows_test::UnmappedStorage(drive.Root);
      GTEST_SKIP() << windows_test::UnmappedStorage(drive.Root);
    }
    const std::string letter = std::string(drive.Root).substr(0, 2);
    EXPECT_EQ(platform::DriveTypeOf(drive.Root), drive.Type);
    EXPECT_EQ(platform::DriveTypeOf(letter), drive.Type);
    EXPECT_EQ(platform::DriveTypeOf(letter + "\\Tools\\lorvane.exe"), drive.Type);
  }
}

// A copy of the converter on the given storage, removed afterwards.
class ConverterCopy {
 public:
  // The copy gets a unique name, and TRUE makes CopyFileA refuse to overwrite an existing file.
  // copied_ records success, so the destructor deletes only a copy this object made.
  explicit ConverterCopy(const std::string& folder)
      : path_(folder + platform::UniqueFileName("lorvane-convert-") + ".exe") {
    copied_ = ::CopyFileA(LORVANE_CONVERT_PROGRAM, path_.c_str(), TRUE) != 0;
  }
  ~ConverterCopy() {
    if (copied_) ::DeleteFileA(path_.c_str());
  }
  ConverterCopy(const ConverterCopy&) = delete;
  ConverterCopy& operator=(const ConverterCopy&) = delete;

  bool Copied() const { return copied_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  bool copied_ = false;
};

// Two fixes, each an RMC and a GGA sentence, so the converter reports a count of 2.
constexpr std::string_view kTwoPositions =
    "$GPRMC,120000.00,A,4807.0380,N,01131.0000,E,10.0,84.4,141226,,,A*54\r\n"
    "$GPGGA,120000.00,4807.0380,N,01131.0000,E,1,05,1.5,100.0,M,48.0,M,,*61\r\n"
    "$GPRMC,120002.00,A,4807.0400,N,01131.0100,E,2.0,84.4,141226,,,A*6B\r\n"
    "$GPGGA,120002.00,4807.0400,N,01131.0100,E,1,07,2.5,-5.5,M,0,M,,*62\r\n";

// The converter started from storage of each kind writes next to a log in a
// writable folder only from a local fixed or removable drive.
TEST(WindowsPlacementOnRealDrives, TheProgramsOwnStorageDecides) {
  // toTemporaryFolder says whether the document must land in the temp folder rather than next to
  // the log.
  struct Case {
    std::string programFolder;  // empty: the build folder, a local fixed drive
    bool toTemporaryFolder;
  };
  const Case cases[] = {
      {"", false},
      {windows_test::kRemovableDrive.Root, false},
      {windows_test::kNetworkDrive.Root, true},
      {windows_test::kCdRomDrive.Root, true},
      {windows_test::kRamDiskDrive.Root, true},
      {windows_test::kTestShare, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.programFolder);
    // Unmapped storage is passed over. Under Wine it is also recorded as a failure, but the loop
    // goes on with the next case.
    if (!c.programFolder.empty() && !windows_test::TestStorageIsMapped(c.programFolder)) {
      if (windows_test::RunningUnderWine()) {
        ADD_FAILURE() << windows_test::UnmappedStorage(c.programFolder);
      }
      continue;
    }
    ScopedTempFolder logs;
    ScopedTempFolder temp;
    const std::string log = logs.WriteFile("trip.nmea", kTwoPositions);
    std::optional<ConverterCopy> copy;
    std::string program = LORVANE_CONVERT_PROGRAM;
    if (!c.programFolder.empty()) {
      copy.emplace(c.programFolder);
      ASSERT_TRUE(copy->Copied());
      program = copy->Path();
    }

    // TMP and TEMP both point at an empty folder, so a document placed in the temp folder can be
    // seen there.
    const auto result = support::RunProgram(program, {"--defaults", log}, {},
                                            {"TMP=" + temp.Path(), "TEMP=" + temp.Path()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string document = c.toTemporaryFolder ? temp.Path() + "trip.nmea.kml" : log + ".kml";
    // Standard output holds the document's path, a tab, the count and a newline.
    EXPECT_EQ(result.out, document + "\t2\n");
    EXPECT_TRUE(platform::RegularFileExists(document));
    // Nothing else appears in either folder: no probe file, no stray part.
    EXPECT_EQ(logs.Names().size(), c.toTemporaryFolder ? 1u : 2u);
    EXPECT_EQ(temp.Names().size(), c.toTemporaryFolder ? 1u : 0u);
  }
}

// The real probe accepts a folder with or without a trailing backslash. It refuses a missing
// folder and a file named as a folder. It leaves dummy.dat and the folder's listing exactly as
// they were.
TEST(WindowsPlacementOnRealDrives, ProbesWithBackslashPathsAndLeavesNoTrace) {
  ScopedTempFolder folder;
  folder.WriteFile("dummy.dat", "keep me");
  folder.WriteFile("trip.nmea", "$GPRMC\r\n");
  std::string withoutBackslash = folder.Path();
  withoutBackslash.pop_back();
  EXPECT_TRUE(IsDirectoryWritable(folder.Path()));
  EXPECT_TRUE(IsDirectoryWritable(withoutBackslash));
  EXPECT_FALSE(IsDirectoryWritable(folder.Path() + "missing\\"));
  EXPECT_FALSE(IsDirectoryWritable(folder.Path() + "trip.nmea\\"));
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"dummy.dat", "trip.nmea"}));
  EXPECT_EQ(support::ReadFileBytes(folder.Path() + "dummy.dat"), "keep me");

  const std::string wanted = folder.Path() + "trip.nmea.kml";
  // On the real system, a writable folder keeps the wanted name, and a missing folder falls back
  // to the temp folder plus the file name.
  EXPECT_EQ(GetWritableFileName(wanted), wanted);
  EXPECT_EQ(GetWritableFileName(folder.Path() + "missing\\trip.nmea.kml"),
            platform::TempFolder() + "trip.nmea.kml");
}

}  // namespace
}  // namespace lorvane::placement
