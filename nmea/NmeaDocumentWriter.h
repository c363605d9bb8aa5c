// The writing side of one conversion of an NMEA log: the document and every
// part of it that is filled while the log is read.
//
// How the document is written
// ---------------------------
// The document is one file, `.NAME.kml.part-XXXX` beside its target, renamed
// over the target only when it is complete (KmlDocument, ReplacingOutputFile).
// Its parts, in the order they stand in it:
//
//   offset 0        head       frame, top folder      written by Finish
//   H (guessed)     statistics + "<Folder><name>Positions</name>"
//   G = H + stats   positions  one placemark per position   (PositionsSection)
//                   plain track, profile track, waypoints   (scratch files)
//                   network link, closing tags             written by Finish
//
// The statistics are known only at the end, yet the positions are nearly all
// of the document, and copying them once more at the end would cost as much
// as writing them. So the positions go straight to their final place:
//
// - A log whose positions never outgrow their section's memory (256 KiB) is
//   assembled at the end by plain appends: head, statistics, positions from
//   memory, the rest. No guess is made.
// - When the positions first outgrow that memory, the section asks
//   GuessPositionsStart for G: the head's length plus the length of the
//   statistics written with the count extrapolated over the log's size and
//   the averages as they stand. KmlDocument::PlaceRegion hands the section a
//   store that writes into the document's file from G on; the head stays in
//   the document's memory until then, and nothing else writes the file.
//   (Without a guess, the positions spill to a scratch file like the
//   tracks, and are copied in at the end.)
// - Threads: the thread of the position pipeline alone fills the positions
//   section and asks the guess; the section's spill thread alone writes the
//   region (one buffer at a time, in order). The reading thread writes the
//   waypoints section; the tracks go to scratch files of their own. Finish
//   runs on the reading thread once the pipeline has drained, when no other
//   thread writes anything.
// - With TimeStamps the head ends in the view over the whole drive, which
//   grows with the drive after the guess: the guess keeps a little room for
//   it, and Finish fills what is left of that room with blanks
//   (KmlDocument::PadUpToRegion), so that a drive that grew by a digit or
//   two costs no move.
// - Finish writes the real statistics after the head (in memory), then
//   KmlDocument::AdoptRegion writes the head at offset 0. When the head's real
//   length equals G, the positions are already where they belong (the usual
//   case: only the digits of the count and averages matter). Otherwise the
//   region is moved once inside the file to the head's real end (from its
//   front when it moves forward, from its back when it moves backward) and
//   the file is cut to its new end. Either way the invariant holds: bytes
//   [0, head) are the head, [head, head + positions) the positions, and
//   everything after is appended in order.
// - A failure anywhere throws; the document's file is removed when it is
//   destroyed uncommitted, and an earlier document of the name stays.
//
// A self-contained document (a KMZ) is written in the same order into the
// archive's doc.kml, but nothing is placed or guessed: the head and the
// statistics are held in memory until Finish, and everything from the
// positions on is compressed as it comes (kml::KmzArchive::Body), the
// positions by the section's own thread once they outgrow its memory.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kml/KmlDocument.h"
#include "kml/KmlSection.h"
#include "kml/KmzArchive.h"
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
  // writes the heads of the document and its sections. With
  // SelfContainedDocument `documentPath` names the archive (LOG.kmz) that
  // holds the document. The positions go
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
  // Where the document's first bytes go, and where the rest goes: the same
  // KML document, or the archive's head and body.
  kml::KmlTarget& Head() noexcept;
  kml::KmlTarget& Body() noexcept;

  // First, so that they are destroyed last: the positions section may write
  // into them. The KML document, or with SelfContainedDocument the archive
  // that takes the document and its icons.
  std::unique_ptr<kml::KmlDocument> document_;
  std::unique_ptr<kml::KmzArchive> archive_;
  std::uint64_t headLength_ = 0;
  kml::KmlSection waypoints_{true};
  PositionOutput positions_;
};

}  // namespace lorvane::nmea
