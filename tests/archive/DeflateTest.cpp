// The compression of a document for its archive: one raw deflate stream,
// made in blocks on several threads as the text comes, that zlib inflates
// back whole.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

#include "archive/Deflate.h"

namespace lorvane::archive {
namespace {

// Text that looks like a document: lines that repeat with changing numbers.
std::string DocumentLikeText(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml>";
  while (text.size() < size) {
    text += "<Placemark><name>" + std::to_string(random() % 100000) +
            "</name><Point><coordinates>11." + std::to_string(random()) + ",48." +
            std::to_string(random()) + ",0</coordinates></Point></Placemark>";
  }
  text.resize(size);
  return text;
}

// Deflates `text`, appended in pieces of `piece` bytes, with `threads`
// threads; the raw stream.
std::string Deflated(const std::string& text, unsigned threads, DeflateResult& result,
                     std::size_t piece = 100'000) {
  std::string stream;
  BlockDeflater deflater([&](std::string_view bytes) { stream += bytes; }, threads);
  for (std::size_t at = 0; at < text.size(); at += piece) {
    deflater.Append(std::string_view(text).substr(at, piece));
  }
  result = deflater.Finish(true);
  return stream;
}

std::string Inflated(const std::string& stream, std::size_t size) {
  std::string text(size + 1, '\0');
  z_stream inflater{};
  EXPECT_EQ(inflateInit2(&inflater, -MAX_WBITS), Z_OK);
  inflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  inflater.avail_in = static_cast<uInt>(stream.size());
  inflater.next_out = reinterpret_cast<Bytef*>(text.data());
  inflater.avail_out = static_cast<uInt>(text.size());
  EXPECT_EQ(inflate(&inflater, Z_FINISH), Z_STREAM_END) << "the stream must end where it ends";
  text.resize(text.size() - inflater.avail_out);
  inflateEnd(&inflater);
  return text;
}

std::uint32_t Crc(const std::string& bytes) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

TEST(BlockDeflater, MakesOneStreamThatInflatesToTheWholeText) {
  struct Case {
    std::size_t size;
    unsigned threads;
  };
  // Empty, within one block, exactly two blocks, and many blocks with a
  // short last one, on one thread and on several.
  const Case cases[] = {
      {0, 1}, {1000, 2}, {2u << 20, 2}, {(7u << 20) + 12345, 1}, {(7u << 20) + 12345, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes, " + std::to_string(c.threads) + " threads");
    const std::string text = DocumentLikeText(c.size, 7);
    DeflateResult result;
    const std::string stream = Deflated(text, c.threads, result);
    EXPECT_EQ(result.Size, text.size());
    EXPECT_EQ(result.CompressedSize, stream.size());
    EXPECT_EQ(result.Crc, Crc(text));
    EXPECT_EQ(Inflated(stream, text.size()), text);
    if (c.size > 100000) {
      EXPECT_LT(stream.size(), text.size() / 2) << "it compresses";
    }
  }
}

TEST(BlockDeflater, GivesTheSameBytesOnAnyNumberOfThreadsAndAppends) {
  const std::string text = DocumentLikeText(5u << 20, 11);
  DeflateResult result;
  const std::string one = Deflated(text, 1, result);
  EXPECT_EQ(Deflated(text, 2, result), one);
  EXPECT_EQ(Deflated(text, 8, result), one);
  EXPECT_EQ(Deflated(text, 2, result, 1u << 20), one);
  EXPECT_EQ(Deflated(text, 2, result, 7777), one);
}

// A stream left open goes on with the next deflater's: together they are
// one stream of both texts, whose CRC is made from theirs.
TEST(BlockDeflater, GoesOnWithTheNextDeflatersStream) {
  struct Case {
    std::size_t first;
    std::size_t second;
  };
  const Case cases[] = {{0, 1000}, {1000, 0}, {3000, (3u << 20) + 5}, {(2u << 20), 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
    const std::string first = DocumentLikeText(c.first, 3);
    const std::string second = DocumentLikeText(c.second, 5);
    std::string stream;
    const ByteWriter write = [&](std::string_view bytes) { stream += bytes; };
    BlockDeflater opening(write, 2);
    opening.Append(first);
    const DeflateResult one = opening.Finish(false);
    BlockDeflater rest(write, 2);
    rest.Append(second);
    const DeflateResult two = rest.Finish(true);
    EXPECT_EQ(Inflated(stream, first.size() + second.size()), first + second);
    EXPECT_EQ(CombinedCrc(one.Crc, two.Crc, two.Size), Crc(first + second));
    EXPECT_EQ(one.CompressedSize + two.CompressedSize, stream.size());
  }
}

}  // namespace
}  // namespace lorvane::archive
