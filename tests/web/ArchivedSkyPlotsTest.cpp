// The sky plots that a self-contained document carries are the site's own:
// for the lists of the sample's pop-ups, the picture in the archive and the
// one the site draws have the same pixels.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "support/PngPixels.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"
#include "support/ZipContents.h"
#include "web/Site.h"

namespace lorvane::web {
namespace {

TEST(ArchivedSkyPlots, AreTheSitesPicturesOfTheSameLists) {
  support::ScopedTempFolder folder;
  const std::string log = folder.WriteFile(
      "sample.nmea", support::ReadFileBytes(LORVANE_SOURCE_DIR "/examples/sample.nmea"));
  const auto run = support::RunProgram(LORVANE_CONVERT_PROGRAM,
                                       {"--defaults", "--option", "SelfContainedDocument=on", log});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string problem;
  const auto members = support::ReadZipMembers(support::ReadFileBytes(log + ".kmz"), problem);
  ASSERT_FALSE(members.empty()) << problem;
  std::map<std::string, const std::string*> entries;
  for (const auto& member : members) entries[member.Name] = &member.Data;
  const std::string& document = members.front().Data;

  SiteSettings settings;
  settings.FilesFolder = folder.Path();
  settings.Version = "1.5.0.7";
  Site site(settings);
  std::set<std::string> compared;
  // Each pop-up's link carries the list; its picture follows it.
  for (std::size_t at = document.find("&Sat="); at != std::string::npos && compared.size() < 40;
       at = document.find("&Sat=", at + 1)) {
    const std::string list = document.substr(at + 5, document.find('&', at + 5) - at - 5);
    const std::size_t pathStart = document.find("<IMG SRC='", at) + 10;
    const std::string path = document.substr(pathStart, document.find('\'', pathStart) - pathStart);
    if (!compared.insert(path).second) continue;
    SCOPED_TRACE(list);
    ASSERT_TRUE(entries.contains(path)) << path;
    const Answer answer = site.Respond("/lorvane/satviewimage.php4?Sat=" + list);
    const auto fromSite = support::ReadPngPixels(answer.Body);
    const auto fromArchive = support::ReadPngPixels(*entries[path]);
    ASSERT_TRUE(fromSite.has_value());
    ASSERT_TRUE(fromArchive.has_value());
    EXPECT_EQ(fromArchive->Width, 200);
    EXPECT_TRUE(fromSite->Pixels == fromArchive->Pixels) << path;
  }
  EXPECT_EQ(compared.size(), 40u);
}

}  // namespace
}  // namespace lorvane::web
