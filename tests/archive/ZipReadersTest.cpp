// ZIP archives made from the records and the compression, read back by
// other programs' readers: Info-ZIP's unzip and Python's zipfile (programs
// of this system, so POSIX only).
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/Deflate.h"
#include "archive/ZipRecords.h"
#include "platform/FileSystem.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

namespace lorvane::archive {
namespace {

const std::string kPython = "/usr/bin/python3";
const std::string kUnzip = "/usr/bin/unzip";

std::uint32_t Crc(const std::string& bytes) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Deflates `data` in blocks; the raw stream.
std::string Deflated(const std::string& data, DeflateResult& result) {
  std::string stream;
  BlockDeflater deflater([&](std::string_view bytes) { stream += bytes; }, 2);
  deflater.Append(data);
  result = deflater.Finish(true);
  return stream;
}

// Repeating text, as a document is.
std::string DocumentLikeText(std::size_t size) {
  std::string text;
  for (int i = 0; text.size() < size; ++i) {
    text += "<Placemark><name>" + std::to_string(i % 977) + "</name></Placemark>";
  }
  text.resize(size);
  return text;
}

// An archive assembled as the document writer does: the entries' local
// headers and data in order, then the central directory.
struct ArchiveBuilder {
  std::string bytes;
  std::vector<ZipEntry> entries;

  void AddStored(const std::string& name, const std::string& data) {
    ZipEntry entry{name, Compression::Stored, Crc(data), data.size(), data.size(), bytes.size()};
    bytes += LocalHeader(entry, false) + data;
    entries.push_back(entry);
  }
  void AddDeflated(const std::string& name, const std::string& data) {
    DeflateResult result;
    const std::string stream = Deflated(data, result);
    ZipEntry entry{name,        Compression::Deflated, result.Crc, result.CompressedSize,
                   result.Size, bytes.size()};
    bytes += LocalHeader(entry, NeedsZip64(data.size())) + stream;
    entries.push_back(entry);
  }
  std::string Finish() const { return bytes + CentralDirectory(entries, bytes.size()); }
};

TEST(ZipArchive, IsReadByUnzipAndPythonWithItsEntriesInOrder) {
  if (!platform::RegularFileExists(kUnzip) || !platform::RegularFileExists(kPython)) {
    GTEST_SKIP() << "unzip or python3 is not installed";
  }
  support::ScopedTempFolder folder;
  ArchiveBuilder builder;
  const std::string document = DocumentLikeText(3u << 20);
  builder.AddDeflated("doc.kml", document);
  builder.AddStored("files/icon.png", std::string("\x89PNG\r\n\x1a\n", 8) + "not really a picture");
  builder.AddStored("files/sky/0123456789abcdef.png", std::string(5000, 'x'));
  const std::string archive = folder.WriteFile("test.kmz", builder.Finish());

  const auto tested = support::RunProgram(kUnzip, {"-t", archive});
  EXPECT_EQ(tested.exitCode, 0) << tested.out << tested.err;
  EXPECT_NE(tested.out.find("No errors detected"), std::string::npos) << tested.out;

  const auto listed = support::RunProgram(
      kPython, {"-c",
                "import sys, zipfile, zlib\n"
                "z = zipfile.ZipFile(sys.argv[1])\n"
                "assert z.testzip() is None\n"
                "for i in z.infolist():\n"
                "    print(i.filename, i.file_size, i.compress_type, zlib.crc32(z.read(i)))\n",
                archive});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_EQ(listed.out,
            "doc.kml " + std::to_string(document.size()) + " 8 " + std::to_string(Crc(document)) +
                "\nfiles/icon.png 28 0 " +
                std::to_string(Crc(std::string("\x89PNG\r\n\x1a\n", 8) + "not really a picture")) +
                "\nfiles/sky/0123456789abcdef.png 5000 0 " +
                std::to_string(Crc(std::string(5000, 'x'))) + "\n");
}

// Past 4 GiB and past 65,535 entries the archive takes ZIP64 records; the
// data of a huge entry is a hole in a sparse file, so the test writes
// little.
TEST(ZipArchive, TakesZip64RecordsForAHugeEntryAndForManyEntries) {
  if (!platform::RegularFileExists(kPython)) GTEST_SKIP() << "python3 is not installed";
  support::ScopedTempFolder folder;
  {
    // A stored entry of 4.5 GiB of zeros, then a small one beyond 4 GiB.
    constexpr std::uint64_t kHuge = (9ull << 30) / 2;
    const std::string zeros(1u << 20, '\0');
    uLong crc = crc32(0, nullptr, 0);
    const uLong blockCrc = crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), 1u << 20);
    for (std::uint64_t done = 0; done < kHuge; done += zeros.size()) {
      crc = crc32_combine(crc, blockCrc, static_cast<z_off_t>(zeros.size()));
    }
    std::vector<ZipEntry> entries;
    entries.push_back(
        {"huge.bin", Compression::Stored, static_cast<std::uint32_t>(crc), kHuge, kHuge, 0});
    const std::string header = LocalHeader(entries[0], true);
    const std::uint64_t smallOffset = header.size() + kHuge;
    entries.push_back({"small.txt", Compression::Stored, Crc("hello"), 5, 5, smallOffset});
    const std::string small = LocalHeader(entries[1], false) + "hello";
    const std::string directory = CentralDirectory(entries, smallOffset + small.size());
    const std::string path = folder.Path() + "huge.zip";
    {
      std::ofstream out(path, std::ios::binary);
      out << header;
    }
    std::filesystem::resize_file(path, smallOffset);
    {
      std::ofstream out(path, std::ios::binary | std::ios::app);
      out << small << directory;
    }
    const auto listed = support::RunProgram(
        kPython, {"-c",
                  "import sys, zipfile\n"
                  "z = zipfile.ZipFile(sys.argv[1])\n"
                  "for i in z.infolist(): print(i.filename, i.file_size, i.header_offset)\n"
                  "print(z.read('small.txt').decode())\n",
                  path});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out, "huge.bin " + std::to_string(kHuge) + " 0\nsmall.txt 5 " +
                              std::to_string(smallOffset) + "\nhello\n");
  }
  {
    ArchiveBuilder builder;
    for (int i = 0; i < 70000; ++i) builder.AddStored("e" + std::to_string(i), "x");
    const std::string path = folder.WriteFile("many.zip", builder.Finish());
    const auto counted =
        support::RunProgram(kPython, {"-c",
                                      "import sys, zipfile\n"
                                      "z = zipfile.ZipFile(sys.argv[1])\n"
                                      "print(len(z.infolist()), z.read('e69999').decode())\n",
                                      path});
    ASSERT_EQ(counted.exitCode, 0) << counted.err;
    EXPECT_EQ(counted.out, "70000 x\n");
  }
}

}  // namespace
}  // namespace lorvane::archive
