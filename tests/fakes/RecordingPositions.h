// A place for finished positions that only keeps them, for tests of the
// reading side.
#pragma once

#include <vector>

#include "nmea/PositionRecord.h"
#include "nmea/PositionSink.h"

namespace lorvane::fakes {

class RecordingPositions final : public nmea::PositionSink {
 public:
  void Add(const nmea::PositionRecord& record) override { Records.push_back(record); }
  std::vector<nmea::PositionRecord> Records;
};

}  // namespace lorvane::fakes
