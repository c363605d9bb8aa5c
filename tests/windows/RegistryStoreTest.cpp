// The options store against the real registry of the current user.
#include <aclapi.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "options/OptionBits.h"
#include "options/OptionsStore.h"
#include "platform/RegistryKey.h"

namespace lorvane::options {
namespace {

const std::string kKeyPath(kOptionsKeyPath);

// A value as the registry holds it.
struct RawValue {
  DWORD Type = REG_NONE;
  std::string Data;
};

RawValue Dword(std::uint32_t number) {
  return {REG_DWORD, std::string(reinterpret_cast<const char*>(&number), sizeof number)};
}

RawValue String(std::string_view text) { return {REG_SZ, std::string(text) + '\0'}; }

// Every test starts without the options key and leaves none behind; the
// key of the tests is the program's own, as the store knows no other.
class RealRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { RemoveKey(); }
  void TearDown() override { RemoveKey(); }

  static void RemoveKey() {
    const LONG result = ::RegDeleteTreeA(HKEY_CURRENT_USER, kKeyPath.c_str());
    ASSERT_TRUE(result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND) << result;
  }

  static bool KeyExists() {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, kKeyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
      return false;
    }
    ::RegCloseKey(key);
    return true;
  }

  static DWORD ValueCount() {
    HKEY key = nullptr;
    EXPECT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, kKeyPath.c_str(), 0, KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD count = 0;
    ::RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr,
                       nullptr, nullptr, nullptr);
    ::RegCloseKey(key);
    return count;
  }

  static void Store(const std::string& name, const RawValue& value) {
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, kKeyPath.c_str(), 0, nullptr,
                                REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegSetValueExA(key, name.c_str(), 0, value.Type,
                               reinterpret_cast<const BYTE*>(value.Data.data()),
                               static_cast<DWORD>(value.Data.size())),
              ERROR_SUCCESS);
    ::RegCloseKey(key);
  }

  static std::optional<RawValue> Stored(const std::string& name) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, kKeyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    RawValue value;
    DWORD size = 64;
    value.Data.resize(size);
    const LONG result = ::RegQueryValueExA(key, name.c_str(), nullptr, &value.Type,
                                           reinterpret_cast<BYTE*>(value.Data.data()), &size);
    ::RegCloseKey(key);
    if (result != ERROR_SUCCESS) return std::nullopt;
    value.Data.resize(size);
    return value;
  }
};

TEST_F(RealRegistryTest, FirstStartKeepsTheDefaultsAndCreatesTheEmptyKey) {
  ConversionOptions options;
  LoadOptions(options);
  EXPECT_EQ(Bits(options), kDefaults);
  EXPECT_TRUE(KeyExists());
  EXPECT_EQ(ValueCount(), 0u);
}

