#include "nmea/ConversionRun.h"

namespace lorvane::nmea {

void HandOverPosition(ConversionRun& run) {
  run.Record.LogBytesRead = run.LogBytesRead;
  run.Positions.Add(run.Record);
  ++run.PositionCount;
}

}  // namespace lorvane::nmea
