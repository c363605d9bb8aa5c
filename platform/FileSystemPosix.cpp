// Files, folders and paths on POSIX systems.
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace lorvane::platform {

namespace {

// The file-system types that statfs reports in f_type, grouped by the kind
// of storage that output placement tells apart.
constexpr std::uint32_t kRemoteFileSystems[] = {
    NFS_SUPER_MAGIC,
    SMB_SUPER_MAGIC,
    SMB2_SUPER_MAGIC,
    CIFS_SUPER_MAGIC,
    AFS_SUPER_MAGIC,
    AFS_FS_MAGIC,
    CODA_SUPER_MAGIC,
    NCP_SUPER_MAGIC,
    CEPH_SUPER_MAGIC,
    V9FS_MAGIC,
    // FUSE: sshfs, rclone and most other user-space network mounts.
    FUSE_SUPER_MAGIC,
};
constexpr std::uint32_t kCdRomFileSystems[] = {ISOFS_SUPER_MAGIC, UDF_SUPER_MAGIC};
constexpr std::uint32_t kRamFileSystems[] = {TMPFS_MAGIC, RAMFS_MAGIC};

template <std::size_t N>
bool Contains(const std::uint32_t (&types)[N], std::uint32_t type) {
  for (std::uint32_t t : types) {
    if (t == type) return true;
  }
  return false;
}

bool StatPath(const std::string& path, struct stat& info) {
  return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

}  // namespace

bool RegularFileExists(const std::string& path) noexcept {
  struct stat info {};
  return StatPath(path, info) && S_ISREG(info.st_mode);
}

bool FolderExists(const std::string& path) noexcept {
  struct stat info {};
  return StatPath(path, info) && S_ISDIR(info.st_mode);
}

std::string ProgramPath() noexcept {
  try {
    // readlink neither terminates nor reports the full length of a cut
    // result, so grow the buffer until the answer fits with room to spare.
    std::string buffer(256, '\0');
    for (;;) {
      const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
      if (length < 0) return {};
      if (static_cast<std::size_t>(length) < buffer.size()) {
        buffer.resize(static_cast<std::size_t>(length));
        return buffer;
      }
      buffer.resize(buffer.size() * 2);
    }
  } catch (...) {
    return {};
  }
}

DriveType DriveTypeOf(const std::string& path) noexcept {
  struct statfs info {};
  if (path.empty() || ::statfs(path.c_str(), &info) != 0) return DriveType::Unknown;
  // f_type is signed on some ABIs; the magic numbers are 32-bit patterns.
  const auto type = static_cast<std::uint32_t>(info.f_type);
  if (Contains(kRemoteFileSystems, type)) return DriveType::Remote;
  if (Contains(kCdRomFileSystems, type)) return DriveType::CdRom;
  if (Contains(kRamFileSystems, type)) return DriveType::RamDisk;
  // statfs cannot tell a USB stick from an internal disk; both count as fixed.
  return DriveType::Fixed;
}

std::string TempFolder() noexcept {
  const char* fromEnvironment = std::getenv("TMPDIR");
  std::string folder =
      (fromEnvironment != nullptr && *fromEnvironment != '\0') ? fromEnvironment : "/tmp/";
  if (!IsPathSeparator(folder.back())) folder.push_back(PreferredSeparator());
  return folder;
}

bool IsPathSeparator(char c) noexcept { return c == '/'; }

char PreferredSeparator() noexcept { return '/'; }

bool CreateNewEmptyFile(const std::string& path) noexcept {
  if (path.empty()) return false;
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  // The file exists now whatever close reports; EINTR must not be retried on
  // Linux, where the descriptor is already gone.
  ::close(fd);
  return true;
}

bool RemoveFile(const std::string& path) noexcept {
  return !path.empty() && ::unlink(path.c_str()) == 0;
}

}  // namespace lorvane::platform
