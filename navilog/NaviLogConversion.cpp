#include "navilog/NaviLogConversion.h"

#include "kml/KmlDocument.h"
#include "kml/KmlFrame.h"
#include "kml/KmlLine.h"
#include "kml/KmlTarget.h"
#include "lognumbers/NumberReading.h"
#include "navilog/NaviLogCourse.h"
#include "navilog/NaviLogEntry.h"
#include "navilog/NaviLogPlacemarks.h"
#include "platform/IniFile.h"

namespace lorvane::navilog {
namespace {

using kml::WriteKmlLine;

// The document has no Document element: the name and the one folder stand
// directly in the kml element.
void WriteHead(kml::KmlTarget& document) {
  WriteKmlLine(document, kml::kXmlDeclaration);
  WriteKmlLine(document, kml::kKmlStartTag);
  WriteKmlLine(document, "<name>NaviLog</name>");
  WriteKmlLine(document, "<Folder>");
}

// A context that is not a whole number counts as 0, so only an entry marked
// with 1 is drawn.
bool IsDrawn(std::string_view context) noexcept {
  return lognumbers::ParseInteger(context).value_or(0) == 1;
}

}  // namespace

kml::WrittenDocument ConvertNaviLog(const std::string& logPath,
                                    const placement::PlacementSystem& placement) {
  const platform::IniFile log = platform::IniFile::Load(logPath);
  kml::KmlDocument document(placement::GetWritableFileName(logPath + ".kml", placement));
  WriteHead(document);

  CourseLine course;
  std::int64_t placemarks = 0;
  std::int32_t entry = 1;
  for (;; ++entry) {
    const std::string context = log.ReadString(EntrySectionName(entry), "context", kMissingValue);
    if (context == kMissingValue) break;
    if (IsDrawn(context)) {
      WriteEntryFolder(document, log, entry, course);
      placemarks += kPlacemarksPerEntry;
    }
  }
  const std::int32_t entriesRead = entry - 1;

  // A log without entries fails: it leaves no document, and an earlier one
  // stays as it was.
  if (entriesRead == 0) return {};
  // Once, after the last entry, through every drawn point: a course per
  // entry would make the document grow with the square of the log.
  WriteCoursePlacemark(document, course);
  ++placemarks;
  WriteKmlLine(document, "</Folder>");
  WriteKmlLine(document, kml::kKmlEndTag);
  return {entriesRead, document.Commit(), placemarks};
}

}  // namespace lorvane::navilog
