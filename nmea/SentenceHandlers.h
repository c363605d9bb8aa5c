// The handlers of the sentences that make up a position: $GPRMC, $GPGGA,
// $GPGSV and $GPGSA. Each cuts its fields off run.SentenceText (the rest),
// keeps most values as the texts the receiver wrote, and never fails on a
// malformed sentence.
#pragma once

#include "nmea/ConversionRun.h"

namespace lorvane::nmea {

// The time text of the rest (positioned at the time field, which it leaves
// there) as hh:mm:ss, fractions dropped. Opens the run's first epoch; a time
// that differs from the open epoch's finishes that epoch: it is written,
// the record is reset, and the new time opens the next one.
void AdvanceEpoch(ConversionRun& run);

void HandleRmc(ConversionRun& run);
void HandleGga(ConversionRun& run);
void HandleGsv(ConversionRun& run);
void HandleGsa(ConversionRun& run);

}  // namespace lorvane::nmea
