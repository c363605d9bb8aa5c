/*
 * Tests the POSIX file helpers. The existence checks follow symbolic links, CreateNewEmptyFile
 * never reuses an existing entry or goes through a link, and RemoveFile removes files only. Also
 * covered are path splitting where only '/' separates, UniqueFileName, ProgramPath and the
 * TMPDIR-based TempFolder. PathKindsTest gives the file-system cases a fresh folder holding a
 * file, a subfolder, a link to each and a dangling link.
 */
#include "platform/FileSystem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/ScopedEnvironmentVariable.h"
#include "support/TempFolder.h"

namespace lorvane::platform {
namespace {

namespace fs = std::filesystem;
using support::ReadFileBytes;
using support::ScopedTempFolder;

// A folder with one of each kind of entry that the existence checks must
// tell apart.
class PathKindsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.WriteFile("log.nmea", "$GPRMC\r\n");
    fs::create_directory(folder.Path() + "sub");
    fs::create_symlink(folder.Path() + "log.nmea", folder.Path() + "link-to-file");
    fs::create_symlink(folder.Path() + "sub", folder.Path() + "link-to-folder");
    // "gone" is never created, so a test can check afterwards that nothing appeared there.
    fs::create_symlink(folder.Path() + "gone", folder.Path() + "dangling");
  }
  ScopedTempFolder folder;
};

TEST_F(PathKindsTest, RegularFilesAndFoldersAreToldApart) {
  struct Case {
    std::string name;
    bool isFile;
    bool isFolder;
  };
  // A link counts as whatever it points to, and a dangling link as neither. A trailing '/' after a
  // file, or a name beneath a file, is neither, while "sub/" is still a folder.
  const Case cases[] = {
      {"log.nmea", true, false},       {"sub", false, true},
      {"sub/", false, true},           {"link-to-file", true, false},
      {"link-to-folder", false, true}, {"dangling", false, false},
      {"missing", false, false},       {"log.nmea/", false, false},
      {"log.nmea/x", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RegularFileExists(folder.Path() + c.name), c.isFile);
    EXPECT_EQ(FolderExists(folder.Path() + c.name), c.isFolder);
  }
  EXPECT_FALSE(RegularFileExists(""));
  EXPECT_FALSE(FolderExists(""));
}

