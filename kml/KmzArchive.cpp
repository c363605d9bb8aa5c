#include "kml/KmzArchive.h"

#include <zlib.h>

#include <algorithm>
#include <exception>
#include <thread>

#include "archive/Deflate.h"
#include "archive/ZipRecords.h"
#include "kml/EmbeddedIcons.h"
#include "platform/ConversionError.h"

namespace lorvane::kml {
namespace {

constexpr std::string_view kDocumentEntry = "doc.kml";

std::uint32_t Crc(std::string_view bytes) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

unsigned CompressingThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

// Runs `step` and tells a failure of the compression as the document's.
template <typename Step>
auto AsDocumentFailure(Step step) {
  try {
    return step();
  } catch (const platform::ConversionError&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& error) {
    throw platform::ConversionError(std::string("cannot compress the document: ") + error.what(),
                                    platform::FileRole::Document);
  }
}

}  // namespace

class KmzArchive::HeadText final : public KmlTarget {
 public:
  HeadText() : KmlTarget(true) {}
  void Append(std::string_view bytes) override { Bytes.append(bytes); }
  std::string Bytes;
};

class KmzArchive::CompressedBody final : public KmlTarget {
 public:
  CompressedBody()
      : KmlTarget(true),
        deflater_([this](std::string_view bytes) { compressed_.Append(bytes); },
                  CompressingThreads()) {}

  void Append(std::string_view bytes) override {
    AsDocumentFailure([&] { deflater_.Append(bytes); });
  }

  // Ends the stream; the compressed bytes are then all in Compressed().
  archive::DeflateResult Finish() {
    return AsDocumentFailure([&] { return deflater_.Finish(true); });
  }

  const platform::ScratchFile& Compressed() const noexcept { return compressed_; }

 private:
  platform::ScratchFile compressed_;
  archive::BlockDeflater deflater_;  // last: it writes into compressed_
};

KmzArchive::KmzArchive(const std::string& targetPath)
    : file_(targetPath),
      head_(std::make_unique<HeadText>()),
      body_(std::make_unique<CompressedBody>()) {}

KmzArchive::~KmzArchive() = default;

KmlTarget& KmzArchive::Head() noexcept { return *head_; }

KmlTarget& KmzArchive::Body() noexcept { return *body_; }

const std::string& KmzArchive::Commit(const std::vector<std::string_view>& iconNames) {
  const archive::DeflateResult body = body_->Finish();
  // The head is small: its blocks are compressed here, and its stream goes
  // on with the body's.
  std::string head;
  const archive::DeflateResult opening = AsDocumentFailure([&] {
    archive::BlockDeflater deflater([&head](std::string_view bytes) { head += bytes; }, 1);
    deflater.Append(head_->Bytes);
    return deflater.Finish(false);
  });

  archive::ZipEntry doc;
  doc.Name = std::string(kDocumentEntry);
  doc.Method = archive::Compression::Deflated;
  doc.Size = opening.Size + body.Size;
  doc.CompressedSize = opening.CompressedSize + body.CompressedSize;
  doc.Crc = archive::CombinedCrc(opening.Crc, body.Crc, body.Size);
  file_.Write(archive::LocalHeader(doc, archive::NeedsZip64(doc.Size)));
  file_.Write(head);
  file_.WriteFrom(body_->Compressed());

  std::vector<archive::ZipEntry> entries{doc};
  for (const EmbeddedIcon& icon : ArchiveIcons()) {
    if (std::find(iconNames.begin(), iconNames.end(), icon.Name) == iconNames.end()) continue;
    archive::ZipEntry entry;
    entry.Name = std::string(kArchivePictureFolder) + std::string(icon.Name);
    entry.Method = archive::Compression::Stored;
    entry.Crc = Crc(icon.Bytes);
    entry.CompressedSize = icon.Bytes.size();
    entry.Size = icon.Bytes.size();
    entry.LocalHeaderOffset = file_.Size();
    file_.Write(archive::LocalHeader(entry, false));
    file_.Write(icon.Bytes);
    entries.push_back(std::move(entry));
  }
  const std::uint64_t directoryStart = file_.Size();
  file_.Write(archive::CentralDirectory(entries, directoryStart));
  file_.Commit();
  return file_.TargetPath();
}

}  // namespace lorvane::kml
