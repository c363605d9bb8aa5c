// Where the reading side of a conversion hands each finished position.
#pragma once

#include "nmea/PositionRecord.h"

namespace lorvane::nmea {

class PositionSink {
 public:
  virtual ~PositionSink() = default;

  // Takes a copy of a finished position to be written. Throws the failure of
  // an earlier write that ends the conversion (a full disk, no memory).
  virtual void Add(const PositionRecord& record) = 0;
};

}  // namespace lorvane::nmea
