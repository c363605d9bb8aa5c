// Room in a buffer that fills up to a limit and is then written out.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace lorvane::kml::detail {

// The first room a buffer takes: a page, so that a short document's few
// texts need no steps at all.
inline constexpr std::size_t kFirstRoom = 4096;

// How much a buffer's room grows at each step. Each step is a new block of
// memory and a copy of the bytes so far: few large steps (4 KiB, 32 KiB,
// 256 KiB) cost little more than the whole room taken at once.
inline constexpr std::size_t kGrowthFactor = 8;

// Makes room for `needed` bytes in `buffer`, growing it as it fills, but
// never past `limit` while `needed` fits in it. A short document so takes
// little memory; the room of a buffer that is written out and filled again
// is kept.
inline void MakeRoom(std::string& buffer, std::size_t needed, std::size_t limit) {
  if (needed <= buffer.capacity()) return;
  const std::size_t step = std::max(kFirstRoom, kGrowthFactor * buffer.capacity());
  buffer.reserve(std::max(needed, std::min(limit, step)));
}

}  // namespace lorvane::kml::detail
