// The program `lorvane` asked to stop from outside, as a desktop session's
// end or a `kill` asks it: a termination or a hang-up is a close request, so
// the options are saved; a running conversion is stopped without leaving
// its temporary document, and the program ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "options/ConversionOptions.h"
#include "options/OptionsStore.h"
#include "platform/FileSystem.h"
#include "platform/RegistryFile.h"
#include "robustness/PositionLog.h"
#include "support/ChildProgram.h"
#include "support/TempFolder.h"

namespace lorvane::app {
namespace {

const std::string kWindowProgram = LORVANE_WINDOW_PROGRAM;
constexpr std::string_view kEarlierDocument = "an earlier document";

struct StopSignal {
  const char* name;
  int signal;
};
constexpr StopSignal kStopSignals[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};

// The names of the options that the store file at `path` holds a number for.
std::vector<std::string> StoredOptions(const std::string& path) {
  platform::FileRegistry store(path);
  std::vector<std::string> names;
  const std::unique_ptr<platform::RegistryKey> key = store.CreateKey(options::kOptionsKeyPath);
  if (!key) return names;
  for (const options::OptionField& field : options::kOptionFields) {
    if (key->ReadDword(field.Name)) names.emplace_back(field.Name);
  }
  key->Close();
  return names;
}

std::vector<std::string> AllOptionNames() {
  std::vector<std::string> names;
  for (const options::OptionField& field : options::kOptionFields) names.emplace_back(field.Name);
  return names;
}

// An xdg-open of its own in a folder of its own, which notes any call.
std::string FolderWithRecordingOpener(const support::ScopedTempFolder& folder) {
  const std::string bin = folder.Path() + "bin";
  ::mkdir(bin.c_str(), 0755);
  const std::string opener =
      folder.WriteFile("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$0.args\"\n");
  ::chmod(opener.c_str(), 0755);
  return bin;
}

TEST(LorvaneProgramStop, ATerminationOrHangUpWhileIdleSavesTheOptions) {
  for (const StopSignal& stop : kStopSignals) {
    SCOPED_TRACE(stop.name);
    support::ScopedTempFolder folder;
    const std::string store = folder.Path() + "registry.reg";
    support::ChildProgram window(kWindowProgram, {}, {"LORVANE_REGISTRY_FILE=" + store});
    ASSERT_TRUE(support::WaitFor([&] { return support::HandlesSignal(window.Pid(), stop.signal); }))
        << "the window never took the signal as its own";
    ASSERT_EQ(::kill(window.Pid(), stop.signal), 0);
    const support::ChildResult result = window.Wait();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(StoredOptions(store), AllOptionNames());
  }
}

TEST(LorvaneProgramStop, ATerminationDuringAConversionStopsItAndSavesTheOptions) {
  support::ScopedTempFolder folder;
  support::ScopedTempFolder temporary;
  const std::string log = folder.WriteFile("drive.nmea", robustness::PositionLog(86'400));
  folder.WriteFile("drive.nmea.kml", kEarlierDocument);
  const std::string store = folder.Path() + "registry.reg";
  const std::string bin = FolderWithRecordingOpener(folder);
  const auto converting = [&] { return folder.HasNameStartingWith(".drive.nmea.kml.part-"); };

  // A log on the command line converts at once, and would end the program
  // without saving the options.
  support::ChildProgram window(kWindowProgram, {log},
                               {"LORVANE_REGISTRY_FILE=" + store, "TMPDIR=" + temporary.Path(),
                                "PATH=" + bin + ":" + std::getenv("PATH")});
  ASSERT_TRUE(support::WaitFor([&] {
    return support::HandlesSignal(window.Pid(), SIGTERM) && converting();
  })) << "the conversion was never seen running";
  // Held still while the signal is sent, so that the conversion is certain
  // to be running when it arrives.
  const bool stoppedConverting = support::SignalWhileHeld(window.Pid(), SIGTERM, converting);
  const support::ChildResult result = window.Wait();
  ASSERT_TRUE(stoppedConverting) << "the log was converted before it could be stopped";

  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(StoredOptions(store), AllOptionNames());
  EXPECT_EQ(support::ReadFileBytes(log + ".kml"), kEarlierDocument);
  EXPECT_EQ(folder.Names(),
            (std::vector<std::string>{"bin", "drive.nmea", "drive.nmea.kml", "registry.reg"}));
  EXPECT_TRUE(temporary.Names().empty());
  EXPECT_FALSE(platform::RegularFileExists(bin + "/xdg-open.args"))
      << "the desktop was asked to open something";
}

}  // namespace
}  // namespace lorvane::app
