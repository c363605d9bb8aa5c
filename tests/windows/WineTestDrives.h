// The drives of every kind that `make test-windows` maps in its private Wine
// prefix (scripts/prepare-wine-prefix.sh), so that placement can be tried
// from storage of each kind through the real system calls.
#pragma once

#include <windows.h>

#include <string>

#include "platform/FileSystem.h"

namespace lorvane::windows_test {

struct TestDrive {
  const char* Root;  // as GetDriveTypeA expects it
  platform::DriveType Type;
};

// Keep in step with scripts/prepare-wine-prefix.sh.
inline constexpr TestDrive kNetworkDrive{"N:\\", platform::DriveType::Remote};
inline constexpr TestDrive kCdRomDrive{"D:\\", platform::DriveType::CdRom};
inline constexpr TestDrive kRamDiskDrive{"R:\\", platform::DriveType::RamDisk};
inline constexpr TestDrive kRemovableDrive{"F:\\", platform::DriveType::Removable};
// A network share; Wine reports its type as that of a local disk, which is
// why the program's path is looked at as well.
inline constexpr const char* kTestShare = "\\\\lorvane-server\\share\\";
// No drive is mapped to this letter.
inline constexpr const char* kUnmappedDrive = "Q:\\";

// True when this program runs under Wine rather than on Windows itself.
inline bool RunningUnderWine() {
  const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// True when `root` names a folder that exists: the mapped drives and the
// share are there only in the prefix that `make test-windows` prepares.
inline bool TestStorageIsMapped(const std::string& root) { return platform::FolderExists(root); }

// Why the tests of `root` cannot run; under Wine a missing drive is a broken
// test prefix, on Windows itself such drives are rarely at hand.
inline std::string UnmappedStorage(const std::string& root) {
  return root + " is not mapped; `make test-windows` maps the test drives in its Wine prefix";
}

}  // namespace lorvane::windows_test