TEST_F(RealRegistryTest, LoadReadsNumbersAndStopsAtAValueOfAnotherType) {
  struct Case {
    std::string_view what;
    std::vector<std::pair<std::string, RawValue>> values;
    std::string_view loaded;
  };
  const Case cases[] = {
      {"mph", {{"VelocityUnit_kmh", Dword(0)}}, "11010111111110000"},
      {"geometric height", {{"HeightRepresentsVelocity", Dword(0)}}, "11011011111110000"},
      {"7 is true", {{"DisplayOpenStreetMapLayer", Dword(7)}}, "11111111111110000"},
      {"names in another letter case", {{"velocityunit_KMH", Dword(0)}}, "11010111111110000"},
      {"only some values",
       {{"IconInfo_HDOP", Dword(0)}, {"DisplayGPSNoFixPositionsAsWaypoints", Dword(0)}},
       "10011111110110000"},
      {"IconInfo_Time as a string",
       {{"DisplayGPSNoFixPositionsInTraces", Dword(0)},
        {"DisplayGPSNoFixPositionsAsWaypoints", Dword(0)},
        {"DisplayOpenStreetMapLayer", Dword(1)},
        {"StartGoogleEarthAfterConversion", Dword(0)},
        {"VelocityUnit_kmh", Dword(0)},
        {"HeightRepresentsVelocity", Dword(0)},
        {"IconInfo_Time", String("0")},
        {"IconInfo_Speed", Dword(0)},
        {"IconInfo_Height", Dword(0)},
        {"IconInfo_NumberOfSatellites", Dword(0)},
        {"IconInfo_HDOP", Dword(0)},
        {"IconInfo_PositionOfSatellites", Dword(0)},
        {"IconInfo_AvailableRecordSets", Dword(0)}},
       "00100011111110000"},
      {"eight bytes do not fit the four-byte buffer",
       {{"VelocityUnit_kmh", Dword(0)},
        {"IconInfo_Time", {REG_QWORD, std::string(8, '\0')}},
        {"IconInfo_Speed", Dword(0)}},
       "11010111111110000"},
      {"four bytes of another type",
       {{"VelocityUnit_kmh", Dword(0)},
        {"IconInfo_Time", {REG_BINARY, std::string(4, '\0')}},
        {"IconInfo_Speed", Dword(0)}},
       "11010111111110000"},
      {"a big-endian number is another type",
       {{"IconInfo_Time", {REG_DWORD_BIG_ENDIAN, std::string(4, '\0')}},
        {"IconInfo_Speed", Dword(0)}},
       "11011111111110000"},
      {"a number of two bytes",
       {{"IconInfo_Time", {REG_DWORD, std::string(2, '\0')}}, {"IconInfo_Speed", Dword(0)}},
       "11011111111110000"},
      {"an empty value of no type",
       {{"IconInfo_Time", {REG_NONE, ""}}, {"IconInfo_Speed", Dword(0)}},
       "11011111111110000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveKey();
    for (const auto& [name, value] : c.values) Store(name, value);
    ConversionOptions options;
    LoadOptions(options);
    EXPECT_EQ(Bits(options), c.loaded);
    // Loading never changes a value.
    for (const auto& [name, value] : c.values) {
      const std::optional<RawValue> after = Stored(name);
      ASSERT_TRUE(after) << name;
      EXPECT_EQ(after->Type, value.Type) << name;
      EXPECT_EQ(after->Data, value.Data) << name;
    }
  }
}

TEST_F(RealRegistryTest, SaveWritesAFourByteNumberPerOptionEvenWhenNothingChanged) {
  ConversionOptions options;
  LoadOptions(options);
  SaveOptions(options);
  ASSERT_EQ(ValueCount(), kOptionFields.size());
  const ConversionOptions mph = FromBits("01100101010100000");
  SaveOptions(mph);
  EXPECT_EQ(ValueCount(), kOptionFields.size());
  for (const OptionField& option : kOptionFields) {
    SCOPED_TRACE(option.Name);
    const std::optional<RawValue> value = Stored(std::string(option.Name));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->Type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(value->Data, Dword(mph.*(option.Field) ? 1 : 0).Data);
  }
}

TEST_F(RealRegistryTest, AStringIsReplacedByANumberOnSaveAndThenLoads) {
  Store("VelocityUnit_kmh", Dword(0));
  Store("IconInfo_Time", String("no"));
  Store("IconInfo_Speed", Dword(0));

  ConversionOptions options;
  LoadOptions(options);
  EXPECT_EQ(Bits(options), "11010111111110000");  // the speed stayed at its default
  options.IconInfo_Height = false;               // a click in the menu
  SaveOptions(options);
  const std::optional<RawValue> time = Stored("IconInfo_Time");
  ASSERT_TRUE(time);
  EXPECT_EQ(time->Type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(time->Data, Dword(1).Data);

  // The next start reads all of them, the last one included.
  ConversionOptions next = FromBits("00100000000000000");
  LoadOptions(next);
  EXPECT_EQ(Bits(next), "11010111011110000");
}

// Takes the right to write values away from everybody on the options key, as
// an administrator's policy might; the rights to change the rights and to
// remove the key stay, so that the test can clean up.
class ReadOnlyKey {
 public:
  ReadOnlyKey() {
    HKEY key = nullptr;
    ok_ =
        ::RegCreateKeyExA(HKEY_CURRENT_USER, kKeyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS;
    if (!ok_) return;
    ok_ = ::RegSetValueExA(key, "VelocityUnit_kmh", 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&kZero), sizeof kZero) == ERROR_SUCCESS &&
          SetAccess(key, KEY_READ | WRITE_DAC | DELETE);
    ::RegCloseKey(key);
  }
  ~ReadOnlyKey() {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, kKeyPath.c_str(), 0, WRITE_DAC, &key) == ERROR_SUCCESS) {
      SetAccess(key, KEY_ALL_ACCESS);
      ::RegCloseKey(key);
    }
  }
  ReadOnlyKey(const ReadOnlyKey&) = delete;
  ReadOnlyKey& operator=(const ReadOnlyKey&) = delete;

  bool Made() const { return ok_; }

 private:
  static constexpr DWORD kZero = 0;

  static bool SetAccess(HKEY key, DWORD rights) {
    BYTE everyone[SECURITY_MAX_SID_SIZE];
    DWORD sidSize = sizeof everyone;
    if (!::CreateWellKnownSid(WinWorldSid, nullptr, everyone, &sidSize)) return false;
    EXPLICIT_ACCESSA access{};
    access.grfAccessPermissions = rights;
    access.grfAccessMode = SET_ACCESS;
    access.grfInheritance = NO_INHERITANCE;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    access.Trustee.ptstrName = reinterpret_cast<LPSTR>(everyone);
    PACL acl = nullptr;
    if (::SetEntriesInAclA(1, &access, nullptr, &acl) != ERROR_SUCCESS) return false;
    const DWORD result = ::SetSecurityInfo(
        key, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
        nullptr, nullptr, acl, nullptr);
    ::LocalFree(acl);
    return result == ERROR_SUCCESS;
  }

  bool ok_ = false;
};

