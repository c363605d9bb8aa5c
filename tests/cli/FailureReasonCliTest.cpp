// Every failure says why on a second line of standard error, as the user of
// lorvane-convert meets it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/ChildProgram.h"
#include "support/TempFolder.h"

namespace lorvane {
namespace {

using support::ChildSetup;
using support::ScopedTempFolder;

const std::string kConverter = LORVANE_CONVERT_PROGRAM;
constexpr std::string_view kNoNmeaData = "Error: No NMEA data found in file.";
constexpr std::string_view kParsingError = "Error: error when parsing data";

constexpr std::string_view kGpFix =
    "$GPRMC,120000.00,A,4807.0380,N,01131.0000,E,10.0,84.4,141226,,,A*54\r\n"
    "$GPGGA,120000.00,4807.0380,N,01131.0000,E,1,05,1.5,100.0,M,48.0,M,,*61\r\n";

// A drive of `seconds` seconds: a document of about 1.4 KB per second.
std::string Drive(int seconds) {
  std::string log;
  for (int second = 0; second < seconds; ++second) {
    char time[16];
    std::snprintf(time, sizeof time, "12%02d%02d", second / 60 % 60, second % 60);
    log +=
        "$GPRMC," + std::string(time) + ",A,4807.0380,N,01131.0000,E,10.0,84.4,141226,,,A*54\r\n";
  }
  return log;
}

// What the setup of a case leaves: the log to convert, and how to run.
struct Prepared {
  explicit Prepared(std::string logPath) : log(std::move(logPath)) {}
  std::string log;
  std::vector<std::string> environment;
  ChildSetup setup;
  // Runs the converter through `sh -c` with this script before it, when set.
  std::string script;
};

struct ReasonCase {
  std::string name;
  std::function<Prepared(ScopedTempFolder&)> prepare;
  std::string_view message;
  std::string reason;
};

// Lets nobody into the test's folder, which only its owner may enter.
void OpenToAll(ScopedTempFolder& folder) { ::chmod(folder.Path().c_str(), 0755); }

std::optional<unsigned> AsAnOrdinaryUser() {
  if (::geteuid() == 0) return support::kNobody;
  return std::nullopt;
}

const std::vector<ReasonCase>& ReasonCases() {
  static const std::vector<ReasonCase> cases = {
      {"no such file",
       [](ScopedTempFolder& folder) { return Prepared(folder.Path() + "gone.nmea"); }, kNoNmeaData,
       "There is no such file."},
      {"a folder",
       [](ScopedTempFolder& folder) {
         std::filesystem::create_directory(folder.Path() + "logs.nmea");
         return Prepared(folder.Path() + "logs.nmea");
       },
       kNoNmeaData, "It is a folder, not a file."},
      {"no permission to read",
       [](ScopedTempFolder& folder) {
         OpenToAll(folder);
         const std::string log = folder.WriteFile("secret.nmea", kGpFix);
         ::chmod(log.c_str(), 0);
         Prepared prepared(log);
         prepared.setup.userId = AsAnOrdinaryUser();
         return prepared;
       },
       kParsingError, "There is no permission to read it."},
      {"compressed",
       [](ScopedTempFolder& folder) {
         return Prepared(folder.WriteFile(
             "drive.nmea.gz", std::string("\x1F\x8B\x08\x00", 4) + std::string(200, '\x7F')));
       },
       kNoNmeaData, "It is not a text file: it holds binary or compressed data."},
      {"empty", [](ScopedTempFolder& folder) { return Prepared(folder.WriteFile("e.nmea", "")); },
       kNoNmeaData, "The file is empty."},
      {"no RMC or GGA sentence",
       [](ScopedTempFolder& folder) {
         return Prepared(folder.WriteFile(
             "sky.nmea", "$GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1*39\r\n$GPTXT,01,01,02,hi*00\r\n"));
       },
       kNoNmeaData, "The log holds no RMC or GGA sentence."},
      {"NUL bytes",
       [](ScopedTempFolder& folder) {
         return Prepared(folder.WriteFile(
             "dump.nmea", std::string("$GPTXT,01,01,02,hi*00\r\n\0\0\x01\x02hello\r\n", 34)));
       },
       kNoNmeaData, "It is not a text file: it holds binary or compressed data."},
      {"a folder where the document belongs",
       [](ScopedTempFolder& folder) {
         const std::string log = folder.WriteFile("track.nmea", kGpFix);
         std::filesystem::create_directory(log + ".kml");
         return Prepared(log);
       },
       kParsingError, "The document could not be written: a folder stands in its place."},
      {"a file too large",
       [](ScopedTempFolder& folder) {
         Prepared prepared(folder.WriteFile("long.nmea", Drive(600)));
         prepared.setup.fileSizeLimit = 64u << 10;
         return prepared;
       },
       kParsingError,
       "The document could not be written: it would be larger than this system allows a file "
       "to be."},
      {"no permission to write",
       [](ScopedTempFolder& folder) {
         OpenToAll(folder);
         // Neither the log's folder nor the temporary folder takes new files.
         std::filesystem::create_directory(folder.Path() + "locked");
         ::chmod((folder.Path() + "locked").c_str(), 0555);
         Prepared prepared(folder.WriteFile("track.nmea", kGpFix));
         ::chmod(folder.Path().c_str(), 0555);
         prepared.environment = {"TMPDIR=" + folder.Path() + "locked/"};
         prepared.setup.userId = AsAnOrdinaryUser();
         return prepared;
       },
       kParsingError, "The document could not be written: there is no permission to write there."},
      {"a full disk",
       [](ScopedTempFolder& folder) {
         // A small memory file system of the child's own, filled by the document.
         const std::string disk = folder.Path() + "disk";
         std::filesystem::create_directory(disk);
         const std::string source = folder.WriteFile("long.nmea", Drive(300));
         Prepared prepared(disk + "/long.nmea");
         prepared.script = "mount -t tmpfs -o size=128k tmpfs '" + disk + "' && cp '" + source +
                           "' '" + disk + "/' && ";
         return prepared;
       },
       kParsingError, "The document could not be written: the disk is full."},
  };
  return cases;
}

// A copy of the converter that an ordinary user can run: the build tree may
// lie in a folder that only its owner may enter (as a fresh `mktemp -d` is).
std::string ConverterForOthers(ScopedTempFolder& place) {
  OpenToAll(place);
  const std::string copy = place.Path() + "lorvane-convert";
  std::filesystem::copy_file(kConverter, copy);
  ::chmod(copy.c_str(), 0755);
  return copy;
}

TEST(LorvaneConvertReasons, EachFailureSaysWhyOnASecondLine) {
  ScopedTempFolder programFolder;
  const std::string converterForOthers = ConverterForOthers(programFolder);
  for (const ReasonCase& c : ReasonCases()) {
    SCOPED_TRACE(c.name);
    ScopedTempFolder folder;
    Prepared prepared = c.prepare(folder);
    support::ChildResult result;
    if (prepared.script.empty()) {
      const std::string& converter = prepared.setup.userId ? converterForOthers : kConverter;
      result = support::RunChild(converter, {"--defaults", prepared.log}, prepared.environment,
                                 prepared.setup);
    } else {
      // A mount namespace of the child's own, mapped to root inside.
      result = support::RunChild(
          "/usr/bin/unshare",
          {"-rm", "sh", "-c",
           prepared.script + "exec '" + kConverter + "' --defaults '" + prepared.log + "'"},
          prepared.environment, prepared.setup);
      if (result.err.find("unshare:") != std::string::npos ||
          result.err.find("mount:") != std::string::npos) {
        GTEST_SKIP() << "no mount namespace here: " << result.err;
      }
    }
    ::chmod(folder.Path().c_str(), 0755);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, prepared.log + ": " + std::string(c.message) + "\n  " + c.reason + "\n");
  }
}

}  // namespace
}  // namespace lorvane
