// The writing of positions without the pipeline's thread: each finished
// position is written at once into an output of its own, so that a test or a
// benchmark can look at one position at a time.
#pragma once

#include <string>
#include <utility>

#include "nmea/PositionOutput.h"
#include "nmea/PositionPlacemark.h"
#include "nmea/PositionSink.h"

namespace lorvane::fakes {

class ImmediatePositions final : public nmea::PositionSink {
 public:
  explicit ImmediatePositions(const options::ConversionOptions& options,
                              std::string decimalSeparator = ".")
      : Output(options, std::move(decimalSeparator)) {}

  void Add(const nmea::PositionRecord& record) override {
    Last = record;
    nmea::WritePositionPlacemark(Output, Last);
  }

  nmea::PositionOutput Output;
  // The position written last, with its coordinates in degrees.
  nmea::PositionRecord Last;
};

}  // namespace lorvane::fakes
