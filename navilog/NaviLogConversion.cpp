#include "navilog/NaviLogConversion.h"

#include "navilog/NaviLogCourse.h"
#include "navilog/NaviLogEntry.h"
#include "navilog/NaviLogPlacemarks.h"
#include "nmea/FieldParsing.h"
#include "nmea/KmlSink.h"
#include "platform/IniFile.h"

namespace lorvane::navilog {
namespace {

using nmea::WriteKmlLine;

// The document has no Document element: the name and the one folder stand
// directly in the kml element.
void WriteHead(nmea::KmlTarget& document) {
  WriteKmlLine(document, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  WriteKmlLine(document, "<kml xmlns=\"http://earth.google.com/kml/2.1\">");
  WriteKmlLine(document, "<name>NaviLog</name>");
  WriteKmlLine(document, "<Folder>");
}

// A context that is not a whole number counts as 0, so only an entry marked
// with 1 is drawn.
bool IsDrawn(std::string_view context) noexcept {
  return nmea::ParseInteger(context).value_or(0) == 1;
}

}  // namespace

std::int32_t ConvertNaviLog(const std::string& logPath, const util::PlacementSystem& placement) {
  const platform::IniFile log = platform::IniFile::Load(logPath);
  nmea::KmlDocument document(util::GetWritableFileName(logPath + ".kml", placement));
  WriteHead(document);

  CourseLine course;
  std::int32_t entry = 1;
  for (;; ++entry) {
    const std::string context = log.ReadString(EntrySectionName(entry), "context", kMissingValue);
    if (context == kMissingValue) break;
    if (IsDrawn(context)) WriteEntryFolder(document, log, entry, course);
  }
  const std::int32_t entriesRead = entry - 1;

  // Once, after the last entry: a course placemark per entry made the
  // document grow with the square of the log.
  if (entriesRead > 0) WriteCoursePlacemark(document, course);
  WriteKmlLine(document, "</Folder>");
  WriteKmlLine(document, "</kml>");
  document.Commit();
  return entriesRead;
}

}  // namespace lorvane::navilog
