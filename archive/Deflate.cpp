#include "archive/Deflate.h"

#include <zlib.h>

#include <algorithm>
#include <deque>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>

namespace lorvane::archive {
namespace {

// Large enough that the threads meet seldom, small enough that a few per
// thread cost little memory.
constexpr std::size_t kBlockSize = 1u << 20;
// The window that deflate looks back into: each block is primed with this
// much of the one before.
constexpr std::size_t kWindow = 32u << 10;
// Fast compression: a document's text repeats so much that the slower
// levels gain little and cost several times the time.
constexpr int kLevel = 1;

struct CompressedBlock {
  std::string Bytes;
  std::uint32_t Crc = 0;
  std::uint64_t Size = 0;
};

// Deflates `block` as a piece of one stream: primed with `dictionary`, and
// ended on a byte boundary that the next block's bytes may follow, or with
// the stream's end when `last`.
CompressedBlock CompressBlock(std::shared_ptr<const std::string> block,
                              std::shared_ptr<const std::string> previous, bool last) {
  z_stream stream{};
  if (deflateInit2(&stream, kLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("zlib cannot start compressing");
  }
  CompressedBlock result;
  try {
    if (previous && !previous->empty()) {
      const std::size_t length = std::min(previous->size(), kWindow);
      deflateSetDictionary(
          &stream, reinterpret_cast<const Bytef*>(previous->data() + previous->size() - length),
          static_cast<uInt>(length));
    }
    result.Bytes.resize(deflateBound(&stream, static_cast<uLong>(block->size())) + 16);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block->data()));
    stream.avail_in = static_cast<uInt>(block->size());
    stream.next_out = reinterpret_cast<Bytef*>(result.Bytes.data());
    stream.avail_out = static_cast<uInt>(result.Bytes.size());
    const int status = deflate(&stream, last ? Z_FINISH : Z_FULL_FLUSH);
    if (status != (last ? Z_STREAM_END : Z_OK) || stream.avail_in != 0) {
      throw std::runtime_error("zlib cannot compress a block");
    }
    result.Bytes.resize(result.Bytes.size() - stream.avail_out);
  } catch (...) {
    deflateEnd(&stream);
    throw;
  }
  deflateEnd(&stream);
  result.Crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(block->data()), static_cast<uInt>(block->size())));
  result.Size = block->size();
  return result;
}

// Fills a block from `read`: short only at the end.
std::shared_ptr<std::string> ReadBlock(const BlockReader& read) {
  auto block = std::make_shared<std::string>(kBlockSize, '\0');
  std::size_t filled = 0;
  while (filled < block->size()) {
    const std::size_t count = read(std::span<char>(block->data() + filled, block->size() - filled));
    if (count == 0) break;
    filled += count;
  }
  block->resize(filled);
  return block;
}

}  // namespace

DeflateResult DeflateInBlocks(const BlockReader& read, const ByteWriter& write, unsigned threads) {
  const std::size_t inFlight = std::max(1u, threads) * 2;
  DeflateResult result;
  std::deque<std::future<CompressedBlock>> pending;
  const auto takeOldest = [&] {
    CompressedBlock done = pending.front().get();
    pending.pop_front();
    write(done.Bytes);
    result.Crc = static_cast<std::uint32_t>(
        crc32_combine(result.Crc, done.Crc, static_cast<z_off_t>(done.Size)));
    result.Size += done.Size;
    result.CompressedSize += done.Bytes.size();
  };
  std::shared_ptr<const std::string> previous;
  std::shared_ptr<const std::string> current = ReadBlock(read);
  // A block is known to be the last once the one after it comes back empty.
  for (;;) {
    std::shared_ptr<const std::string> next =
        current->size() < kBlockSize ? std::make_shared<const std::string>() : ReadBlock(read);
    const bool last = next->empty();
    if (pending.size() >= inFlight) takeOldest();
    pending.push_back(std::async(std::launch::async, CompressBlock, current, previous, last));
    if (last) break;
    previous = current;
    current = next;
  }
  while (!pending.empty()) takeOldest();
  return result;
}

}  // namespace lorvane::archive
