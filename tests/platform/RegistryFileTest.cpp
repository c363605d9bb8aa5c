/*
 * Tests FileRegistry, which keeps registry keys in a text store: the header line, one bracketed
 * line per key, then quoted value lines. CreateKey opens or creates the store and the key, and
 * answers falsy when it cannot. Writes go to the key object and reach the file only when the key
 * is closed or destroyed, at which point the whole store is saved again. Stores that cannot be
 * used are refused and left as they were. Other tests cover how RegistryFileLocation picks the
 * path from the environment, and how CurrentUserRegistry looks that path up again at each opening.
 */
#include "platform/RegistryFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/ScopedEnvironmentVariable.h"
#include "support/TempFolder.h"

namespace lorvane::platform {
namespace {

namespace fs = std::filesystem;
using support::ReadFileBytes;
using support::ScopedTempFolder;

// The key path carries no root; the key line adds HKEY_CURRENT_USER in front of it.
constexpr std::string_view kKeyPath = "Software\\Kestrow\\Lorvane";
constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00\n";
constexpr std::string_view kKeyLine = "[HKEY_CURRENT_USER\\Software\\Kestrow\\Lorvane]\n";
// The exact bytes of a store that CreateKey makes from nothing: the header and the key line, each
// followed by an empty line.
const std::string kEmptyKeyStore = std::string(kHeader) + "\n" + std::string(kKeyLine) + "\n";

// A store with the key and the given value lines.
std::string StoreWith(std::string_view valueLines) {
  // No empty lines here, unlike kEmptyKeyStore, and the saves checked later must keep this layout
  // exactly.
  return std::string(kHeader) + std::string(kKeyLine) + std::string(valueLines);
}

// A value counts as a number only as dword or as hex(4) with exactly four bytes, which are read
// lowest byte first: 07,01,00,00 gives 0x107, or 263. Any other length or type tag, or a quoted
// string, leaves the value present but gives no number. A value of "-" does not exist, and "v"
// matches "V".
TEST(RegistryKey, ReadsOnlyFourByteNumbersAsNumbers) {
  struct Case {
    std::string_view line;
    bool exists;
    std::optional<std::uint32_t> number;
  };
  const Case cases[] = {
      {"\"V\"=dword:00000001\n", true, 1},
      {"\"V\"=dword:00000007\n", true, 7},
      {"\"V\"=dword:00000000\n", true, 0},
      {"\"V\"=dword:fffffffe\n", true, 0xFFFFFFFE},
      {"\"v\"=dword:00000002\n", true, 2},
      {"\"V\"=hex(4):07,01,00,00\n", true, 0x107},
      {"\"V\"=hex(4):01,00,00,00,00,00,00,00\n", true, std::nullopt},
      {"\"V\"=hex(4):01,00\n", true, std::nullopt},
      {"\"V\"=hex(5):00,00,00,01\n", true, std::nullopt},
      {"\"V\"=hex:01,00,00,00\n", true, std::nullopt},
      {"\"V\"=hex(b):01,00,00,00,00,00,00,00\n", true, std::nullopt},
      {"\"V\"=\"1\"\n", true, std::nullopt},
      {"\"V\"=-\n", false, std::nullopt},
      {"\"W\"=dword:00000001\n", false, std::nullopt},
  };
  ScopedTempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Every case overwrites the same store and reads it with a new FileRegistry.
    FileRegistry registry(folder.WriteFile("registry.reg", StoreWith(c.line)));
    const auto key = registry.CreateKey(kKeyPath);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ValueExists("V"), c.exists);
    EXPECT_EQ(key->ReadDword("V"), c.number);
  }
}

TEST(RegistryKey, CreatesAMissingStoreWithItsFoldersAndAnEmptyKey) {
  ScopedTempFolder folder;
  // Neither folder exists yet; CreateKey has to make both.
  const std::string path = folder.Path() + "config/lorvane/registry.reg";
  FileRegistry registry(path);
  const auto key = registry.CreateKey(kKeyPath);
  ASSERT_TRUE(key);
  // The key exists at once, before anything is written or closed.
  EXPECT_EQ(ReadFileBytes(path), kEmptyKeyStore);
  EXPECT_FALSE(key->ValueExists("VelocityUnit_kmh"));
  // The folders it makes are open to their owner only.
  EXPECT_EQ(fs::status(folder.Path() + "config/lorvane").permissions() & fs::perms::all,
            fs::perms::owner_all);
}

// The other key and its value stay byte for byte; the new key is added after an empty line.
TEST(RegistryKey, AddsTheKeyToAStoreThatLacksItAndKeepsTheRest) {
  ScopedTempFolder folder;
  const std::string other =
      std::string(kHeader) + "\n[HKEY_CURRENT_USER\\Software\\Other]\n\"A\"=\"b\"\n";
  const std::string path = folder.WriteFile("registry.reg", other);
  ASSERT_TRUE(FileRegistry(path).CreateKey(kKeyPath));
  EXPECT_EQ(ReadFileBytes(path), other + "\n" + std::string(kKeyLine) + "\n");
}

