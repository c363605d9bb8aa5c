#include "support/ZipContents.h"

#include <zlib.h>

#include <cstdint>

namespace lorvane::support {
namespace {

std::uint32_t Read16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t Read32(std::string_view bytes, std::size_t at) {
  return Read16(bytes, at) | Read16(bytes, at + 2) << 16;
}

bool Inflate(std::string_view raw, std::size_t size, std::string& out) {
  out.assign(size, '\0');
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  stream.avail_in = static_cast<uInt>(raw.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&stream, Z_FINISH);
  const bool whole = status == Z_STREAM_END && stream.total_out == size;
  inflateEnd(&stream);
  return whole;
}

}  // namespace

std::vector<ZipMember> ReadZipMembers(std::string_view archive, std::string& problem) {
  constexpr std::uint32_t kEndSignature = 0x06054b50;
  constexpr std::uint32_t kCentralSignature = 0x02014b50;
  constexpr std::uint32_t kLocalSignature = 0x04034b50;
  std::size_t end = archive.size() < 22 ? std::string_view::npos : archive.size() - 22;
  while (end != std::string_view::npos && Read32(archive, end) != kEndSignature) {
    end = end == 0 ? std::string_view::npos : end - 1;
  }
  if (end == std::string_view::npos) {
    problem = "no end record";
    return {};
  }
  const std::uint32_t count = Read16(archive, end + 10);
  std::size_t at = Read32(archive, end + 16);
  std::vector<ZipMember> members;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (at + 46 > archive.size() || Read32(archive, at) != kCentralSignature) {
      problem = "a central header is missing";
      return {};
    }
    const std::uint32_t method = Read16(archive, at + 10);
    const std::uint32_t crc = Read32(archive, at + 16);
    const std::size_t compressed = Read32(archive, at + 20);
    const std::size_t size = Read32(archive, at + 24);
    const std::size_t nameLength = Read16(archive, at + 28);
    const std::size_t extraLength = Read16(archive, at + 30);
    const std::size_t commentLength = Read16(archive, at + 32);
    const std::size_t local = Read32(archive, at + 42);
    ZipMember member;
    member.Name = std::string(archive.substr(at + 46, nameLength));
    at += 46 + nameLength + extraLength + commentLength;
    if (local + 30 > archive.size() || Read32(archive, local) != kLocalSignature) {
      problem = member.Name + ": no local header";
      return {};
    }
    const std::size_t dataAt =
        local + 30 + Read16(archive, local + 26) + Read16(archive, local + 28);
    if (dataAt + compressed > archive.size()) {
      problem = member.Name + ": cut short";
      return {};
    }
    const std::string_view data = archive.substr(dataAt, compressed);
    if (method == 0) {
      member.Data = std::string(data);
    } else if (method != 8 || !Inflate(data, size, member.Data)) {
      problem = member.Name + ": cannot be inflated";
      return {};
    }
    const auto actual = crc32(0, reinterpret_cast<const Bytef*>(member.Data.data()),
                              static_cast<uInt>(member.Data.size()));
    if (member.Data.size() != size || actual != crc) {
      problem = member.Name + ": wrong size or CRC";
      return {};
    }
    members.push_back(std::move(member));
  }
  return members;
}

}  // namespace lorvane::support
