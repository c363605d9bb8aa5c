// The Windows half of the platform's files, paths and system facts.
#include "platform/FileSystem.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ConversionError.h"
#include "platform/InputFile.h"
#include "platform/OutputFile.h"
#include "platform/ScopedEnvironmentVariable.h"
#include "support/TempFolder.h"

namespace lorvane::platform {
namespace {

namespace fs = std::filesystem;
using support::ReadFileBytes;
using support::ScopedTempFolder;

// Holds a file open the way another program might, with the given sharing.
class ForeignHandle {
 public:
  // Opens an existing file as another program would. On failure the handle is
  // INVALID_HANDLE_VALUE, and GetLastError, read straight after construction, gives the reason.
  ForeignHandle(const std::string& path, DWORD access, DWORD sharing)
      : handle_(::CreateFileA(path.c_str(), access, sharing, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  // Closes only a handle that actually opened.
  ~ForeignHandle() {
    if (Open()) ::CloseHandle(handle_);
  }
  // Copying is deleted so that exactly one object closes each handle.
  ForeignHandle(const ForeignHandle&) = delete;
  ForeignHandle& operator=(const ForeignHandle&) = delete;

  bool Open() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// The widest sharing a second opener can ask for, so any refusal comes from how the first opener
// holds the file.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// FileNameStart is the index just past the last '\\', '/' or ':', or 0 when there is none. For
// example, "\\\\server\\share\\trip.nmea" has its last backslash at index 14, which gives 15. "C:"
// gives 2, an empty name, and "Logs\\2024/trip.nmea" splits at the '/' at index 9.
TEST(WindowsPaths, BackslashSlashAndColonSeparate) {
  struct Case {
    std::string_view path;
    std::size_t nameStart;
  };
  constexpr Case cases[] = {
      {"", 0},
      {"trip.nmea", 0},
      {"C:\\Logs\\trip.nmea", 8},
      {"C:/Logs/trip.nmea", 8},
      {"C:trip.nmea", 2},
      {"C:", 2},
      {"\\\\server\\share\\trip.nmea", 15},
      {"Logs\\2024/trip.nmea", 10},
      {"Logs\\", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileNameStart(c.path), c.nameStart);
  }
  for (const char c : {'\\', '/', ':'}) EXPECT_TRUE(IsPathSeparator(c)) << c;
  for (const char c : {'.', 'C', ' ', '\0'}) EXPECT_FALSE(IsPathSeparator(c)) << c;
  EXPECT_EQ(PreferredSeparator(), '\\');
}

// The program path is absolute with a drive letter, names an existing file and ends in the test
// program's own name.
TEST(WindowsProgramPath, NamesThisProgramWithItsDrive) {
  const std::string path = ProgramPath();
  ASSERT_GE(path.size(), 3u);
  EXPECT_EQ(path.substr(1, 2), ":\\") << path;
  EXPECT_TRUE(RegularFileExists(path));
  EXPECT_EQ(path.substr(FileNameStart(path)), "test_windows.exe");
}

// TMP wins over TEMP, and TEMP is used when TMP is unset. A trailing backslash is added only when
// missing. Once the scoped variables are restored, the real temp folder must end in a backslash
// and exist.
TEST(WindowsTempFolder, FollowsTmpThenTempAndEndsInABackslash) {
  struct Case {
    const char* tmp;  // null: not set
    const char* temp;
    std::string folder;
  };
  const Case cases[] = {
      {"C:\\Lorvane Temp", "C:\\Other", "C:\\Lorvane Temp\\"},
      {"C:\\Lorvane Temp\\", nullptr, "C:\\Lorvane Temp\\"},
      {nullptr, "C:\\Other", "C:\\Other\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    ScopedEnvironmentVariable tmp("TMP", c.tmp);
    ScopedEnvironmentVariable temp("TEMP", c.temp);
    EXPECT_EQ(TempFolder(), c.folder);
  }
  const std::string folder = TempFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
  EXPECT_TRUE(FolderExists(folder));
}

class WindowsFilesTest : public ::testing::Test {
 protected:
  // Each test gets a fresh folder with an 8-byte log and an empty Logs subfolder.
  void SetUp() override {
    log = folder.WriteFile("trip.nmea", "$GPRMC\r\n");
    fs::create_directory(folder.Path() + "Logs");
  }
  ScopedTempFolder folder;
  std::string log;
};

// File names ignore case, and a folder is found with or without a trailing separator of either
// kind. An empty path is neither a file nor a folder.
TEST_F(WindowsFilesTest, RegularFilesAndFoldersAreToldApart) {
  struct Case {
    std::string name;
    bool isFile;
    bool isFolder;
  };
  const Case cases[] = {
      {"trip.nmea", true, false}, {"TRIP.NMEA", true, false}, {"Logs", false, true},
      {"Logs\\", false, true},    {"Logs/", false, true},     {"missing", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RegularFileExists(folder.Path() + c.name), c.isFile);
    EXPECT_EQ(FolderExists(folder.Path() + c.name), c.isFolder);
  }
  EXPECT_FALSE(RegularFileExists(""));
  EXPECT_FALSE(FolderExists(""));
}

// Creating fails on an existing file under any casing, on a folder and on a missing parent, and it
// never changes the existing content. Removing succeeds once, then fails, and never removes a
// folder.
TEST_F(WindowsFilesTest, CreateNewEmptyFileNeverTouchesWhatIsThere) {
  EXPECT_TRUE(CreateNewEmptyFile(folder.Path() + "Logs\\new.kml"));
  EXPECT_EQ(ReadFileBytes(folder.Path() + "Logs\\new.kml"), "");
  EXPECT_FALSE(CreateNewEmptyFile(log));
  EXPECT_FALSE(CreateNewEmptyFile(folder.Path() + "Trip.Nmea"));  // names ignore case
  EXPECT_EQ(ReadFileBytes(log), "$GPRMC\r\n");
  EXPECT_FALSE(CreateNewEmptyFile(folder.Path() + "Logs"));
  EXPECT_FALSE(CreateNewEmptyFile(folder.Path() + "missing\\new.kml"));
  EXPECT_TRUE(RemoveFile(folder.Path() + "Logs\\new.kml"));
  EXPECT_FALSE(RemoveFile(folder.Path() + "Logs\\new.kml"));
  EXPECT_FALSE(RemoveFile(folder.Path() + "Logs"));
}

// While an InputFile is open, even a read open with full sharing fails with a sharing violation,
// and the log cannot be deleted.
TEST_F(WindowsFilesTest, ALogIsReadWithoutSharing) {
  {
    InputFile input(log);
    EXPECT_EQ(input.Size(), 8u);
    // Nobody may open, change or remove the log while it is read.
    const ForeignHandle reader(log, GENERIC_READ, kShareAll);
    // GetLastError is read at once, before the next calls can overwrite it.
    const DWORD error = ::GetLastError();
    EXPECT_FALSE(reader.Open());
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(::DeleteFileA(log.c_str()));
    char buffer[16];
    // The whole 8-byte file comes in one read, and the next read returns 0 at the end.
    EXPECT_EQ(input.Read(buffer), 8u);
    EXPECT_EQ(std::string(buffer, 8), "$GPRMC\r\n");
    EXPECT_EQ(input.Read(buffer), 0u);
  }
  // Once the InputFile is destroyed, its handle is released.
  EXPECT_TRUE(ForeignHandle(log, GENERIC_READ, kShareAll).Open());

  // A log that another program holds open is not read at all.
  ForeignHandle writer(log, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  // The writer's sharing allows reading, yet InputFile still throws. A folder and a missing file
  // throw as well.
  ASSERT_TRUE(writer.Open());
  EXPECT_THROW(InputFile{log}, platform::ConversionError);
  EXPECT_THROW(InputFile{folder.Path() + "Logs"}, platform::ConversionError);
  EXPECT_THROW(InputFile{folder.Path() + "missing.nmea"}, platform::ConversionError);
}

// Written bytes stay out of the target until Commit, and a destroyed uncommitted output leaves the
// earlier document. After a commit, the folder holds no file besides the three expected ones.
TEST_F(WindowsFilesTest, ADocumentReplacesAnEarlierOneOnlyWhenCommitted) {
  const std::string target = folder.WriteFile("trip.nmea.kml", "earlier");
  {
    ReplacingOutputFile output(target);
    output.Write("<kml>");
    EXPECT_EQ(ReadFileBytes(target), "earlier");
  }
  EXPECT_EQ(ReadFileBytes(target), "earlier");
  {
    ReplacingOutputFile output(target);
    output.Write("<kml>");
    output.Write("</kml>");
    output.Commit();
  }
  EXPECT_EQ(ReadFileBytes(target), "<kml></kml>");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Logs", "trip.nmea", "trip.nmea.kml"}));
}

// The viewer's sharing leaves out FILE_SHARE_DELETE. Commit must throw for both targets, both
// targets must keep their state, and no partial file may remain.
TEST_F(WindowsFilesTest, ADocumentThatCannotReplaceItsTargetLeavesNothingBehind) {
  // A folder in the way, and a document that a viewer holds open without
  // letting it be removed.
  const std::string viewed = folder.WriteFile("viewed.kml", "shown");
  ForeignHandle viewer(viewed, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(viewer.Open());
  for (const std::string& target : {folder.Path() + "Logs", viewed}) {
    SCOPED_TRACE(target);
    ReplacingOutputFile output(target);
    output.Write("<kml/>");
    EXPECT_THROW(output.Commit(), platform::ConversionError);
  }
  EXPECT_TRUE(FolderExists(folder.Path() + "Logs"));
  EXPECT_EQ(ReadFileBytes(viewed), "shown");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Logs", "trip.nmea", "viewed.kml"}));
}

// With TMP pointed at an empty folder, a ScratchFile is the one entry there while it lives, and it
// is gone after destruction.
TEST(WindowsScratchFile, KeepsItsBytesAndVanishesWhenClosed) {
  ScopedTempFolder temp;
  ScopedEnvironmentVariable tmp("TMP", temp.Path().c_str());
  {
    ScratchFile scratch;
    EXPECT_EQ(temp.Names().size(), 1u);
    scratch.Append("0123456789");
    char buffer[4];
    // Reading 4 bytes at offset 6 of 10 gives "6789". The Append that follows must still land at
    // the end, making the size 13, and a read at offset 13 returns 0.
    EXPECT_EQ(scratch.ReadAt(6, buffer), 4u);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    // A read must not move where the next bytes go.
    scratch.Append("abc");
    EXPECT_EQ(scratch.Size(), 13u);
    EXPECT_EQ(scratch.ReadAt(9, buffer), 4u);
    EXPECT_EQ(std::string(buffer, 4), "9abc");
    EXPECT_EQ(scratch.ReadAt(13, buffer), 0u);
  }
  EXPECT_TRUE(temp.Names().empty());
}

}  // namespace
}  // namespace lorvane::platform