// The writes stay in the key until Close: ReadDword already sees 5 while the file still holds the
// old string value of A.
TEST(RegistryKey, WritesLandInTheFileWhenTheKeyIsClosed) {
  ScopedTempFolder folder;
  const std::string path = folder.WriteFile("registry.reg", StoreWith("\"A\"=\"text\"\n"));
  FileRegistry registry(path);
  {
    const auto key = registry.CreateKey(kKeyPath);
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->WriteDword("A", 5));
    EXPECT_TRUE(key->WriteDword("B", 0));
    EXPECT_EQ(key->ReadDword("A"), 5u);
    EXPECT_EQ(ReadFileBytes(path), StoreWith("\"A\"=\"text\"\n"));
    EXPECT_TRUE(key->Close());
    // After Close, A's string value has become a dword, in the same place.
    EXPECT_EQ(ReadFileBytes(path), StoreWith("\"A\"=dword:00000005\n\"B\"=dword:00000000\n"));
    EXPECT_FALSE(key->WriteDword("C", 1));  // closed
    // Closing a second time still succeeds.
    EXPECT_TRUE(key->Close());
  }
  {
    // Destroying an open key keeps its writes too.
    const auto key = registry.CreateKey(kKeyPath);
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->WriteDword("B", 1));
  }
  EXPECT_EQ(ReadFileBytes(path), StoreWith("\"A\"=dword:00000005\n\"B\"=dword:00000001\n"));
  // No file is left beside the store after the saves.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"registry.reg"});
}

// A key closed with no writes must not rewrite the store.
TEST(RegistryKey, ClosingWithoutWritesLeavesTheFileAlone) {
  ScopedTempFolder folder;
  const std::string path = folder.WriteFile("registry.reg", StoreWith("\"A\"=dword:00000001\n"));
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  const auto key = FileRegistry(path).CreateKey(kKeyPath);
  ASSERT_TRUE(key);
  EXPECT_TRUE(key->Close());
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  // The same inode means the file was not replaced.
  EXPECT_EQ(after.st_ino, before.st_ino);  // not replaced by a copy
}

// Empty paths, a backslash at the start or end, two backslashes together and a line break are all
// refused, and no store is created for them; an empty store path is refused as well.
TEST(RegistryKey, RefusesKeyPathsThatTheRegistryWouldRefuse) {
  ScopedTempFolder folder;
  FileRegistry registry(folder.Path() + "registry.reg");
  for (std::string_view path :
       {"", "\\Software", "Software\\", "Software\\\\Kestrow", "Soft\nware"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(path)));
    EXPECT_FALSE(registry.CreateKey(path));
  }
  EXPECT_TRUE(folder.Names().empty());
  EXPECT_FALSE(FileRegistry("").CreateKey(kKeyPath));
}

// What a store may be instead of a file that this program wrote. None of
// them is read, and none is ever written over.
class UnusableStoreTest : public ::testing::Test {
 protected:
  // Each test gets its own folder; the store at `path` does not exist until a test makes it.
  ScopedTempFolder folder;
  std::string path = folder.Path() + "registry.reg";
};

// An empty file, a store cut off at various points, and bytes that are no store at all are each
// refused. The file keeps its bytes, and nothing else appears in the folder.
TEST_F(UnusableStoreTest, AStoreThatCannotBeParsedIsNeitherReadNorReplaced) {
  const std::string whole =
      StoreWith("\"VelocityUnit_kmh\"=dword:00000000\n\"IconInfo_Time\"=dword:00000000\n");
  const std::string contents[] = {
      "",
      whole.substr(0, 20),                          // in the header
      whole.substr(0, kHeader.size() + 20),         // in the key line
      whole.substr(0, whole.find("Unit")),          // in a name
      whole.substr(0, whole.find("00000000") + 4),  // in a number
      whole.substr(0, whole.rfind("=dword")),       // before the '='
      std::string(kHeader) + "\x01\x02 garbage\xFF\n",
      "\x7F"
      "ELF\x02\x01\x01" +
          std::string(200, '\0'),
  };
  for (const std::string& content : contents) {
    SCOPED_TRACE(testing::PrintToString(content));
    folder.WriteFile("registry.reg", content);
    FileRegistry registry(path);
    EXPECT_FALSE(registry.CreateKey(kKeyPath));
    EXPECT_EQ(ReadFileBytes(path), content);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"registry.reg"});
  }
}

// The folder must stay where it is, and must be removed before the pipe can take its name.
TEST_F(UnusableStoreTest, AFolderOrPipeInPlaceOfTheStoreIsLeftAlone) {
  ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
  EXPECT_FALSE(FileRegistry(path).CreateKey(kKeyPath));
  EXPECT_TRUE(fs::is_directory(path));
  ASSERT_EQ(::rmdir(path.c_str()), 0);

  // A pipe would block a reader forever.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_FALSE(FileRegistry(path).CreateKey(kKeyPath));
  EXPECT_TRUE(fs::is_fifo(path));
}

