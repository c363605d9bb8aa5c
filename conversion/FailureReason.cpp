#include "conversion/FailureReason.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/InputFile.h"

namespace lorvane::conversion {
namespace {

using platform::FileProblem;
using platform::FileRole;

// How much of a log is looked at to tell text from other data.
constexpr std::size_t kSniffedBytes = 64u << 10;

std::string ReasonOfLogProblem(FileProblem problem) {
  switch (problem) {
    case FileProblem::Missing:
      return "There is no such file.";
    case FileProblem::Folder:
      return "It is a folder, not a file.";
    case FileProblem::NoPermission:
      return "There is no permission to read it.";
    case FileProblem::InUse:
      return "Another program holds it open.";
    default:
      return "It could not be read to its end.";
  }
}

std::string ReasonOfDocumentProblem(FileProblem problem, const std::string& detail) {
  constexpr std::string_view kLead = "The document could not be written: ";
  switch (problem) {
    case FileProblem::DiskFull:
      return std::string(kLead) + "the disk is full.";
    case FileProblem::TooLarge:
      return std::string(kLead) + "it would be larger than this system allows a file to be.";
    case FileProblem::NoPermission:
      return std::string(kLead) + "there is no permission to write there.";
    case FileProblem::InUse:
      return std::string(kLead) + "another program holds it open.";
    case FileProblem::Folder:
      return std::string(kLead) + "a folder stands in its place.";
    default:
      return std::string(kLead) + detail + ".";
  }
}

// The first bytes of the file, or the reason it cannot be read.
struct FileStart {
  std::string Bytes;
  std::string Problem;
};

FileStart ReadFileStart(const std::string& path) {
  FileStart start;
  try {
    platform::InputFile input(path);
    start.Bytes.resize(
        static_cast<std::size_t>(std::min<std::uint64_t>(input.Size(), kSniffedBytes)));
    std::size_t read = 0;
    while (read < start.Bytes.size()) {
      const std::size_t count =
          input.Read(std::span<char>(start.Bytes.data() + read, start.Bytes.size() - read));
      if (count == 0) break;
      read += count;
    }
    start.Bytes.resize(read);
  } catch (const platform::ConversionError& error) {
    start.Problem = ReasonOfLogProblem(error.Problem());
  }
  return start;
}

}  // namespace

bool LooksBinary(std::string_view start) noexcept {
  // The signatures of the common compressors and archives.
  constexpr std::array<std::string_view, 6> kSignatures = {
      std::string_view("\x1F\x8B", 2),  // gzip
      std::string_view("BZh", 3),       // bzip2
      std::string_view("\xFD"
                       "7zXZ\x00",
                       6),                        // xz
      std::string_view("\x28\xB5\x2F\xFD", 4),    // zstd
      std::string_view("PK\x03\x04", 4),          // zip
      std::string_view("7z\xBC\xAF\x27\x1C", 6),  // 7-Zip
  };
  for (const std::string_view signature : kSignatures) {
    if (start.starts_with(signature)) return true;
  }
  if (start.find('\0') != std::string_view::npos) return true;
  // Text has few control bytes; receivers' logs with a little binary junk
  // between their sentences stay well below a tenth.
  const auto control = std::count_if(start.begin(), start.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
  });
  return !start.empty() && static_cast<std::size_t>(control) * 10 > start.size();
}

std::string ReasonOfError(const platform::ConversionError& error) {
  switch (error.Role()) {
    case FileRole::Log:
      return ReasonOfLogProblem(error.Problem());
    case FileRole::Document:
      return ReasonOfDocumentProblem(error.Problem(), error.what());
    default:
      return std::string(error.what()) + ".";
  }
}

std::string ReasonOfNoData(const std::string& logPath, const nmea::SentenceCensus* census) {
  if (platform::FolderExists(logPath)) return ReasonOfLogProblem(FileProblem::Folder);
  if (!platform::RegularFileExists(logPath)) return ReasonOfLogProblem(FileProblem::Missing);
  const FileStart start = ReadFileStart(logPath);
  if (!start.Problem.empty()) return start.Problem;
  if (start.Bytes.empty()) return "The file is empty.";
  // Receivers' raw dumps hold binary frames between their sentences: a log
  // with position sentences is text enough, whatever else it holds.
  if (census != nullptr && census->PositionSentencesSeen) return {};
  if (LooksBinary(start.Bytes)) return "It is not a text file: it holds binary or compressed data.";
  if (census == nullptr) return "The log holds no entry: no section [entry_1] with a context.";
  return "The log holds no RMC or GGA sentence.";
}

std::string SentenceTagList(std::vector<std::string> tags) {
  std::stable_sort(tags.begin(), tags.end(), [](const std::string& a, const std::string& b) {
    if (a.compare(0, 3, b, 0, 3) != 0) return a < b;
    return a.compare(3, 3, "RMC") == 0 && b.compare(3, 3, "RMC") != 0;
  });
  std::string list;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (i > 0) list += i + 1 == tags.size() ? " and " : ", ";
    list += tags[i];
  }
  return list;
}

}  // namespace lorvane::conversion
