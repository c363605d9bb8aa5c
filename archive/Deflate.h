// Compressing a document for a ZIP archive on every processor at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace lorvane::archive {

struct DeflateResult {
  std::uint32_t Crc = 0;  // of the bytes read
  std::uint64_t Size = 0;
  std::uint64_t CompressedSize = 0;
};

// Reads up to the buffer's size into it; 0 at the end. Throws what it
// meets.
using BlockReader = std::function<std::size_t(std::span<char>)>;
// Takes the next compressed bytes. Throws what it meets.
using ByteWriter = std::function<void(std::string_view)>;

// Deflates everything that `read` gives into one raw deflate stream (as a
// ZIP entry holds it) and hands it to `write` in order. The bytes are cut
// into blocks that `threads` threads compress at the same time, each block
// primed with the end of the one before it, so the stream is nearly as
// small as one made in a single pass. Memory stays at a few blocks per
// thread. Throws std::runtime_error when zlib fails, and what `read` or
// `write` throw.
DeflateResult DeflateInBlocks(const BlockReader& read, const ByteWriter& write, unsigned threads);

}  // namespace lorvane::archive
