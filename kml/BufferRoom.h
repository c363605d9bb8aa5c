// Room in a buffer that fills up to a limit and is then written out.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace lorvane::kml::detail {

// Makes room for `needed` bytes in `buffer`, growing it as it fills: twice
// its room at each step, so that its bytes are copied about once in all,
// but never past `limit` while `needed` fits in it. A short document so
// takes little memory; the room of a buffer that is written out and filled
// again is kept.
inline void MakeRoom(std::string& buffer, std::size_t needed, std::size_t limit) {
  if (needed <= buffer.capacity()) return;
  buffer.reserve(std::max(needed, std::min(limit, 2 * buffer.capacity())));
}

}  // namespace lorvane::kml::detail
