// lorvane-convert asked to stop while it converts (Ctrl+C, kill, a closed
// terminal): it ends with the signal's status, and leaves no temporary file
// of any running conversion, no half line on stdout, and every document that
// was there before, or was finished before, as it was.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "robustness/PositionLog.h"
#include "support/ChildProgram.h"
#include "support/DocumentChecks.h"
#include "support/TempFolder.h"

namespace lorvane {
namespace {

using robustness::PositionLog;
using support::ReadFileBytes;
using support::ScopedTempFolder;

const std::string kConverter = LORVANE_CONVERT_PROGRAM;
constexpr std::string_view kEarlierDocument = "an earlier document";

// How the documents are written: as KML, or as self-contained archives,
// whose sky plots are drawn on threads of their own.
struct DocumentKind {
  std::string extension;  // ".kml" or ".kmz"
  std::vector<std::string> options;
  bool movingSky = false;
};

// The prefix of the temporary document of the log named `logName`.
std::string PartPrefix(const std::string& logName, const DocumentKind& kind) {
  return "." + logName + kind.extension + ".part-";
}

void ExpectEachStopSignalRemovesTheRunningDocumentsAndKeepsTheOthers(const DocumentKind& kind) {
  struct Case {
    const char* name;
    int signal;
    int exitStatus;
  };
  const Case cases[] = {
      {"SIGINT", SIGINT, 130},
      {"SIGTERM", SIGTERM, 143},
      {"SIGHUP", SIGHUP, 129},
  };
  const std::string large = PositionLog(86'400, kind.movingSky);
  const std::string& ext = kind.extension;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempFolder folder;
    ScopedTempFolder temporary;
    // A small log that is done first, and two large ones that run together
    // with it, each over an earlier document.
    const std::string small = folder.WriteFile("small.nmea", PositionLog(3, kind.movingSky));
    const std::string one = folder.WriteFile("one.nmea", large);
    const std::string two = folder.WriteFile("two.nmea", large);
    folder.WriteFile("one.nmea" + ext, kEarlierDocument);
    folder.WriteFile("two.nmea" + ext, kEarlierDocument);

    std::vector<std::string> arguments{"--defaults", "--jobs", "3"};
    arguments.insert(arguments.end(), kind.options.begin(), kind.options.end());
    arguments.insert(arguments.end(), {small, one, two});
    support::ChildProgram child(kConverter, arguments, {"TMPDIR=" + temporary.Path()});
    const auto bothRunning = [&] {
      return folder.HasNameStartingWith(PartPrefix("one.nmea", kind)) &&
             folder.HasNameStartingWith(PartPrefix("two.nmea", kind));
    };
    ASSERT_TRUE(support::WaitFor([&] {
      return platform::RegularFileExists(small + ext) && bothRunning();
    })) << "the large logs' conversions were never seen running";
    // Held still while the signal is sent, so that the large conversions
    // are certain to be running when it arrives.
    const bool stoppedRunning = support::SignalWhileHeld(child.Pid(), c.signal, bothRunning);
    const support::ChildResult result = child.Wait();
    ASSERT_TRUE(stoppedRunning) << "a large log was converted before it could be stopped";

    EXPECT_EQ(result.exitCode, c.exitStatus);
    // The small log's line, whole, or nothing at all; no failure is reported
    // for the conversions that were stopped.
    const std::string smallLine = small + ext + "\t3\n";
    EXPECT_TRUE(result.out.empty() || result.out == smallLine) << result.out;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"one.nmea", "one.nmea" + ext, "small.nmea",
                                        "small.nmea" + ext, "two.nmea", "two.nmea" + ext}));
    EXPECT_EQ(ReadFileBytes(one + ext), kEarlierDocument);
    EXPECT_EQ(ReadFileBytes(two + ext), kEarlierDocument);
    if (ext == ".kml") {
      EXPECT_EQ(support::XmlProblem(ReadFileBytes(small + ext)), "");
    }
    EXPECT_TRUE(temporary.Names().empty());
  }
}

TEST(Interruption, EachStopSignalRemovesTheRunningDocumentsAndKeepsTheOthers) {
  ExpectEachStopSignalRemovesTheRunningDocumentsAndKeepsTheOthers({".kml", {}, false});
}

// The archive's scratch files and the sky plots being drawn go too.
TEST(Interruption, EachStopSignalRemovesTheRunningArchivesAndTheirScratchFiles) {
  ExpectEachStopSignalRemovesTheRunningDocumentsAndKeepsTheOthers(
      {".kmz", {"--option", "SelfContainedDocument=on"}, true});
}

}  // namespace
}  // namespace lorvane
