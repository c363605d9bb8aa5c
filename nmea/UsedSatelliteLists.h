// The satellites used in a fix, as the GSA sentences list them: one
// sentence's list, and how the lists of one epoch make its set.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "nmea/PositionRecord.h"

namespace lorvane::nmea {

// A GSA sentence has twelve slots for satellite numbers.
inline constexpr std::size_t kSlotsPerGsa = 12;

// The satellites that one GSA sentence lists, in slot order; a slot whose
// number is unreadable holds 0.
struct UsedList {
  std::array<std::int32_t, kSlotsPerGsa> Numbers{};
  std::size_t Count = 0;
};

// Counts the listed satellites as used, and puts the numbers from 0 to
// `largest` into the record's set (any other is counted but not kept).
void AddUsedNumbers(PositionRecord& record, const UsedList& list, std::int32_t largest) noexcept;

// With every system read, each GSA sentence lists the satellites of one
// system (`named`: the one its system id or talker names, Several for $GN):
// the first list of an epoch, or the first of a new fix within it, begins
// the record's set, and the others add to it.
void AddUsedList(PositionRecord& record, SatelliteSystem named, const UsedList& list) noexcept;

}  // namespace lorvane::nmea
