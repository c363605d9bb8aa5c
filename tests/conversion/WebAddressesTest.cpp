// The web addresses that a build writes into its documents and hands to the
// desktop are addresses a viewer and a browser can use, on every system the
// program is built for.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <string_view>

#include "lorvane/WebAddresses.h"

namespace lorvane {
namespace {

struct AddressCase {
  std::string_view name;
  std::string_view address;
  bool endsInSlash;
};

TEST(WebAddresses, AreAbsoluteWebAddressesWithoutBlanks) {
  const AddressCase cases[] = {
      {"WebBaseUrl", kWebBaseUrl, true},
      {"MapLayerServiceUrl", kMapLayerServiceUrl, false},
      {"OpenStreetMapSiteUrl", kOpenStreetMapSiteUrl, true},
      {"TargetIconUrl", kTargetIconUrl, false},
      {"home page", kHomepageUrl, true},
  };
  const std::regex absolute(R"(https?://[A-Za-z0-9.\-]+(:[0-9]+)?(/[A-Za-z0-9._~\-/]*)?)");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(std::regex_match(std::string(c.address), absolute)) << c.address;
    EXPECT_EQ(c.address.ends_with('/'), c.endsInSlash) << c.address;
  }
  // A host name, as the map layer is handed it.
  EXPECT_TRUE(std::regex_match(std::string(kTileServerHost), std::regex("[A-Za-z0-9.\\-]+")));
}

}  // namespace
}  // namespace lorvane
