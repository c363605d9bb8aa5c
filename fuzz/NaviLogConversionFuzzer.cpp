// Any bytes as a navigation log. A conversion either fails with
// ConversionError and leaves the earlier document as it was, or writes a
// well-formed document that shows what it counted: the entries read are
// entry_1 ... entry_N with a `context` other than "XXX", each drawn entry
// (context 1) is one folder "NaviLogPoint <n>" of three placemarks, in
// order, and one course placemark follows when any entry was read.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/DocumentTree.h"
#include "fuzz/FuzzWorkspace.h"
#include "lognumbers/NumberReading.h"
#include "navilog/NaviLogConversion.h"
#include "navilog/NaviLogEntry.h"
#include "platform/ConversionError.h"
#include "platform/IniFile.h"
#include "placement/OutputPlacement.h"

namespace {

using namespace lorvane;
using fuzz::Require;

constexpr std::string_view kEarlierDocument = "an earlier document";

void RequireNothingElseLeft(const fuzz::FuzzWorkspace& workspace) {
  for (const std::string& name : workspace.Names()) {
    Require(name == "fuzz.navi.log" || name == "fuzz.navi.log.kml",
            "the run left " + name + " behind");
  }
}

// The entry numbers that the document must show as folders, read from the
// log independently of the converter's loop.
struct ExpectedEntries {
  std::int32_t read = 0;
  std::vector<std::string> drawnFolders;
};

ExpectedEntries ReadEntries(std::string_view logBytes) {
  const platform::IniFile log = platform::IniFile::FromBytes(logBytes);
  ExpectedEntries expected;
  for (;;) {
    const std::int32_t entry = expected.read + 1;
    const auto context = log.Find(navilog::EntrySectionName(entry), "context");
    if (!context || *context == navilog::kMissingValue) break;
    expected.read = entry;
    if (lognumbers::ParseInteger(*context).value_or(0) == 1) {
      expected.drawnFolders.push_back("NaviLogPoint " + std::to_string(entry));
    }
  }
  return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::FuzzWorkspace workspace("fuzz.navi.log");
  const std::span<const std::uint8_t> log(data, size);
  workspace.WriteLog(log);
  const std::string documentPath = placement::GetWritableFileName(workspace.LogPath() + ".kml");
  fuzz::WriteWholeFile(documentPath, kEarlierDocument);

  std::int32_t entries = 0;
  try {
    entries = navilog::ConvertNaviLog(workspace.LogPath()).Count;
  } catch (const platform::ConversionError&) {
    Require(fuzz::ReadWholeFile(documentPath) == kEarlierDocument,
            "a failed conversion touched the earlier document");
    RequireNothingElseLeft(workspace);
    return 0;
  }
  RequireNothingElseLeft(workspace);

  const std::string document = fuzz::ReadWholeFile(documentPath);
  const fuzz::DocumentTree tree(document);
  Require(tree.Problem().empty(), "the document is not well-formed XML: " + tree.Problem());

  const ExpectedEntries expected =
      ReadEntries(std::string_view(reinterpret_cast<const char*>(data), size));
  Require(entries == expected.read, "entries " + std::to_string(entries) + " but the log has " +
                                        std::to_string(expected.read));

  const auto tops = fuzz::ChildElements(tree.Root(), "Folder");
  Require(tops.size() == 1, "the document has not one top folder");
  std::vector<std::string> folders;
  for (const xmlNode* folder : fuzz::ChildElements(tops.front(), "Folder")) {
    folders.push_back(fuzz::NameOf(folder));
    Require(fuzz::ChildElements(folder, "Placemark").size() == 3,
            folders.back() + " has not three placemarks");
  }
  Require(folders == expected.drawnFolders, "the drawn entries' folders do not match the log");

  const auto courses = fuzz::ChildElements(tops.front(), "Placemark");
  Require(courses.size() == (entries > 0 ? 1u : 0u), "not one course placemark per read log");
  return 0;
}
