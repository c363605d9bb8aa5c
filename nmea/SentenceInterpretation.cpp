#include "nmea/SentenceInterpretation.h"

namespace lorvane::nmea {

void InterpretSentence(ConversionRun& run) { (void)run; }

void FinishOpenEpoch(ConversionRun& run) { (void)run; }

}  // namespace lorvane::nmea
