// The program `lorvane` itself, started as a user starts it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "WindowTesting.h"
#include "app/LorvaneApp.h"
#include "lorvane/WebAddresses.h"
#include "platform/FileSystem.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

namespace lorvane::app {
namespace {

// The window program's path is fixed when the build runs, and each test here starts that program
// as a separate process, as a user would.
const std::string kWindowProgram = LORVANE_WINDOW_PROGRAM;

// Waits for a file that another process writes.
bool WaitForFile(const std::string& path) {
  // The opener runs as its own process and may finish after the program has ended, so the file is
  // polled every 10 ms for up to 5 s; false means it never appeared in time.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!platform::RegularFileExists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

TEST(LorvaneProgram, ConvertsTheCommandLineLogOpensItAndEndsWithoutSaving) {
  support::ScopedTempFolder folder;
  const std::string log = folder.WriteFile("drive.nmea", kTwoPositions);
  // The store file holds one option set to 1; comparing its bytes afterwards shows that the
  // program wrote nothing back to it.
  const std::string storeText =
      "Windows Registry Editor Version 5.00\n\n"
      "[HKEY_CURRENT_USER\\Software\\Kestrow\\Lorvane]\n"
      "\"StartGoogleEarthAfterConversion\"=dword:00000001\n\n";
  const std::string store = folder.WriteFile("registry.reg", storeText);
  // An xdg-open of our own notes what it was asked to open.
  const std::string bin = folder.Path() + "bin/";
  ::mkdir(bin.c_str(), 0755);
  // The script writes its arguments to a .tmp file and then renames it, so WaitForFile never finds
  // a half-written list.
  const std::string opener = folder.WriteFile(
      "bin/xdg-open",
      "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.tmp\"\nmv \"$0.args.tmp\" \"$0.args\"\n");
  ::chmod(opener.c_str(), 0755);

  // `bin` ends with a slash, which is dropped before it is put first on PATH; for example,
  // "/tmp/x/bin/" becomes "/tmp/x/bin", so this xdg-open is found ahead of the system's own.
  const support::ProgramResult result =
      support::RunProgram(kWindowProgram, {log}, {},
                          {"LORVANE_REGISTRY_FILE=" + store,
                           "PATH=" + bin.substr(0, bin.size() - 1) + ":" + std::getenv("PATH")});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(platform::RegularFileExists(log + ".kml"));
  // This is an ASSERT, so the file is not read when it never appeared.
  ASSERT_TRUE(WaitForFile(opener + ".args")) << "the document was not handed to xdg-open";
  // The opener prints one line per argument, so this shows a single argument: the converted
  // document's path.
  EXPECT_EQ(support::ReadFileBytes(opener + ".args"), log + ".kml\n");
  EXPECT_EQ(support::ReadFileBytes(store), storeText);
}

TEST(LorvaneProgram, WithoutADisplayItSaysSoAndPointsToTheConverter) {
  // env -u removes both display variables before the program starts, so the toolkit finds no
  // display to connect to.
  const support::ProgramResult result = support::RunProgram(
      "/usr/bin/env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", kWindowProgram});
  EXPECT_EQ(result.exitCode, 1);
  // The toolkit's own complaint is kept quiet; ours names the alternative.
  EXPECT_NE(result.err.find(kNeedsDisplayMessage), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("GTK"), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
}

// Help and version are answered on any terminal: no window opens, and no
// display is needed.
TEST(LorvaneProgram, HelpAndVersionPrintAndEndWithoutADisplay) {
  struct Case {
    std::string argument;
    std::string out;
  };
  const Case cases[] = {
      {"--help", std::string(kUsageText)},
      {"-h", std::string(kUsageText)},
      {"--version", "lorvane " + std::string(kProgramVersion) + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    // The same environment is used as for the test without a display, with the option placed after
    // the program's name.
    const support::ProgramResult result = support::RunProgram(
        "/usr/bin/env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", kWindowProgram, c.argument});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
  }
}

}  // namespace
}  // namespace lorvane::app
