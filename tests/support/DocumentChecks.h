// Checks and helpers for the documents that conversions write.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace lorvane::support {

// Empty when `document` is well-formed XML, else the parser's complaint.
// Always empty in builds without libxml2 (the Windows cross build).
std::string XmlProblem(std::string_view document);

// A golden file of tests/data as the one-line document it stands for. The
// files are kept one element per line, so that a reader (and a failing
// test) sees one element at a time: their line ends are dropped, since
// documents hold none. The build's web addresses and version go in for the
// placeholders (@WEB_BASE_URL@, @MAP_LAYER_SERVICE_URL@, @TILE_SERVER_HOST@,
// @OSM_SITE_URL@, @OSM_SITE_HOST@, @TARGET_ICON_URL@, @PROGRAM_VERSION@).
std::string ExpectedDocument(std::string_view goldenName);

// `document` cut after every '>' that a '<' follows: one element per line.
std::vector<std::string_view> DocumentElements(std::string_view document);

// Success when the two documents are the same bytes; otherwise the failure
// names the first element in which they differ, with both forms of it.
::testing::AssertionResult SameDocument(std::string_view actual, std::string_view expected);

// Every text between `open` and the next `close`, in document order; an
// `open` without a `close` after it ends the list.
std::vector<std::string> Between(std::string_view document, std::string_view open,
                                 std::string_view close);

// The path of a file in tests/data.
std::string TestDataPath(std::string_view name);

}  // namespace lorvane::support
