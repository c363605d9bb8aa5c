// The writing side of one conversion of an NMEA log: the document and every
// part of it that is filled while the log is read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kml/KmlDocument.h"
#include "kml/KmlSection.h"
#include "kml/WrittenDocument.h"
#include "nmea/PositionOutput.h"
#include "options/ConversionOptions.h"

namespace lorvane::nmea {

// Owns the document and its parts. While the log is read, the reading side
// borrows the waypoints section and the writer of positions borrows
// Positions(); both must be done before Finish.
class NmeaDocumentWriter {
 public:
  // Creates the document at `documentPath` (under a temporary name) and
  // writes the heads of the document and its sections. The positions go
  // straight to their place in the document once they outgrow their memory,
  // guessed from how far through the log of `logSize` bytes they reach; a
  // wrong guess costs a move, never a byte. Throws
  // platform::ConversionError when the document cannot be created.
  NmeaDocumentWriter(const std::string& documentPath, const options::ConversionOptions& options,
                     std::string decimalSeparator, std::uint64_t logSize, std::string logPath);
  NmeaDocumentWriter(const NmeaDocumentWriter&) = delete;
  NmeaDocumentWriter& operator=(const NmeaDocumentWriter&) = delete;

  PositionOutput& Positions() noexcept { return positions_; }
  kml::KmlTarget& Waypoints() noexcept { return waypoints_; }

  // Writes the statistics, assembles the document from its parts (the
  // waypoints only when there are any) and puts it in place. Throws
  // platform::ConversionError when it cannot be written.
  kml::WrittenDocument Finish(std::int32_t waypointCount);

 private:
  std::optional<std::uint64_t> GuessPositionsStart() const;

  const options::ConversionOptions& options_;
  const std::string logPath_;
  const std::uint64_t logSize_;
  // First, so that it is destroyed last: the positions section may write
  // into its file.
  kml::KmlDocument document_;
  std::uint64_t headLength_ = 0;
  kml::KmlSection waypoints_{true};
  PositionOutput positions_;
};

}  // namespace lorvane::nmea