TEST_F(PathKindsTest, CreateNewEmptyFileMakesAnEmptyFile) {
  const std::string path = folder.Path() + "new.kml";
  ASSERT_TRUE(CreateNewEmptyFile(path));
  EXPECT_TRUE(RegularFileExists(path));
  EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(PathKindsTest, CreateNewEmptyFileNeverTouchesWhatIsThere) {
  const std::string existing = folder.Path() + "log.nmea";
  EXPECT_FALSE(CreateNewEmptyFile(existing));
  EXPECT_EQ(ReadFileBytes(existing), "$GPRMC\r\n");

  // Through a link the file would be truncated; through a dangling one a file
  // would appear wherever the link points.
  EXPECT_FALSE(CreateNewEmptyFile(folder.Path() + "link-to-file"));
  EXPECT_EQ(ReadFileBytes(existing), "$GPRMC\r\n");
  EXPECT_FALSE(CreateNewEmptyFile(folder.Path() + "dangling"));
  EXPECT_FALSE(fs::exists(folder.Path() + "gone"));

  // A folder counts as an existing entry too, and it must survive the attempt.
  EXPECT_FALSE(CreateNewEmptyFile(folder.Path() + "sub"));
  EXPECT_TRUE(FolderExists(folder.Path() + "sub"));
}

TEST_F(PathKindsTest, CreateNewEmptyFileFailsWhereNoFolderIs) {
  // These fail for every user, root included.
  EXPECT_FALSE(CreateNewEmptyFile(folder.Path() + "missing/new.kml"));
  EXPECT_FALSE(CreateNewEmptyFile(folder.Path() + "log.nmea/new.kml"));
  EXPECT_FALSE(CreateNewEmptyFile(""));
}

TEST_F(PathKindsTest, RemoveFileRemovesFilesOnly) {
  const std::string path = folder.WriteFile("old.kml", "x");
  EXPECT_TRUE(RemoveFile(path));
  EXPECT_FALSE(fs::exists(path));
  // A second removal of the same path fails. A folder is refused and kept, not removed.
  EXPECT_FALSE(RemoveFile(path));

  EXPECT_FALSE(RemoveFile(folder.Path() + "sub"));
  EXPECT_TRUE(FolderExists(folder.Path() + "sub"));
  EXPECT_FALSE(RemoveFile(""));
}

TEST(FileNameStart, FindsTheTextAfterTheLastSeparator) {
  struct Case {
    std::string_view path;
    std::size_t start;
  };
  // The start is the index just after the last '/'. "/home/user/" is eleven characters, so
  // "/home/user/log.kml" gives 11. "logs/" gives 5, its own length, so its name is empty. With
  // repeated separators only the last counts, so "a//b" gives 3.
  constexpr Case cases[] = {
      {"", 0},
      {"log.nmea.kml", 0},
      {"/log.kml", 1},
      {"/home/user/log.kml", 11},
      {"logs/", 5},
      {"//server/x", 9},
      {"a//b", 3},
      // Only '/' separates on POSIX: backslashes and colons are name characters.
      {"C:\\logs\\log.kml", 0},
      {"C:log.kml", 0},
      {"/logs\\x:y", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileNameStart(c.path), c.start);
  }
}

TEST(PathSeparator, OnlySlashSeparates) {
  EXPECT_TRUE(IsPathSeparator('/'));
  EXPECT_FALSE(IsPathSeparator('\\'));
  EXPECT_FALSE(IsPathSeparator(':'));
  EXPECT_FALSE(IsPathSeparator('\0'));
  EXPECT_TRUE(IsPathSeparator(PreferredSeparator()));
}

TEST(UniqueFileName, StartsWithPrefixAndProcessIdAndHoldsNoSeparator) {
  const std::string name = UniqueFileName("probe-");
  // The name is the prefix, the process id and a '-', followed by at least one more character.
  // Every character must be a letter, digit or '-', so the whole name can be appended to a folder
  // path as one name.
  const std::string expectedStart = "probe-" + std::to_string(::getpid()) + "-";
  EXPECT_EQ(name.substr(0, expectedStart.size()), expectedStart);
  EXPECT_GT(name.size(), expectedStart.size());
  EXPECT_EQ(FileNameStart(name), 0u);
  SCOPED_TRACE(name);
  for (char c : name) {
    EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-') << c;
  }
}

TEST(UniqueFileName, NamesDifferAcrossCallsAndThreads) {
  constexpr int kThreads = 4;
  constexpr int kNamesPerThread = 2000;
  std::vector<std::vector<std::string>> names(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&names, t] {
      for (int i = 0; i < kNamesPerThread; ++i) names[t].push_back(UniqueFileName("p"));
    });
  }
  for (auto& thread : threads) thread.join();

  std::set<std::string> distinct;
  for (const auto& list : names) distinct.insert(list.begin(), list.end());
  // Four threads each draw 2000 names, and all 8000 must be distinct, so uniqueness holds for
  // concurrent calls within one process.
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kThreads * kNamesPerThread));
}

TEST(ProgramPath, NamesThisTestProgram) {
  const std::string path = ProgramPath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  EXPECT_TRUE(RegularFileExists(path));
  // The test binary is built as test_platform, so the path must be absolute, exist, and end in
  // that name.
  EXPECT_EQ(path.substr(FileNameStart(path)), "test_platform");
}

TEST(TempFolder, FollowsTmpdirAndEndsInSeparator) {
  struct Case {
    const char* tmpdir;  // null: not set
    std::string folder;
  };
  // An unset or empty TMPDIR falls back to "/tmp/". Any other value is used as given, blanks
  // included, and gains a trailing '/' unless it already ends in one, so "/" stays "/".
  const Case cases[] = {
      {nullptr, "/tmp/"},         {"", "/tmp/"}, {"/var/tmp", "/var/tmp/"},
      {"/var/tmp/", "/var/tmp/"}, {"/", "/"},    {"/path with blanks/t", "/path with blanks/t/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tmpdir ? c.tmpdir : "(unset)");
    ScopedEnvironmentVariable tmpdir("TMPDIR", c.tmpdir);
    EXPECT_EQ(TempFolder(), c.folder);
  }
}

}  // namespace
}  // namespace lorvane::platform
