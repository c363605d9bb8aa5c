// Logs that no receiver writes, through lorvane-convert as a user runs it:
// whatever the bytes, the tool ends with a clear message, the document it
// leaves is well-formed, and a failure leaves the earlier document as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/DocumentChecks.h"
#include "support/ProgramRun.h"
#include "support/RandomBytes.h"
#include "support/TempFolder.h"

namespace lorvane {
namespace {

using support::RandomBytes;
using support::ReadFileBytes;
using support::ScopedTempFolder;
using support::XmlProblem;

const std::string kConverter = LORVANE_CONVERT_PROGRAM;
constexpr std::string_view kEarlierDocument = "an earlier document";
constexpr std::string_view kNoNmeaData = "Error: No NMEA data found in file.";
constexpr std::string_view kNoNaviLogData = "Error: No Navi Log data found in file.";
constexpr std::string_view kParsingError = "Error: error when parsing data";
constexpr std::size_t kMiB = 1u << 20;

// `count` bytes of `pattern` repeated.
std::string Repeated(std::string_view pattern, std::size_t count) {
  std::string text;
  text.reserve(count + pattern.size());
  while (text.size() < count) text += pattern;
  text.resize(count);
  return text;
}

// The waypoint name's form inside CDATA: "]]>" split across two sections.
std::string CdataForm(std::string_view text) {
  std::string form;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.substr(at, 3) == "]]>") {
      form += "]]]]><![CDATA[>";
      at += 2;
    } else {
      form += text[at];
    }
  }
  return form;
}

// A navigation-log value's form in a pop-up: HTML entities.
std::string HtmlForm(std::string_view text) {
  std::string form;
  for (const char c : text) {
    switch (c) {
      case '&':
        form += "&amp;";
        break;
      case '<':
        form += "&lt;";
        break;
      case '>':
        form += "&gt;";
        break;
      case '"':
        form += "&quot;";
        break;
      case '\'':
        form += "&#39;";
        break;
      default:
        form += c;
    }
  }
  return form;
}

const std::string kPosition = "$GPRMC,120000,A,4807.038,N,01131.000,E,0.0,0,141226,,*00\r\n";
const std::string kHugeName = Repeated("Name, with <markup> & ]]> in it ", kMiB) + "end";

struct HostileLog {
  std::string name;
  std::string fileName;  // its kind shows in the name, as for the user
  std::string bytes;
  // What the tool reports: the count of positions or entries, 0 for a log
  // without data, -1 for a failed conversion.
  int count;
  // A text that the document must hold, when not empty.
  std::string documentHolds = {};
};

std::vector<HostileLog> HostileLogs() {
  return {
      {"binary garbage", "track.nmea", RandomBytes(4 * kMiB, 1), 0},
      {"a log of only \"$\"", "track.nmea", "$", 0},
      {"a log of only \"$\" bytes", "track.nmea", std::string(64 * 1024, '$'), 0},
      {"NUL bytes", "track.nmea", std::string(kMiB, '\0'), 0},
      {"garbage after a position", "track.nmea", kPosition + RandomBytes(kMiB, 2), 1},
      {"a sentence of 1 MB of another kind", "track.nmea",
       kPosition + "$GPTXT," + Repeated("0123456789,", kMiB) + "\r\n", 1},
      {"a 1 MB field in a GGA sentence", "track.nmea",
       "$GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9," + Repeated("9", kMiB) +
           ",M,46.9,M,,*47\r\n",
       1},
      {"1 MB of satellites in a GSV sentence", "track.nmea",
       kPosition + "$GPGSV,1,1,99," + Repeated("04,40,083,46,", kMiB) + "*00\r\n", 1},
      {"1 MB of satellites in a GSA sentence", "track.nmea",
       kPosition + "$GPGSA,A,3," + Repeated("04,", kMiB) + "*00\r\n", 1},
      // Texts of any length are written whole, in their safe form.
      {"a waypoint name of 1 MB", "track.nmea",
       kPosition + "$GPWPL,4807.038,N,01131.000,E," + kHugeName + "*00\r\n", 1,
       "<![CDATA[" + CdataForm(kHugeName) + "]]>"},
      {"a navigation log of binary garbage", "drive.navi.log", RandomBytes(4 * kMiB, 3), 0},
      {"a navigation log of only \"[\"", "drive.navi.log", "[", 0},
      {"a navigation-log value of 1 MB", "drive.navi.log",
       "[entry_1]\ncontext=1\nposPlain_merc=935000,6190000\nnextManoverString=" + kHugeName + "\n",
       1, HtmlForm(kHugeName)},
      {"a navigation log with a position that is no position", "drive.navi.log",
       "[entry_1]\ncontext=1\nposPlain_merc=12ab,\xff\xfe\n", -1},
  };
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(HostileLog, EndsWithAClearMessageAndAWellFormedDocumentOrTheEarlierOne) {
  for (const HostileLog& log : HostileLogs()) {
    SCOPED_TRACE(log.name);
    ScopedTempFolder folder;
    const std::string logPath = folder.WriteFile(log.fileName, log.bytes);
    const std::string documentPath = logPath + ".kml";
    folder.WriteFile(log.fileName + ".kml", kEarlierDocument);

    const auto result = support::RunProgram(kConverter, {"--defaults", logPath});

    EXPECT_EQ(folder.Names(), (std::vector<std::string>{log.fileName, log.fileName + ".kml"}));
    const std::string document = ReadFileBytes(documentPath);
    if (log.count < 0) {
      EXPECT_EQ(result.exitCode, 1);
      EXPECT_EQ(FirstLine(result.err), logPath + ": " + std::string(kParsingError));
      EXPECT_EQ(document, kEarlierDocument);
      continue;
    }
    if (log.count == 0) {
      const bool naviLog = log.fileName.ends_with(".navi.log");
      EXPECT_EQ(result.exitCode, 1);
      EXPECT_EQ(result.out, "");
      // The reason on the second line is shown for each kind elsewhere.
      EXPECT_EQ(FirstLine(result.err),
                logPath + ": " + std::string(naviLog ? kNoNaviLogData : kNoNmeaData));
      // A run that fails leaves the earlier document as it was.
      EXPECT_EQ(document, kEarlierDocument);
      continue;
    }
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, documentPath + "\t" + std::to_string(log.count) + "\n");
    EXPECT_EQ(result.err, "");
    EXPECT_NE(document, kEarlierDocument);
    EXPECT_EQ(XmlProblem(document), "");
    EXPECT_EQ(document.find_first_of("\r\n"), std::string::npos);
    if (!log.documentHolds.empty()) {
      EXPECT_NE(document.find(log.documentHolds), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace lorvane
