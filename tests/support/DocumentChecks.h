// Checks and helpers for the documents that conversions write.
#pragma once

#include <string>
#include <string_view>

namespace lorvane::support {

// Empty when `document` is well-formed XML, else the parser's complaint.
// Always empty in builds without libxml2 (the Windows cross build).
std::string XmlProblem(std::string_view document);

// A golden file of tests/data with the build's web addresses put in for
// their placeholders (@WEB_BASE_URL@, @MAP_LAYER_SERVICE_URL@,
// @TILE_SERVER_HOST@, @OSM_SITE_URL@, @OSM_SITE_HOST@, @TARGET_ICON_URL@).
// One line end at the end of the file, which editors like to add, is
// dropped: documents hold none.
std::string ExpectedDocument(std::string_view goldenName);

// The path of a file in tests/data.
std::string TestDataPath(std::string_view name);

}  // namespace lorvane::support
