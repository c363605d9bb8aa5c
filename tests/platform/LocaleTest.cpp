#include "platform/Locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/ScopedEnvironmentVariable.h"
#include "support/TempFolder.h"

namespace lorvane::platform {
namespace {

TEST(ReadDecimalSeparator, IsAPointOrAComma) {
  const std::string separator = ReadDecimalSeparator();
  EXPECT_TRUE(separator == "." || separator == ",") << separator;
}

TEST(ReadDecimalSeparator, FallsBackToAPointWhenTheSettingsCannotBeRead) {
  struct Case {
    const char* lcAll;
  };
  const Case cases[] = {{"C"}, {"POSIX"}, {"xx_NOWHERE.UTF-8"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lcAll);
    ScopedEnvironmentVariable lcAll("LC_ALL", c.lcAll);
    EXPECT_EQ(ReadDecimalSeparator(), ".");
  }
}

TEST(ReadDecimalSeparator, LeavesTheGlobalLocaleAlone) {
  const std::string cBefore = std::setlocale(LC_ALL, nullptr);
  const std::string cppBefore = std::locale().name();
  {
    ScopedEnvironmentVariable lcAll("LC_ALL", "C.UTF-8");
    ReadDecimalSeparator();
  }
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), cBefore);
  EXPECT_EQ(std::locale().name(), cppBefore);
}

// Makes a German locale available: the system's own when it has one (the
// project's set-up installs it), else one built into `folder`, so the tests
// need neither an installed locale nor root, only the system's locale
// compiler. Then sets LOCPATH where the locale was built, for as long as
// `locpath` lives.
bool ProvideGermanLocale(const support::ScopedTempFolder& folder,
                         std::optional<ScopedEnvironmentVariable>& locpath) {
  try {
    const std::locale installed("de_DE.UTF-8");
    return true;
  } catch (const std::runtime_error&) {
    // Not installed here: built below.
  }
  const std::string command =
      "localedef -i de_DE -f UTF-8 '" + folder.Path() + "de_DE.UTF-8' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  locpath.emplace("LOCPATH", folder.Path().c_str());
  return true;
}

TEST(ReadDecimalSeparator, FollowsAUserLocaleWithADecimalComma) {
  support::ScopedTempFolder folder;
  std::optional<ScopedEnvironmentVariable> locpath;
  if (!ProvideGermanLocale(folder, locpath)) {
    GTEST_SKIP() << "cannot build the de_DE locale (localedef or its sources missing)";
  }
  ScopedEnvironmentVariable lcAll("LC_ALL", "de_DE.UTF-8");
  EXPECT_EQ(ReadDecimalSeparator(), ",");
}

// Conversions on several threads ask for it at once: the settings are read
// at the first call only, never again while the process lives.
TEST(DecimalSeparator, IsReadOncePerProcess) {
  support::ScopedTempFolder folder;
  std::optional<ScopedEnvironmentVariable> locpath;
  std::string first;
  {
    ScopedEnvironmentVariable lcAll("LC_ALL", "C");
    first = DecimalSeparator();
  }
  ASSERT_EQ(first, ".");
  if (!ProvideGermanLocale(folder, locpath)) {
    GTEST_SKIP() << "cannot build the de_DE locale (localedef or its sources missing)";
  }
  ScopedEnvironmentVariable lcAll("LC_ALL", "de_DE.UTF-8");
  ASSERT_EQ(ReadDecimalSeparator(), ",");
  EXPECT_EQ(DecimalSeparator(), ".");
}

}  // namespace
}  // namespace lorvane::platform
