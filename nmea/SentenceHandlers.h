// The handlers of the sentences that make up a position: $GPRMC, $GPGGA,
// $GPGSV and $GPGSA. Each cuts its fields off run.SentenceText (the rest),
// keeps most values as the texts the receiver wrote, and never fails on a
// malformed sentence.
#pragma once

#include <string_view>

#include "nmea/ConversionRun.h"

namespace lorvane::nmea {

// The time text of `rest` (the sentence from its time field on) as hh:mm:ss,
// fractions dropped. Opens the run's first epoch; a time that differs from
// the open epoch's finishes that epoch: it is written (HandOverPosition), the
// record is reset, and the new time opens the next one.
void AdvanceEpoch(ConversionRun& run, std::string_view rest);

void HandleRmc(ConversionRun& run);
void HandleGga(ConversionRun& run);
void HandleGsv(ConversionRun& run);
void HandleGsa(ConversionRun& run);

}  // namespace lorvane::nmea
