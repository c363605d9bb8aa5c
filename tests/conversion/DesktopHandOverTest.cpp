#include "conversion/DesktopHandOver.h"

#include <gtest/gtest.h>

#include <string_view>

namespace lorvane::conversion {
namespace {

struct HandOverCase {
  std::string_view document;
  std::string_view folder;
};

constexpr HandOverCase kHandOverCases[] = {
    {"/tmp/logs/drive.nmea.kml", "/tmp/logs/"},
    {"/drive.nmea.kml", "/"},
    {"sub/drive.nmea.kml", "sub/"},
    {"drive.nmea.kml", "./"},
};

TEST(OpenTarget, IsTheDocumentOrTheFolderUpToItsLastSeparator) {
  options::ConversionOptions openDocument;
  options::ConversionOptions showFolder;
  showFolder.StartGoogleEarthAfterConversion = false;
  for (const auto& c : kHandOverCases) {
    SCOPED_TRACE(c.document);
    EXPECT_EQ(DocumentFolder(c.document), c.folder);
    EXPECT_EQ(OpenTarget(c.document, openDocument), c.document);
    EXPECT_EQ(OpenTarget(c.document, showFolder), c.folder);
  }
}

}  // namespace
}  // namespace lorvane::conversion
