// Opening a target through the shell's file associations.
#include "platform/Shell.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/FileSystem.h"
#include "support/TempFolder.h"

namespace lorvane::platform {
namespace {

constexpr const char* kExtension = ".lorvanetest";
constexpr const char* kProgId = "Lorvane.ShellTest";

// Associates files ending in kExtension with lorvane-convert.exe: "opening"
// such a file converts it, and its document shows that the shell handed the
// file over, blanks and all. The association is written through
// HKEY_CLASSES_ROOT, as Wine does not read the current user's own classes.
class TestAssociation {
 public:
  TestAssociation() {
    const std::string command =
        std::string("\"") + LORVANE_CONVERT_PROGRAM + "\" --defaults \"%1\"";
    made_ = SetDefault(kExtension, kProgId) &&
            SetDefault(std::string(kProgId) + "\\shell\\open\\command", command);
  }
  ~TestAssociation() {
    ::RegDeleteTreeA(HKEY_CLASSES_ROOT, kExtension);
    ::RegDeleteTreeA(HKEY_CLASSES_ROOT, kProgId);
  }
  TestAssociation(const TestAssociation&) = delete;
  TestAssociation& operator=(const TestAssociation&) = delete;

  bool Made() const { return made_; }

 private:
  static bool SetDefault(const std::string& keyPath, const std::string& value) {
    HKEY key = nullptr;
    if (::RegCreateKeyExA(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
      return false;
    }
    const bool set =
        ::RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                         static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
    ::RegCloseKey(key);
    return set;
  }

  bool made_ = false;
};

bool AppearsWithin(const std::string& path, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (RegularFileExists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(WindowsShell, OpensAFileWithTheProgramItsTypeIsAssociatedWith) {
  TestAssociation association;
  ASSERT_TRUE(association.Made());
  support::ScopedTempFolder folder;
  const std::string log =
      folder.WriteFile(std::string("my trip") + kExtension,
                       "$GPRMC,120000.00,A,4807.0380,N,01131.0000,E,10.0,84.4,141226,,,A*54\r\n");
  OpenWithDesktop(log);
  // The shell starts the program and returns at once; its document follows.
  EXPECT_TRUE(AppearsWithin(log + ".kml", std::chrono::seconds(30)));
}

}  // namespace
}  // namespace lorvane::platform