TEST_F(RealRegistryTest, AKeyThatMayOnlyBeReadIsNeitherLoadedNorWritten) {
  ReadOnlyKey readOnly;
  ASSERT_TRUE(readOnly.Made());
  platform::CurrentUserRegistry registry;
  if (registry.CreateKey(kOptionsKeyPath)) {
    GTEST_SKIP() << "this system does not enforce the rights of registry keys";
  }
  ConversionOptions options;
  LoadOptions(options);
  EXPECT_EQ(Bits(options), kDefaults);  // the stored mph is not taken
  SaveOptions(FromBits("00000000000000000"));
  EXPECT_EQ(ValueCount(), 1u);
}

TEST(CurrentUserRegistry, RefusesNamesThatTheRegistryCannotTake) {
  platform::CurrentUserRegistry registry;
  EXPECT_FALSE(registry.CreateKey(""));
  EXPECT_FALSE(registry.CreateKey(std::string_view("Software\0Kestrow", 16)));
  const auto key = registry.CreateKey(kOptionsKeyPath);
  ASSERT_TRUE(key);
  const std::string_view withNul("VelocityUnit_kmh\0x", 18);
  EXPECT_FALSE(key->WriteDword(withNul, 1));
  EXPECT_FALSE(key->ValueExists(withNul));
  EXPECT_EQ(key->ReadDword(withNul), std::nullopt);
  EXPECT_TRUE(key->Close());
  EXPECT_TRUE(key->Close());
  EXPECT_FALSE(key->WriteDword("VelocityUnit_kmh", 1));  // closed
  ::RegDeleteTreeA(HKEY_CURRENT_USER, kKeyPath.c_str());
}

}  // namespace
}  // namespace lorvane::options
