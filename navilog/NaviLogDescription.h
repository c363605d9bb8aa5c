// The pop-up text of a navigation-log entry.
#pragma once

#include <cstdint>

#include "kml/KmlTarget.h"
#include "platform/IniFile.h"

namespace lorvane::navilog {

// Writes one text per shown key of entry `entry` of `log`, in the log's key
// order: "time=" + value + "<BR>", and so on through `missRouting`. A missing
// key shows "XXX". The texts land inside a CDATA section in HTML, so each
// value is written with HTML entities for & < > " and ' (which also keeps
// "]]>" out), without the characters XML forbids, and as UTF-8: a value that
// is not valid UTF-8 is read as Windows-1252.
void WriteEntryDescription(kml::KmlTarget& target, const platform::IniFile& log,
                           std::int32_t entry);

}  // namespace lorvane::navilog
