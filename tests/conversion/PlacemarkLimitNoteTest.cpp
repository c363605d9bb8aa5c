// The note for documents that Google Earth on the web cannot import whole:
// more than 10,000 placemarks, counted as the document holds them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "conversion/LogConversion.h"
#include "conversion/ViewerLimits.h"
#include "support/DocumentChecks.h"
#include "support/TempFolder.h"

namespace lorvane::conversion {
namespace {

struct NoteCase {
  std::int64_t placemarks;
  std::optional<std::string> note;
};

TEST(PlacemarkLimitNote, SpeaksOnlyBeyondTheLimit) {
  const NoteCase cases[] = {
      {0, std::nullopt},
      {10'000, std::nullopt},
      {10'001,
       "This document has 10,001 placemarks; Google Earth on the web imports at most 10,000."},
      {1'234'567,
       "This document has 1,234,567 placemarks; Google Earth on the web imports at most 10,000."},
  };
  for (const NoteCase& c : cases) {
    SCOPED_TRACE(c.placemarks);
    EXPECT_EQ(PlacemarkLimitNote(c.placemarks), c.note);
  }
}

// A drive of `seconds` positions, one RMC sentence each.
std::string Drive(int seconds) {
  std::string log;
  char line[96];
  for (int second = 0; second < seconds; ++second) {
    std::snprintf(line, sizeof line,
                  "$GPRMC,%02d%02d%02d.00,A,4807.%04d,N,01131.0000,E,10.0,84.4,141226,,,A*54\r\n",
                  second / 3600, second / 60 % 60, second % 60, second % 10000);
    log += line;
  }
  return log;
}

// The positions and the two tracks are the document's placemarks: one
// position fewer than the limit allows is no note.
TEST(ConvertLog, NotesADocumentOfMorePlacemarksThanTheWebViewerImports) {
  struct Case {
    int positions;
    std::vector<std::string> notes;
  };
  const Case cases[] = {
      {9'998, {}},
      {9'999,
       {"This document has 10,001 placemarks; Google Earth on the web imports at most 10,000."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.positions);
    support::ScopedTempFolder folder;
    const std::string logPath = folder.WriteFile("drive.nmea", Drive(c.positions));
    const ConversionOutcome outcome = ConvertLog(logPath, {});
    ASSERT_EQ(outcome.Status, ConversionStatus::Converted);
    EXPECT_EQ(outcome.Count, c.positions);
    EXPECT_EQ(outcome.Notes, c.notes);
    const std::string document = support::ReadFileBytes(outcome.DocumentPath);
    EXPECT_EQ(support::Between(document, "<Placemark>", "</Placemark>").size(),
              static_cast<std::size_t>(c.positions) + 2);
  }
}

}  // namespace
}  // namespace lorvane::conversion