// The store's folder cannot be made because a file has that name; the file keeps its contents.
TEST_F(UnusableStoreTest, AStoreInAFolderThatIsAFileIsNotCreated) {
  folder.WriteFile("config", "not a folder");
  EXPECT_FALSE(FileRegistry(folder.Path() + "config/registry.reg").CreateKey(kKeyPath));
  EXPECT_EQ(ReadFileBytes(folder.Path() + "config"), "not a folder");
}

// A store that can be read but not written (0444) is refused, as is one that cannot be opened at
// all (0000). The rights are then set back so the contents can be checked.
TEST_F(UnusableStoreTest, AStoreThatMayNotBeWrittenIsNotUsed) {
  if (::geteuid() == 0) GTEST_SKIP() << "file rights do not bind the superuser";
  const std::string content = StoreWith("\"A\"=dword:00000001\n");
  folder.WriteFile("registry.reg", content);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_FALSE(FileRegistry(path).CreateKey(kKeyPath));
  ASSERT_EQ(::chmod(path.c_str(), 0000), 0);
  EXPECT_FALSE(FileRegistry(path).CreateKey(kKeyPath));
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  EXPECT_EQ(ReadFileBytes(path), content);
}

// The write succeeds because it is held in the key; only Close, which saves the store, fails.
TEST_F(UnusableStoreTest, AFailedSaveLeavesNoTemporaryFileBehind) {
  folder.WriteFile("registry.reg", StoreWith(""));
  const auto key = FileRegistry(path).CreateKey(kKeyPath);
  ASSERT_TRUE(key);
  // Another program puts a folder where the store was: the rename fails.
  ASSERT_EQ(::unlink(path.c_str()), 0);
  ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
  folder.WriteFile("registry.reg/inside", "x");
  EXPECT_TRUE(key->WriteDword("A", 1));
  EXPECT_FALSE(key->Close());
  // Only the folder in the store's place remains, and the file inside it is untouched.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"registry.reg"});
  EXPECT_EQ(ReadFileBytes(path + "/inside"), "x");
}

// Saving through a symbolic link writes the file it points to. The link stays a link, and the
// target keeps its 0640 rights.
TEST(RegistryKey, SavesThroughALinkAndKeepsTheRightsOfTheFile) {
  ScopedTempFolder folder;
  const std::string target = folder.WriteFile("shared.reg", StoreWith(""));
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  const std::string link = folder.Path() + "registry.reg";
  fs::create_symlink(target, link);
  const auto key = FileRegistry(link).CreateKey(kKeyPath);
  ASSERT_TRUE(key);
  EXPECT_TRUE(key->WriteDword("A", 1));
  EXPECT_TRUE(key->Close());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFileBytes(target), StoreWith("\"A\"=dword:00000001\n"));
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// LORVANE_REGISTRY_FILE is used when it is set and not empty. Otherwise an absolute
// XDG_CONFIG_HOME gives <it>/lorvane/registry.reg, with no doubled slash. If it is relative, empty
// or unset, HOME/.config is used instead; nullptr unsets a variable.
TEST(RegistryFileLocation, FollowsTheVariablesInTheirOrder) {
  struct Case {
    const char* file;
    const char* configHome;
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"/tmp/x/store.reg", "/cfg", "/home/u", "/tmp/x/store.reg"},
      {"", "/cfg", "/home/u", "/cfg/lorvane/registry.reg"},
      {nullptr, "/cfg/", "/home/u", "/cfg/lorvane/registry.reg"},
      {nullptr, "relative/cfg", "/home/u", "/home/u/.config/lorvane/registry.reg"},
      {nullptr, "", "/home/u/", "/home/u/.config/lorvane/registry.reg"},
      {nullptr, nullptr, "/home/u", "/home/u/.config/lorvane/registry.reg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ScopedEnvironmentVariable file("LORVANE_REGISTRY_FILE", c.file);
    ScopedEnvironmentVariable configHome("XDG_CONFIG_HOME", c.configHome);
    ScopedEnvironmentVariable home("HOME", c.home);
    EXPECT_EQ(RegistryFileLocation(), c.expected);
  }
  // Without HOME the user database names the home folder.
  ScopedEnvironmentVariable file("LORVANE_REGISTRY_FILE", nullptr);
  ScopedEnvironmentVariable configHome("XDG_CONFIG_HOME", nullptr);
  ScopedEnvironmentVariable home("HOME", nullptr);
  EXPECT_TRUE(RegistryFileLocation().ends_with("/.config/lorvane/registry.reg"));
}

// Each CurrentUserRegistry creates its store at the path set when its key is opened, so both files
// exist afterwards.
TEST(CurrentUserRegistry, LooksTheStoreUpAtEveryOpening) {
  ScopedTempFolder folder;
  for (const char* name : {"first.reg", "second.reg"}) {
    ScopedEnvironmentVariable file("LORVANE_REGISTRY_FILE", (folder.Path() + name).c_str());
    CurrentUserRegistry registry;
    EXPECT_TRUE(registry.CreateKey(kKeyPath));
  }
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"first.reg", "second.reg"}));
}

}  // namespace
}  // namespace lorvane::platform
