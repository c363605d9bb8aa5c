// Files that fail the tool while it works: a disk that fills up, a folder
// that takes no new files, a log cut short while it is read. Each ends with
// the user's message and loses nothing: no half-written document is left
// behind and an earlier document of that name stays as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "conversion/LogConversion.h"
#include "fakes/FakePlacementSystem.h"
#include "robustness/PositionLog.h"
#include "support/ChildProgram.h"
#include "support/DocumentChecks.h"
#include "support/TempFolder.h"

namespace lorvane {
namespace {

using robustness::PositionLog;
using support::ChildSetup;
using support::ReadFileBytes;
using support::ScopedTempFolder;

const std::string kConverter = LORVANE_CONVERT_PROGRAM;
constexpr std::string_view kEarlierDocument = "an earlier document";
constexpr std::string_view kParsingError = "Error: error when parsing data";

TEST(FullDisk, AWriteBeyondTheFileSizeLimitFailsCleanly) {
  struct Case {
    std::string name;
    int positions;
  };
  // The positions' section stays in memory for the first log, so the
  // document's own write fails; for the second it spills to a scratch file
  // first, and that write fails.
  const Case cases[] = {{"the document", 2'000}, {"a scratch file", 8'000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempFolder folder;
    ScopedTempFolder temporary;
    const std::string log = folder.WriteFile("track.nmea", PositionLog(c.positions));
    folder.WriteFile("track.nmea.kml", kEarlierDocument);

    // The child is not told to ignore the signal of the limit: the tool has
    // to do that itself, or it is killed with its document half-written.
    const auto result =
        support::RunChild(kConverter, {"--defaults", log}, {"TMPDIR=" + temporary.Path()},
                          ChildSetup{.workingFolder = {}, .fileSizeLimit = 1u << 20, .userId = {}});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, log + ": " + std::string(kParsingError) +
                              "\n  The document could not be written: it would be larger than "
                              "this system allows a file to be.\n");
    EXPECT_EQ(ReadFileBytes(log + ".kml"), kEarlierDocument);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"track.nmea", "track.nmea.kml"}));
    EXPECT_TRUE(temporary.Names().empty());
  }
}

TEST(UnwritableFolder, TheDocumentGoesToTheTemporaryFolder) {
  ScopedTempFolder folder;
  ScopedTempFolder temporary;
  const std::string log = folder.WriteFile("track.nmea", PositionLog(3));
  fakes::FakePlacementSystem placement;
  placement.ProbeSucceeds = false;
  placement.TempFolderValue = temporary.Path();

  const auto outcome = conversion::ConvertLog(log, {}, {}, placement);
  EXPECT_EQ(outcome.Status, conversion::ConversionStatus::Converted);
  EXPECT_EQ(outcome.Count, 3);
  EXPECT_EQ(outcome.DocumentPath, temporary.Path() + "track.nmea.kml");
  EXPECT_EQ(support::XmlProblem(ReadFileBytes(outcome.DocumentPath)), "");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"track.nmea"});
}

// A folder that refuses new entries even to root, for as long as it lives.
class ImmutableFolder {
 public:
  explicit ImmutableFolder(const std::string& path) : handle_(::open(path.c_str(), O_RDONLY)) {
    int flags = 0;
    if (handle_ < 0 || ::ioctl(handle_, FS_IOC_GETFLAGS, &flags) != 0) return;
    flags |= FS_IMMUTABLE_FL;
    immutable_ = ::ioctl(handle_, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ~ImmutableFolder() {
    if (immutable_) {
      int flags = 0;
      ::ioctl(handle_, FS_IOC_GETFLAGS, &flags);
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(handle_, FS_IOC_SETFLAGS, &flags);
    }
    if (handle_ >= 0) ::close(handle_);
  }
  ImmutableFolder(const ImmutableFolder&) = delete;
  ImmutableFolder& operator=(const ImmutableFolder&) = delete;

  bool Immutable() const noexcept { return immutable_; }

 private:
  int handle_;
  bool immutable_ = false;
};

TEST(UnwritableFolder, TheToolWritesIntoTheTemporaryFolderAndSaysWhere) {
  ScopedTempFolder folder;
  ScopedTempFolder temporary;
  const std::string log = folder.WriteFile("track.nmea", PositionLog(3));
  const ImmutableFolder locked(folder.Path());
  if (!locked.Immutable()) GTEST_SKIP() << "this file system cannot lock a folder";

  const auto result =
      support::RunChild(kConverter, {"--defaults", log}, {"TMPDIR=" + temporary.Path()});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, temporary.Path() + "track.nmea.kml\t3\n");
  EXPECT_EQ(support::XmlProblem(ReadFileBytes(temporary.Path() + "track.nmea.kml")), "");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"track.nmea"});
}

TEST(ReadFailure, ALogCutShortWhileReadIsReportedAndLosesNothing) {
  ScopedTempFolder folder;
  const std::string bytes = PositionLog(86'400);
  const std::string log = folder.WriteFile("track.nmea", bytes);
  folder.WriteFile("track.nmea.kml", kEarlierDocument);
  char real[PATH_MAX];
  ASSERT_NE(::realpath(log.c_str(), real), nullptr);

  support::ChildProgram child(kConverter, {"--defaults", log});
  // Once the tool has read a first block of the log, it is stopped, the log
  // is cut short, and it goes on.
  std::optional<std::uint64_t> position;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!(position = support::OpenFilePosition(child.Pid(), real)).value_or(0) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_EQ(::kill(child.Pid(), SIGSTOP), 0);
  position = support::OpenFilePosition(child.Pid(), real);
  const bool caught = position && *position < bytes.size();
  if (caught) {
    EXPECT_EQ(::truncate(log.c_str(), 0), 0);
  }
  ASSERT_EQ(::kill(child.Pid(), SIGCONT), 0);
  const auto result = child.Wait();
  if (!caught) GTEST_SKIP() << "the tool had read the whole log before it could be cut";

  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            log + ": " + std::string(kParsingError) + "\n  It could not be read to its end.\n");
  EXPECT_EQ(ReadFileBytes(log + ".kml"), kEarlierDocument);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"track.nmea", "track.nmea.kml"}));
}

}  // namespace
}  // namespace lorvane
