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

// An opener of our own that notes its arguments, one per line after their
// count, once it has run.
class RecordingOpener {
 public:
  RecordingOpener()
      : path_(folder_.WriteFile("opener",
                                "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.args.tmp\"\n"
                                "mv \"$0.args.tmp\" \"$0.args\"\n")) {
    ::chmod(path_.c_str(), 0755);
  }
  const std::string& Path() const { return path_; }
  std::string FolderPath() const { return folder_.Path(); }

  // What the opener was started with; empty when it did not run within 5 s.
  std::string Arguments() const {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!RegularFileExists(path_ + ".args") && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(10ms);
    }
    return RegularFileExists(path_ + ".args") ? support::ReadFileBytes(path_ + ".args") : "";
  }

 private:
  support::ScopedTempFolder folder_;
  std::string path_;
};

TEST(OpenWithDesktop, StartsTheOpenerWithoutAShell) {
  RecordingOpener opener;
  // Characters that a shell would act on reach the opener as they are.
  const std::string target = opener.FolderPath() + "a b;touch pwned $(touch pwned2) `x` 'q\" *.kml";
  OpenWithDesktop(target, opener.Path());
  EXPECT_EQ(opener.Arguments(), "1\n" + target + "\n");
  EXPECT_FALSE(RegularFileExists("pwned"));
  EXPECT_FALSE(RegularFileExists(opener.FolderPath() + "pwned"));
}

TEST(OpenWithDesktop, TellsWhetherTheOpenerTookTheTarget) {
  struct Case {
    std::string name;
    std::string script;  // the opener's body; empty for none at all
    OpenResult result;
  };
  const Case cases[] = {
      {"handed on", "exit 0", OpenResult::Opened},
      {"nothing opens it", "echo 'no method available'; exit 3", OpenResult::Refused},
      {"killed", "kill -9 $$", OpenResult::Refused},
      // One that runs the viewer itself has opened it.
      {"still running", "sleep 5", OpenResult::Opened},
      {"no opener", "", OpenResult::NotStarted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::ScopedTempFolder folder;
    std::string opener = folder.Path() + "missing-opener";
    if (!c.script.empty()) {
      opener = folder.WriteFile("opener", "#!/bin/sh\n" + c.script + "\n");
      ::chmod(opener.c_str(), 0755);
    }
    EXPECT_EQ(OpenWithDesktop("/tmp/x.kml", opener, 300ms), c.result);
  }
}

}  // namespace
}  // namespace lorvane::platform
