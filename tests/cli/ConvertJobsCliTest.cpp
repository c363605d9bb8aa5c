// lorvane-convert as scripts and people use it: several logs at once, the
// progress bar only on a terminal, and handing the documents to the desktop.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/DocumentChecks.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

namespace lorvane {
namespace {

using support::ReadFileBytes;
using support::RunProgram;
using support::ScopedTempFolder;

const std::string kConverter = LORVANE_CONVERT_PROGRAM;
constexpr std::string_view kCursorUpAndClear = "\x1b[1A\x1b[2K";

bool Contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// A drive of `seconds` positions.
std::string Drive(int seconds) {
  std::string log;
  for (int second = 0; second < seconds; ++second) {
    char time[16];
    std::snprintf(time, sizeof time, "%02d%02d%02d", second / 3600 % 24, second / 60 % 60,
                  second % 60);
    log += "$GPRMC," + std::string(time) + ",A,4807.038,N,01131.000,E,022.4,084.4,230394,,*00\r\n";
    log +=
        "$GPGGA," + std::string(time) + ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
  }
  return log;
}

TEST(LorvaneConvertJobs, ConvertsLogsAtOnceAndReportsThemInTheirOrder) {
  // Four copies of each golden log, in folders of their own so that the
  // documents keep the golden file names: a conversion that shared state with
  // another one would leave a trace in some document.
  ScopedTempFolder folder;
  std::vector<std::string> logs;
  std::vector<std::string> documents;
  std::string expectedOut;
  for (const char* copy : {"a", "b", "c", "d"}) {
    ASSERT_EQ(::mkdir((folder.Path() + copy).c_str(), 0755), 0);
    for (const char* name : {"realistic.nmea", "hostile.nmea"}) {
      const std::string log = folder.WriteFile(std::string(copy) + "/" + name,
                                               ReadFileBytes(support::TestDataPath(name)));
      logs.push_back(log);
      documents.push_back(name);
      expectedOut += log + ".kml\t3\n";
    }
  }
  // A failure in the middle is reported in its place, on standard error.
  logs.insert(logs.begin() + 3, folder.Path() + "missing.nmea");

  for (const char* jobs : {"4", "1"}) {
    SCOPED_TRACE(jobs);
    std::vector<std::string> arguments = {"--defaults", "--jobs", jobs};
    arguments.insert(arguments.end(), logs.begin(), logs.end());
    const auto result = RunProgram(kConverter, arguments);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, expectedOut);
    // Not a terminal: no bar, only the failure.
    EXPECT_EQ(result.err, folder.Path() +
                              "missing.nmea: Error: No NMEA data found in file.\n"
                              "  There is no such file.\n");
    std::size_t document = 0;
    for (const std::string& log : logs) {
      if (Contains(log, "missing")) continue;
      EXPECT_TRUE(
          support::SameDocument(ReadFileBytes(log + ".kml"),
                                support::ExpectedDocument(documents[document++] + ".kml.expected")))
          << log;
    }
  }
}

TEST(LorvaneConvertJobs, RefusesAJobCountThatIsNoWholeNumberAboveZero) {
  const std::vector<std::vector<std::string>> wrong = {
      {"--jobs", "0", "x.nmea"},
      {"--jobs", "-2", "x.nmea"},
      {"--jobs", "two", "x.nmea"},
      {"--jobs=", "x.nmea"},
      {"-j", "1.5", "x.nmea"},
      {"x.nmea", "--jobs"},
      {"--jobs", "99999999999999", "x.nmea"},
  };
  for (const auto& arguments : wrong) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    const auto result = RunProgram(kConverter, arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(Contains(result.err, "--jobs"));
    EXPECT_TRUE(Contains(result.err, "Usage: lorvane-convert"));
  }
}

TEST(LorvaneConvertJobs, HelpNamesTheNewOptions) {
  const auto result = RunProgram(kConverter, {"--help"});
  EXPECT_EQ(result.exitCode, 0);
  for (const char* option : {"--jobs", "-j,", "--quiet", "-q,", "--open", "Exit status"}) {
    EXPECT_TRUE(Contains(result.out, option)) << option;
  }
}

// Runs the converter on a pseudo-terminal through script(1), which copies
// everything the program writes to either stream into its own output.
support::ProgramResult RunOnTerminal(const std::vector<std::string>& arguments) {
  std::string command = "'" + kConverter + "'";
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  return RunProgram("/usr/bin/script", {"-qec", command, "/dev/null"}, {}, {"TERM=xterm-256color"});
}

TEST(LorvaneConvertProgress, DrawsBarsOnATerminalUnlessQuiet) {
  if (::access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "script(1) is not installed";
  ScopedTempFolder folder;
  const std::string log = folder.WriteFile("long-drive.nmea", Drive(3000));

  const auto drawn = RunOnTerminal({"--defaults", log});
  ASSERT_EQ(drawn.exitCode, 0) << drawn.out;
  EXPECT_TRUE(Contains(drawn.out, "long-drive.nmea ["));
  EXPECT_TRUE(Contains(drawn.out, " positions"));
  EXPECT_TRUE(Contains(drawn.out, kCursorUpAndClear));
  // The result line comes after the bar was taken away.
  EXPECT_TRUE(Contains(drawn.out, std::string(kCursorUpAndClear) + log + ".kml\t3000"));

  const auto quiet = RunOnTerminal({"--defaults", "--quiet", log});
  ASSERT_EQ(quiet.exitCode, 0) << quiet.out;
  EXPECT_FALSE(Contains(quiet.out, "\x1b["));
  EXPECT_FALSE(Contains(quiet.out, " positions"));
  EXPECT_TRUE(Contains(quiet.out, log + ".kml\t3000"));
}

// Puts a folder in front of PATH for the life of the object.
class PathInFront {
 public:
  explicit PathInFront(const std::string& folder) {
    const char* path = std::getenv("PATH");
    if (path != nullptr) saved_ = path;
    const std::string front = folder + (saved_.empty() ? "" : ":" + saved_);
    ::setenv("PATH", front.c_str(), 1);
  }
  ~PathInFront() { ::setenv("PATH", saved_.c_str(), 1); }
  PathInFront(const PathInFront&) = delete;
  PathInFront& operator=(const PathInFront&) = delete;

 private:
  std::string saved_;
};

// The lines a stand-in opener has recorded, sorted; waits a while for
// `expected` lines, since the opener runs in the background.
std::vector<std::string> RecordedLines(const std::string& record, std::size_t expected) {
  std::vector<std::string> lines;
  for (int attempt = 0; attempt < 200; ++attempt) {
    lines.clear();
    if (::access(record.c_str(), R_OK) == 0) {
      const std::string text = ReadFileBytes(record);
      for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
      }
    }
    if (lines.size() >= expected) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(LorvaneConvertOpen, HandsEachDocumentOrItsFolderToTheDesktop) {
  ScopedTempFolder folder;
  ASSERT_EQ(::mkdir((folder.Path() + "bin").c_str(), 0755), 0);
  const std::string record = folder.Path() + "opened.txt";
  // A stand-in for xdg-open that notes each argument it gets on a line.
  const std::string opener =
      folder.WriteFile("bin/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
                                           record + "'; done\n");
  ASSERT_EQ(::chmod(opener.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((folder.Path() + "trip").c_str(), 0755), 0);
  const std::string first =
      folder.WriteFile("trip/first.nmea", ReadFileBytes(support::TestDataPath("realistic.nmea")));
  const std::string second =
      folder.WriteFile("second.nmea", ReadFileBytes(support::TestDataPath("hostile.nmea")));
  const std::string empty = folder.WriteFile("empty.nmea", "");
  PathInFront path(folder.Path() + "bin");

  auto result = RunProgram(kConverter, {"--defaults", "--open", "-j", "2", first, empty, second});
  EXPECT_EQ(result.exitCode, 1);
  // A log without positions opens nothing.
  std::vector<std::string> documents = {first + ".kml", second + ".kml"};
  std::sort(documents.begin(), documents.end());
  EXPECT_EQ(RecordedLines(record, 2), documents);

  ::unlink(record.c_str());
  result = RunProgram(kConverter, {"--defaults", "--option", "StartGoogleEarthAfterConversion=off",
                                   "--open", first});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(RecordedLines(record, 1), (std::vector<std::string>{folder.Path() + "trip/"}));

  ::unlink(record.c_str());
  result = RunProgram(kConverter, {"--defaults", first});
  EXPECT_EQ(result.exitCode, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_NE(::access(record.c_str(), F_OK), 0) << "opened without --open";
}

// When nothing here opens the document, the user hears of it on stderr, and
// the exit status stays that of the conversion; what the opener prints
// never reaches stdout.
TEST(LorvaneConvertOpen, SaysWhenNothingOpensTheDocument) {
  ScopedTempFolder folder;
  ASSERT_EQ(::mkdir((folder.Path() + "bin").c_str(), 0755), 0);
  // Like xdg-open on a system without a program for .kml files.
  const std::string opener = folder.WriteFile(
      "bin/xdg-open", "#!/bin/sh\necho 'xdg-open: no method available'\necho noise >&2\nexit 3\n");
  ASSERT_EQ(::chmod(opener.c_str(), 0755), 0);
  const std::string log =
      folder.WriteFile("drive.nmea", ReadFileBytes(support::TestDataPath("realistic.nmea")));

  struct Case {
    std::string path;
    std::string said;
  };
  const Case cases[] = {
      {folder.Path() + "bin", log + ".kml: not opened: no program here opens it\n"},
      {folder.Path() + "nothing-here",
       log + ".kml: not opened: no program to open it could be started\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto result =
        RunProgram(kConverter, {"--defaults", "--open", log}, {}, {"PATH=" + c.path});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, log + ".kml\t3\n");
    EXPECT_EQ(result.err, c.said);
  }
}

}  // namespace
}  // namespace lorvane
