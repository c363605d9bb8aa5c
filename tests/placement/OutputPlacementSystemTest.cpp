// Output placement against the real file system.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "support/TempFolder.h"
#include "placement/OutputPlacement.h"

namespace lorvane::placement {
namespace {

namespace fs = std::filesystem;
using support::ReadFileBytes;
using support::ScopedTempFolder;

// Makes `folder` the current folder for the length of a scope.
class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const std::string& folder) : previous_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~ScopedCurrentFolder() {
    std::error_code error;
    fs::current_path(previous_, error);
  }
  ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
  ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

 private:
  fs::path previous_;
};

// A log folder holding a file of the user's next to where the document goes,
// among them one with the name that a naive probe would use.
class PlacementOnDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const platform::DriveType programDrive = platform::DriveTypeOf(platform::ProgramPath());
    if (programDrive == platform::DriveType::Remote || programDrive == platform::DriveType::CdRom ||
        programDrive == platform::DriveType::RamDisk) {
      GTEST_SKIP() << "this program runs from storage whose output always goes to the "
                      "temporary folder";
    }
    folder.WriteFile("trip.nmea", "$GPRMC,120000\r\n");
    folder.WriteFile("dummy.dat", "keep me");
    before = folder.Names();
  }

  void ExpectFolderUntouched() const {
    EXPECT_EQ(folder.Names(), before);
    EXPECT_EQ(ReadFileBytes(folder.Path() + "trip.nmea"), "$GPRMC,120000\r\n");
    EXPECT_EQ(ReadFileBytes(folder.Path() + "dummy.dat"), "keep me");
  }

  ScopedTempFolder folder;
  std::vector<std::string> before;
};

TEST_F(PlacementOnDiskTest, WritableFolderKeepsThePathAndLeavesNothingBehind) {
  const std::string wanted = folder.Path() + "trip.nmea.kml";
  EXPECT_EQ(GetWritableFileName(wanted), wanted);
  ExpectFolderUntouched();
}

TEST_F(PlacementOnDiskTest, FoldersThatCannotTakeAFileSendItToTheTemporaryFolder) {
  // Both fail for every user, root included, which ignores write protection.
  const std::string cases[] = {
      "missing/trip.nmea.kml", "missing/deeper/trip.nmea.kml",
      "trip.nmea/trip.nmea.kml",  // the folder part is a regular file
  };
  for (const auto& relative : cases) {
    SCOPED_TRACE(relative);
    EXPECT_EQ(GetWritableFileName(folder.Path() + relative),
              platform::TempFolder() + "trip.nmea.kml");
  }
  ExpectFolderUntouched();
}

TEST_F(PlacementOnDiskTest, WriteProtectedFolderSendsTheFileToTheTemporaryFolder) {
#ifdef _WIN32
  GTEST_SKIP() << "the read-only attribute does not protect a folder on Windows";
#else
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into write-protected folders";
#endif
  fs::create_directory(folder.Path() + "locked");
  fs::permissions(folder.Path() + "locked", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(GetWritableFileName(folder.Path() + "locked/trip.kml"),
            platform::TempFolder() + "trip.kml");
  fs::permissions(folder.Path() + "locked", fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(folder.Path() + "locked"));
}

TEST_F(PlacementOnDiskTest, BareNameIsProbedInTheCurrentFolder) {
  {
    ScopedCurrentFolder inFolder(folder.Path());
    EXPECT_EQ(GetWritableFileName("trip.nmea.kml"), "trip.nmea.kml");
  }
  ExpectFolderUntouched();
}

TEST_F(PlacementOnDiskTest, BareNameInACurrentFolderThatIsGoneGoesToTheTemporaryFolder) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows does not let the current folder be removed";
#endif
  // A removed current folder takes no new file, not even from root, while the
  // root folder still would: this tells the two apart.
  const std::string gone = folder.Path() + "gone";
  fs::create_directory(gone);
  ScopedCurrentFolder inGone(gone);
  fs::remove(gone);
  EXPECT_EQ(GetWritableFileName("trip.nmea.kml"), platform::TempFolder() + "trip.nmea.kml");
}

TEST_F(PlacementOnDiskTest, PathInTheTemporaryFolderComesBackUnchanged) {
  // The fixture's folder lies in the temporary folder itself.
  const std::string wanted = platform::TempFolder() + "trip.nmea.kml";
  EXPECT_EQ(GetWritableFileName(wanted), wanted);
  EXPECT_FALSE(fs::exists(wanted));
}

TEST_F(PlacementOnDiskTest, FolderWithoutTrailingSeparatorIsProbedInside) {
  std::string withoutSeparator = folder.Path();
  withoutSeparator.pop_back();
  EXPECT_TRUE(IsDirectoryWritable(withoutSeparator));
  EXPECT_TRUE(IsDirectoryWritable(folder.Path()));
  EXPECT_FALSE(IsDirectoryWritable(folder.Path() + "missing"));
  EXPECT_FALSE(IsDirectoryWritable(folder.Path() + "trip.nmea"));
  ExpectFolderUntouched();
}

TEST(SystemPlacement, IsOneObjectThatKnowsThisProgram) {
  EXPECT_EQ(&SystemPlacement(), &SystemPlacement());
  EXPECT_EQ(SystemPlacement().ProgramPath(), platform::ProgramPath());
  EXPECT_EQ(SystemPlacement().TempFolder(), platform::TempFolder());
}

}  // namespace
}  // namespace lorvane::placement
