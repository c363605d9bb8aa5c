// The self-contained document's archive, read by Python's zipfile: doc.kml
// first, the icons asked for, then the pictures in the order added, also
// past the 65,535 entries of the classic directory.
#include <gtest/gtest.h>

#include <string>

#include "kml/KmzArchive.h"
#include "platform/FileSystem.h"
#include "platform/OutputFile.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

namespace lorvane::kml {
namespace {

const std::string kPython = "/usr/bin/python3";

TEST(KmzArchive, HoldsTheDocumentTheIconsAskedForAndEveryPictureInOrder) {
  if (!platform::RegularFileExists(kPython)) GTEST_SKIP() << "python3 is not installed";
  support::ScopedTempFolder folder;
  const std::string target = folder.Path() + "drive.kmz";
  constexpr int kPictures = 70'000;
  {
    platform::ReplacingOutputFile document(folder.Path() + "drive.kml");
    document.Write("<kml>a document</kml>\n");
    KmzArchive archive(target);
    for (int i = 0; i < kPictures; ++i) {
      archive.AddPicture("sky/" + std::to_string(i) + ".png", "picture " + std::to_string(i));
    }
    EXPECT_EQ(archive.Commit(document, {"gpswaypointicon.png", "gpsposicon_rect.png"}), target);
  }
  const auto listed = support::RunProgram(
      kPython, {"-c",
                "import sys, zipfile\n"
                "z = zipfile.ZipFile(sys.argv[1])\n"
                "assert z.testzip() is None\n"
                "names = z.namelist()\n"
                "print(len(names), *names[:4])\n"
                "print(z.read('doc.kml').decode(), end='')\n"
                "expected = ['files/sky/%d.png' % i for i in range(int(sys.argv[2]))]\n"
                "assert names[3:] == expected\n"
                "assert z.read(names[-1]) == b'picture %d' % (len(expected) - 1)\n",
                target, std::to_string(kPictures)});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_EQ(listed.out, std::to_string(kPictures + 3) +
                            " doc.kml files/gpsposicon_rect.png files/gpswaypointicon.png "
                            "files/sky/0.png\n<kml>a document</kml>\n");
  // Only the archive: no temporary file is left beside it.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"drive.kmz"}));
}

}  // namespace
}  // namespace lorvane::kml
