// Hands each assembled sentence to the handlers of the kinds it belongs to.
#pragma once

#include "nmea/ConversionRun.h"

namespace lorvane::nmea {

// Offers run.SentenceText to the kind tests and runs the matching handlers,
// which cut their fields off it. Never fails on a malformed sentence.
void InterpretSentence(ConversionRun& run);

// At the end of the log: hands the epoch that is still open, if any, to the
// position writer, so that the log's last position is written too.
void FinishOpenEpoch(ConversionRun& run);

}  // namespace lorvane::nmea
