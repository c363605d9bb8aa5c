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
};

// The epochs of `log`: of the GP talker alone, or with `anyTalker` of every
// talker but a maker's own ($P...).
EpochCount CountEpochs(std::string_view log, bool anyTalker);

}  // namespace lorvane::robustness
