// The entries of a ZIP archive as a reader of it sees them, for tests of the
// archives that the converters write.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lorvane::support {

struct ZipMember {
  std::string Name;
  std::string Data;  // inflated, or as stored
};

// The entries of `archive` in the order of its central directory, each
// checked against its CRC; empty, with `problem` saying why, when the
// archive cannot be read that way. Archives of the classic form only.
std::vector<ZipMember> ReadZipMembers(std::string_view archive, std::string& problem);

}  // namespace lorvane::support
