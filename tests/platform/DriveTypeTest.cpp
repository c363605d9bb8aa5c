/*
 * Checks DriveTypeOf on Linux mounts identified through statfs, skipping a case when the mount is
 * not the file system it needs. tmpfs counts as RamDisk, procfs as Fixed, and a path that cannot
 * be examined as Unknown.
 */
#include <gtest/gtest.h>
#include <sys/vfs.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/FileSystem.h"

namespace lorvane::platform {
namespace {

constexpr std::uint32_t kTmpfsMagic = 0x01021994;
constexpr std::uint32_t kProcMagic = 0x9FA0;

// Gives the f_type that statfs reports, or nullopt when statfs fails. nullopt compares unequal to
// both constants, so the caller skips.
std::optional<std::uint32_t> FileSystemMagic(const std::string& path) {
  struct statfs info {};
  if (::statfs(path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<std::uint32_t>(info.f_type);
}

TEST(DriveTypeOf, SharedMemoryOnTmpfsIsARamDisk) {
  if (FileSystemMagic("/dev/shm") != kTmpfsMagic) GTEST_SKIP() << "/dev/shm is not tmpfs here";
  EXPECT_EQ(DriveTypeOf("/dev/shm"), DriveType::RamDisk);
  EXPECT_EQ(DriveTypeOf("/dev/shm/"), DriveType::RamDisk);
}

TEST(DriveTypeOf, AFileInsideAMountTakesTheMountsType) {
  if (FileSystemMagic("/dev/shm") != kTmpfsMagic) GTEST_SKIP() << "/dev/shm is not tmpfs here";
  // UniqueFileName keeps this file apart from anything else in the shared /dev/shm folder.
  const std::string file = "/dev/shm/" + UniqueFileName("lorvane-drive-");
  ASSERT_TRUE(CreateNewEmptyFile(file));
  EXPECT_EQ(DriveTypeOf(file), DriveType::RamDisk);
  RemoveFile(file);
}

TEST(DriveTypeOf, LocalFileSystemsAreFixed) {
  if (FileSystemMagic("/proc") != kProcMagic) GTEST_SKIP() << "/proc is not procfs here";
  EXPECT_EQ(DriveTypeOf("/proc"), DriveType::Fixed);
}

TEST(DriveTypeOf, UnknownWhenThePathCannotBeExamined) {
  EXPECT_EQ(DriveTypeOf(""), DriveType::Unknown);
  // Neither path names anything that exists, and both must give Unknown rather than some other
  // type.
  EXPECT_EQ(DriveTypeOf("/no/such/folder/lorvane"), DriveType::Unknown);
}

TEST(DriveTypeOf, TheProgramsOwnPathHasAKnownType) {
  EXPECT_NE(DriveTypeOf(ProgramPath()), DriveType::Unknown);
}

}  // namespace
}  // namespace lorvane::platform
