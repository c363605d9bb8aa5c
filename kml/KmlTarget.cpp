#include "kml/KmlTarget.h"

#include <array>
#include <cstdint>

#include "platform/OutputFile.h"

namespace lorvane::kml {

void KmlTarget::AppendFile(const platform::ScratchFile& file) {
  std::array<char, 64u << 10> block;
  std::uint64_t offset = 0;
  while (offset < file.Size()) {
    const std::size_t count = file.ReadAt(offset, block);
    if (count == 0) break;
    Append(std::string_view(block.data(), count));
    offset += count;
  }
}

}  // namespace lorvane::kml
