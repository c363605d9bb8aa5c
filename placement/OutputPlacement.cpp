// Where an output file may be written.
#include "placement/OutputPlacement.h"

#include <string_view>

#include "platform/TemporaryFiles.h"

namespace lorvane::placement {

namespace {

using platform::DriveType;
using platform::IsPathSeparator;

// A program started from a network share ("\\server\share\...") writes into
// the temporary folder, whatever the share's type is reported as.
constexpr std::string_view kSharePrefix = "\\\\";

// Probe files carry a name of their own, so that the probe can never meet a
// file that the user keeps in the folder.
constexpr std::string_view kProbePrefix = "lorvane-probe-";
constexpr std::string_view kProbeSuffix = ".tmp";

// Used when the system names no temporary folder at all.
constexpr std::string_view kFallbackTempFolder = "/tmp/";

class RealPlacementSystem final : public PlacementSystem {
 public:
  std::string ProgramPath() const override { return platform::ProgramPath(); }

  DriveType DriveTypeOf(const std::string& path) const override {
    return platform::DriveTypeOf(path);
  }

  std::string TempFolder() const override { return platform::TempFolder(); }

  bool ProbeCreate(const std::string& probePath) const override {
    // Noted while it exists, so that a process asked to stop in between
    // removes it too.
    platform::TemporaryFiles& temporaries = platform::LiveTemporaryFiles();
    if (!temporaries.Create(probePath, [&] { return platform::CreateNewEmptyFile(probePath); })) {
      return false;
    }
    // A probe file that cannot be removed stays behind; the folder still took
    // a new file, so it still counts as writable.
    temporaries.Settle(probePath, [&] { platform::RemoveFile(probePath); });
    return true;
  }
};

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The end of the path component that starts at `from`, just past its
// separator, or the path's end when no separator follows.
std::size_t ComponentEnd(std::string_view path, std::size_t from) {
  for (std::size_t i = from; i < path.size(); ++i) {
    if (IsPathSeparator(path[i])) return i + 1;
  }
  return path.size();
}

// The part of `programPath` that names the storage it lies on: a drive letter
// with its colon, or the server and share of a network path. Where a path has
// neither (every POSIX path), the file system of the path itself is asked.
std::string DrivePart(std::string_view programPath) {
  // Only where the colon separates paths is "X:" a drive letter.
  if (programPath.size() >= 2 && IsAsciiLetter(programPath[0]) && programPath[1] == ':' &&
      IsPathSeparator(':')) {
    return std::string(programPath.substr(0, 2));
  }
  if (programPath.size() >= 2 && IsPathSeparator(programPath[0]) &&
      IsPathSeparator(programPath[1])) {
    const std::size_t serverEnd = ComponentEnd(programPath, 2);
    return std::string(programPath.substr(0, ComponentEnd(programPath, serverEnd)));
  }
  return std::string(programPath);
}

// True when the program runs from storage that must not receive its output:
// a network drive or share, a CD-ROM or a RAM disk. A type that cannot be
// determined does not count.
bool ProgramOnForeignStorage(const PlacementSystem& system) {
  const std::string programPath = system.ProgramPath();
  const std::string drive = DrivePart(programPath);
  if (!drive.empty()) {
    switch (system.DriveTypeOf(drive)) {
      case DriveType::Remote:
      case DriveType::CdRom:
      case DriveType::RamDisk:
        return true;
      case DriveType::Unknown:
      case DriveType::Removable:
      case DriveType::Fixed:
        break;
    }
  }
  return programPath.starts_with(kSharePrefix);
}

std::string InTempFolder(const std::string& wantedPath, const PlacementSystem& system) {
  std::string folder;
  try {
    folder = system.TempFolder();
  } catch (...) {
    folder.clear();
  }
  if (folder.empty()) folder = kFallbackTempFolder;
  if (!IsPathSeparator(folder.back())) folder.push_back(platform::PreferredSeparator());
  return folder + wantedPath.substr(platform::FileNameStart(wantedPath));
}

}  // namespace

const PlacementSystem& SystemPlacement() {
  static const RealPlacementSystem system;
  return system;
}

std::string GetWritableFileName(const std::string& wantedPath, const PlacementSystem& system) {
  try {
    if (!ProgramOnForeignStorage(system)) {
      const std::string folder = wantedPath.substr(0, platform::FileNameStart(wantedPath));
      if (IsDirectoryWritable(folder, system)) return wantedPath;
    }
  } catch (...) {
    // Any doubt about the wanted folder sends the file to the temporary one.
  }
  return InTempFolder(wantedPath, system);
}

bool IsDirectoryWritable(const std::string& folder, const PlacementSystem& system) {
  try {
    // An empty folder text leaves a bare name, which the system resolves in
    // the current folder: where a bare output name will be written too.
    std::string probePath = folder;
    if (!probePath.empty() && !IsPathSeparator(probePath.back())) {
      probePath.push_back(platform::PreferredSeparator());
    }
    probePath += platform::UniqueFileName(kProbePrefix);
    probePath += kProbeSuffix;
    return system.ProbeCreate(probePath);
  } catch (...) {
    return false;
  }
}

}  // namespace lorvane::placement
