// Compressing a document for a ZIP archive on every processor at once, as
// the document is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lorvane::archive {

struct DeflateResult {
  std::uint32_t Crc = 0;  // of the bytes appended
  std::uint64_t Size = 0;
  std::uint64_t CompressedSize = 0;
};

// Takes the next compressed bytes. Throws what it meets.
using ByteWriter = std::function<void(std::string_view)>;

// The CRC of bytes `first` followed by bytes `second`, from theirs.
std::uint32_t CombinedCrc(std::uint32_t first, std::uint32_t second, std::uint64_t secondSize);

// Deflates the bytes appended to it into a raw deflate stream (as a ZIP
// entry holds it) and hands the compressed bytes to `write` in order, on the
// thread that appends. The bytes are cut into blocks of 1 MiB that up to
// `threads` threads compress while the appends go on, each block primed
// with the end of the one before it, so the stream is nearly as small as one
// made in a single pass and the same however many threads make it. Memory
// stays at a few blocks per thread. Each block ends on a byte boundary, so
// that one deflater's stream may go on with another's: only the one that
// Finish(true) ends closes the stream. One thread at a time.
class BlockDeflater {
 public:
  BlockDeflater(ByteWriter write, unsigned threads);
  // Waits for the blocks in flight; their bytes are dropped.
  ~BlockDeflater();
  BlockDeflater(const BlockDeflater&) = delete;
  BlockDeflater& operator=(const BlockDeflater&) = delete;

  // Throws std::runtime_error when zlib fails, and what `write` throws.
  void Append(std::string_view bytes);

  // Compresses what is left and hands every byte to `write`; with
  // `endsStream` the last block ends the stream (an empty one when nothing
  // is left), else the stream stays open for bytes that follow. Throws like
  // Append. No Append after it.
  DeflateResult Finish(bool endsStream);

 private:
  struct Block;

  // Deflates `block`'s input as a piece of one stream: primed with its
  // dictionary, and ended on a byte boundary that the next block's bytes
  // may follow, or with the stream's end when `last`.
  static void Compress(Block& block, bool last);
  void Submit(bool last);
  void TakeOldest();

  ByteWriter write_;
  std::size_t mostInFlight_;
  std::unique_ptr<Block> filling_;
  std::string dictionary_;  // the end of the block submitted last
  std::deque<std::pair<std::unique_ptr<Block>, std::future<void>>> inFlight_;
  std::vector<std::unique_ptr<Block>> spare_;  // done, their room kept
  DeflateResult result_;
};

}  // namespace lorvane::archive
