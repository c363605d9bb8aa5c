// The handlers of the five sentence kinds: $GPRMC, $GPGGA, $GPGSV and
// $GPGSA, which make up a position, and $GPWPL, a stored waypoint; and of
// GLL and VTG, for logs that hold no RMC and no GGA. Each cuts
// its fields off run.SentenceText (the rest), keeps most values as the texts
// the receiver wrote, and never fails on a malformed sentence.
#pragma once

#include <string_view>

#include "nmea/ConversionRun.h"

namespace lorvane::nmea {

// The time text of `rest` (the sentence from its time field on) as hh:mm:ss,
// fractions dropped unless SubSecondPositions keeps them (see
// WriteEpochTime). Opens the run's first epoch; a time that differs from the
// open epoch's (SameEpochTime) finishes that epoch: it is written
// (HandOverPosition), the record is reset, and the new time opens the next
// one.
void AdvanceEpoch(ConversionRun& run, std::string_view rest);

// With TimeStamps, HandleRmc also reads the date into the record.
void HandleRmc(ConversionRun& run);
void HandleGga(ConversionRun& run);
void HandleGsv(ConversionRun& run);
void HandleGsa(ConversionRun& run);

// For a log without RMC and GGA (PositionSentences::Gll), of any talker:
// a GLL sentence makes the positions as an RMC sentence would, without speed
// and date; its status V (no fix) leaves the epoch without coordinates. A
// VTG sentence gives the open epoch its speed. Both change nothing unless
// they have their fields.
void HandleGll(ConversionRun& run);
void HandleVtg(ConversionRun& run);

// Counts the sentence, then writes one waypoint placemark into
// run.WaypointsSection. Missing fields give an empty name at 0,0.
void HandleWpl(ConversionRun& run);

}  // namespace lorvane::nmea
