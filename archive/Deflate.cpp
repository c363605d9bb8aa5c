#include "archive/Deflate.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace lorvane::archive {
namespace {

// Large enough that the threads meet seldom, small enough that a few per
// thread cost little memory.
constexpr std::size_t kBlockSize = 1u << 20;
// The window that deflate looks back into: each block is primed with this
// much of the one before.
constexpr std::size_t kWindow = 32u << 10;
// Fast compression: a document's text repeats so much that the slower
// levels gain little and cost several times the time. Level 2 takes no
// longer than level 1 on the documents' text (it finds longer repeats, and
// so has fewer to write) and makes it 6 % smaller.
constexpr int kLevel = 2;

}  // namespace

// A block and everything its compression needs, kept from block to block:
// a long document passes through a few of them.
struct BlockDeflater::Block {
  Block() = default;
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  ~Block() {
    if (StreamReady) deflateEnd(&Stream);
  }

  std::string Input;
  std::string Dictionary;
  std::string Output;  // its room is kept; OutputSize bytes of it hold the block
  std::size_t OutputSize = 0;
  std::uint32_t Crc = 0;
  z_stream Stream{};
  bool StreamReady = false;
};

std::uint32_t CombinedCrc(std::uint32_t first, std::uint32_t second, std::uint64_t secondSize) {
  return static_cast<std::uint32_t>(crc32_combine(first, second, static_cast<z_off_t>(secondSize)));
}

BlockDeflater::BlockDeflater(ByteWriter write, unsigned threads)
    : write_(std::move(write)), mostInFlight_(std::max(1u, threads) * 2u) {}

BlockDeflater::~BlockDeflater() {
  for (auto& [block, done] : inFlight_) {
    if (done.valid()) done.wait();
  }
}

void BlockDeflater::Append(std::string_view bytes) {
  while (!bytes.empty()) {
    if (!filling_) {
      if (spare_.empty()) {
        filling_ = std::make_unique<Block>();
        filling_->Input.reserve(kBlockSize);
      } else {
        filling_ = std::move(spare_.back());
        spare_.pop_back();
        filling_->Input.clear();
      }
    }
    const std::size_t room = kBlockSize - filling_->Input.size();
    const std::size_t count = std::min(room, bytes.size());
    filling_->Input.append(bytes.substr(0, count));
    bytes.remove_prefix(count);
    if (filling_->Input.size() == kBlockSize) Submit(false);
  }
}

DeflateResult BlockDeflater::Finish(bool endsStream) {
  if (endsStream || (filling_ && !filling_->Input.empty())) {
    if (!filling_) filling_ = std::make_unique<Block>();
    Submit(endsStream);
  }
  while (!inFlight_.empty()) TakeOldest();
  return result_;
}

void BlockDeflater::Submit(bool last) {
  std::unique_ptr<Block> block = std::move(filling_);
  block->Dictionary = dictionary_;
  const std::size_t kept = std::min(block->Input.size(), kWindow);
  dictionary_.assign(block->Input, block->Input.size() - kept, kept);
  if (inFlight_.size() >= mostInFlight_) TakeOldest();
  Block* work = block.get();
  std::future<void> done = std::async(std::launch::async, [work, last] { Compress(*work, last); });
  inFlight_.emplace_back(std::move(block), std::move(done));
}

void BlockDeflater::TakeOldest() {
  auto [block, done] = std::move(inFlight_.front());
  inFlight_.pop_front();
  done.get();
  write_(std::string_view(block->Output.data(), block->OutputSize));
  result_.Crc = CombinedCrc(result_.Crc, block->Crc, block->Input.size());
  result_.Size += block->Input.size();
  result_.CompressedSize += block->OutputSize;
  spare_.push_back(std::move(block));
}

void BlockDeflater::Compress(Block& block, bool last) {
  z_stream& stream = block.Stream;
  if (!block.StreamReady) {
    if (deflateInit2(&stream, kLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
      throw std::runtime_error("zlib cannot start compressing");
    }
    block.StreamReady = true;
  } else if (deflateReset(&stream) != Z_OK) {
    throw std::runtime_error("zlib cannot start compressing");
  }
  if (!block.Dictionary.empty()) {
    deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(block.Dictionary.data()),
                         static_cast<uInt>(block.Dictionary.size()));
  }
  const std::size_t bound = deflateBound(&stream, static_cast<uLong>(block.Input.size())) + 16;
  // Grown once; the bytes beyond what deflate writes are never read.
  if (block.Output.size() < bound) block.Output.resize(bound);
  stream.next_in = reinterpret_cast<Bytef*>(block.Input.data());
  stream.avail_in = static_cast<uInt>(block.Input.size());
  stream.next_out = reinterpret_cast<Bytef*>(block.Output.data());
  stream.avail_out = static_cast<uInt>(block.Output.size());
  const int status = deflate(&stream, last ? Z_FINISH : Z_FULL_FLUSH);
  if (status != (last ? Z_STREAM_END : Z_OK) || stream.avail_in != 0) {
    throw std::runtime_error("zlib cannot compress a block");
  }
  block.OutputSize = block.Output.size() - stream.avail_out;
  block.Crc =
      static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(block.Input.data()),
                                       static_cast<uInt>(block.Input.size())));
}

}  // namespace lorvane::archive
