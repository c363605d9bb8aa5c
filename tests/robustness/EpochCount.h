// Counting the positions of a log without the converter: a reading of the
// byte and sentence rules of its own, for checking what a conversion counted.
#pragma once

#include <string_view>

namespace lorvane::robustness {

struct EpochCount {
  // Runs of whole RMC and GGA sentences of one second.
  int epochs = 0;
  // Of those, the ones whose last such sentence has no coordinates (empty
  // or zero latitude and longitude).
  int withoutCoordinates = 0;
  // Of those, the ones whose last such sentence has no fix: an empty or zero
  // latitude or longitude.
  int withoutFix = 0;
};

// The epochs of `log`: of the GP talker alone, or with `anyTalker` of every
// talker but a maker's own ($P...).
EpochCount CountEpochs(std::string_view log, bool anyTalker);

// Whether `log` holds an RMC or GGA sentence, whole or not: of the GP talker
// alone, or with `anyTalker` of every talker but a maker's own.
bool HoldsPositionSentences(std::string_view log, bool anyTalker);

// The fix times of a log, to the millisecond, for receivers faster than
// 1 Hz.
struct FixTimeCount {
  // Runs of whole RMC and GGA sentences of one fix time; a time field that
  // is no time of day makes a run of its own.
  int epochs = 0;
  // Of those, the runs whose time is a time of day.
  int epochsWithTime = 0;
  // The different times of day of the log's RMC and GGA sentences.
  int distinctFixTimes = 0;
};

FixTimeCount CountFixTimes(std::string_view log, bool anyTalker);

}  // namespace lorvane::robustness
