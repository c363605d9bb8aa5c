#include "conversion/DesktopHandOver.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/FileSystem.h"

namespace lorvane::conversion {
namespace {

struct HandOverCase {
  std::string document;
  std::string folder;
};

// A bare name lies in the current folder, written as this system writes it.
const std::string kCurrentFolder = std::string(".") + platform::PreferredSeparator();

const HandOverCase kHandOverCases[] = {
    {"/tmp/logs/drive.nmea.kml", "/tmp/logs/"},
    {"/drive.nmea.kml", "/"},
    {"sub/drive.nmea.kml", "sub/"},
    {"drive.nmea.kml", kCurrentFolder},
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
