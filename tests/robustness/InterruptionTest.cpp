// lorvane-convert asked to stop while it converts (Ctrl+C, kill, a closed
// terminal): it ends with the signal's status, and leaves no temporary file
// of any running conversion, no half line on stdout, and every document that
// was there before, or was finished before, as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>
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

// Whether `folder` holds the temporary document of the log named `logName`.
bool HasPartFile(const ScopedTempFolder& folder, const std::string& logName) {
  const std::string prefix = "." + logName + ".kml.part-";
  for (const std::string& name : folder.Names()) {
    if (name.starts_with(prefix)) return true;
  }
  return false;
}

// Polls `condition` for up to 30 seconds; true when it held.
template <typename Condition>
bool WaitFor(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

TEST(Interruption, EachStopSignalRemovesTheRunningDocumentsAndKeepsTheOthers) {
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
  const std::string large = PositionLog(86'400);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempFolder folder;
    ScopedTempFolder temporary;
    // A small log that is done first, and two large ones that run together
    // with it, each over an earlier document.
    const std::string small = folder.WriteFile("small.nmea", PositionLog(3));
    const std::string one = folder.WriteFile("one.nmea", large);
    const std::string two = folder.WriteFile("two.nmea", large);
    folder.WriteFile("one.nmea.kml", kEarlierDocument);
    folder.WriteFile("two.nmea.kml", kEarlierDocument);

    support::ChildProgram child(kConverter, {"--defaults", "--jobs", "3", small, one, two},
                                {"TMPDIR=" + temporary.Path()});
    const bool running = WaitFor([&] {
      return platform::RegularFileExists(small + ".kml") && HasPartFile(folder, "one.nmea") &&
             HasPartFile(folder, "two.nmea");
    });
    ASSERT_TRUE(running) << "the large logs' conversions were never seen running";
    // Held still, so that the large conversions are certain to be running
    // when the signal arrives; it comes as the child goes on.
    ::kill(child.Pid(), SIGSTOP);
    int status = 0;
    const bool held = ::waitpid(child.Pid(), &status, WUNTRACED) == child.Pid();
    const bool bothRunning = HasPartFile(folder, "one.nmea") && HasPartFile(folder, "two.nmea");
    ::kill(child.Pid(), c.signal);
    ::kill(child.Pid(), SIGCONT);
    const support::ChildResult result = child.Wait();
    ASSERT_TRUE(held);
    ASSERT_TRUE(bothRunning) << "a large log was converted before it could be stopped";

    EXPECT_EQ(result.exitCode, c.exitStatus);
    // The small log's line, whole, or nothing at all; no failure is reported
    // for the conversions that were stopped.
    const std::string smallLine = small + ".kml\t3\n";
    EXPECT_TRUE(result.out.empty() || result.out == smallLine) << result.out;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"one.nmea", "one.nmea.kml", "small.nmea", "small.nmea.kml",
                                        "two.nmea", "two.nmea.kml"}));
    EXPECT_EQ(ReadFileBytes(one + ".kml"), kEarlierDocument);
    EXPECT_EQ(ReadFileBytes(two + ".kml"), kEarlierDocument);
    EXPECT_EQ(support::XmlProblem(ReadFileBytes(small + ".kml")), "");
    EXPECT_TRUE(temporary.Names().empty());
  }
}

}  // namespace
}  // namespace lorvane
