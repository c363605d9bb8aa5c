// Handing targets to the desktop's opener.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/FileSystem.h"
#include "platform/Shell.h"
#include "support/TempFolder.h"

namespace lorvane::platform {
namespace {

using namespace std::chrono_literals;

TEST(DesktopOpenCommand, PassesTheTargetAsOneArgumentAndNeverAsAnOption) {
  char buffer[4096];
  ASSERT_NE(::getcwd(buffer, sizeof buffer), nullptr);
  const std::string here = std::string(buffer) + "/";
  struct Case {
    std::string target;
    std::string argument;
  };
  const Case cases[] = {
      {"/home/me/drive.nmea.kml", "/home/me/drive.nmea.kml"},
      {"drive.nmea.kml", "drive.nmea.kml"},
      {"https://example.org/lorvane/", "https://example.org/lorvane/"},
      {"--help.kml", here + "--help.kml"},
      {"-", here + "-"},
      {"a -b", "a -b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(DesktopOpenCommand(c.target, "opener"),
              (std::vector<std::string>{"opener", c.argument}));
  }
}

TEST(OpenWithDesktop, StartsTheOpenerWithoutAShell) {
  support::ScopedTempFolder folder;
  const std::string opener = folder.WriteFile(
      "opener", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.args.tmp\"\nmv \"$0.args.tmp\" \"$0.args\"\n");
  ::chmod(opener.c_str(), 0755);
  // Characters that a shell would act on reach the opener as they are.
  const std::string target = folder.Path() + "a b;touch pwned $(touch pwned2) `x` 'q\" *.kml";
  OpenWithDesktop(target, opener);
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!RegularFileExists(opener + ".args") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_TRUE(RegularFileExists(opener + ".args"));
  EXPECT_EQ(support::ReadFileBytes(opener + ".args"), "1\n" + target + "\n");
  EXPECT_FALSE(RegularFileExists("pwned"));
  EXPECT_FALSE(RegularFileExists(folder.Path() + "pwned"));
}

TEST(OpenWithDesktop, AnOpenerThatCannotStartIsNoFailure) {
  OpenWithDesktop("/tmp/x.kml", "/nonexistent/lorvane-opener");
  SUCCEED();
}

}  // namespace
}  // namespace lorvane::platform
