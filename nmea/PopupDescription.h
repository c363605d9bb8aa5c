// The pop-up table that a position placemark shows when it is clicked.
#pragma once

#include <string>

#include "nmea/PositionOutput.h"
#include "nmea/PositionRecord.h"

namespace lorvane::nmea {

// The numbers of one position that the pop-up shows, as the placemark writer
// read them from the record's texts.
struct PopupValues {
  double SpeedKmh = 0;
  double AltitudeValue = 0;
  double SeparationValue = 0;
};

// Appends the whole <description> element of `record`: a CDATA section
// holding one table row with the lines that the IconInfo_ options choose and
// the satellite-view cell (empty without satellites or with that option off).
// Texts from the log land HTML-escaped, or percent-encoded inside the two
// satellite-view addresses; a "]]>" that could still arise is split across
// two CDATA sections. With TimeStamps the satellite-view address gives the
// position's date too (date=YYYY-MM-DD), where it has one. With
// SelfContainedDocument the cell draws the sky plot as inline SVG instead of
// the site's picture and lists the satellites below it. The options and the
// decimal separator are those of `output`, whose buffers it uses. Never
// fails on bad values; only running out of memory throws.
void AppendPopupDescription(std::string& out, PositionOutput& output, const PositionRecord& record,
                            const PopupValues& values);

// Appends the satellites of the record's table, in order, as five
// comma-terminated numbers each: 1 or 0 for used in the fix, PRN, elevation,
// azimuth, SNR ("1,5,45,120,38,0,12,10,300,0,"). Empty when the table holds
// no entries; a count beyond the table's size stops at its end.
void AppendSatelliteList(std::string& out, const PositionRecord& record);

}  // namespace lorvane::nmea
