// The self-contained document's archive, read by Python's zipfile: doc.kml
// first, its head and then its body, whole, then the icons asked for in the
// icons' order, and nothing else.
#include <gtest/gtest.h>

#include <string>

#include "kml/KmzArchive.h"
#include "platform/FileSystem.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

namespace lorvane::kml {
namespace {

const std::string kPython = "/usr/bin/python3";

TEST(KmzArchive, HoldsTheDocumentAndTheIconsAskedFor) {
  if (!platform::RegularFileExists(kPython)) GTEST_SKIP() << "python3 is not installed";
  support::ScopedTempFolder folder;
  const std::string target = folder.Path() + "drive.kmz";
  // Several of the compression's blocks, so that their seams are read too.
  std::string text = "<kml>";
  for (int i = 0; text.size() < 3'500'000; ++i)
    text += "<Placemark>" + std::to_string(i) + "</Placemark>";
  text += "</kml>\n";
  {
    KmzArchive archive(target);
    // The body is written first, the head once it is known.
    const std::size_t headLength = 5;
    for (std::size_t at = headLength; at < text.size(); at += 65'536) {
      archive.Body().Append(std::string_view(text).substr(at, 65'536));
    }
    archive.Head().Append(std::string_view(text).substr(0, headLength));
    EXPECT_EQ(archive.Commit({"gpswaypointicon.png", "gpsposicon_rect.png"}), target);
  }
  const auto listed = support::RunProgram(
      kPython, {"-c",
                "import sys, zipfile, hashlib\n"
                "z = zipfile.ZipFile(sys.argv[1])\n"
                "assert z.testzip() is None\n"
                "print(*z.namelist())\n"
                "print(len(z.read('doc.kml')), hashlib.sha256(z.read('doc.kml')).hexdigest())\n"
                "assert all(z.read(n)[:4] == b'\\x89PNG' for n in z.namelist()[1:])\n",
                target});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  const auto hashed =
      support::RunProgram(kPython, {"-c",
                                    "import sys, hashlib\n"
                                    "data = open(sys.argv[1], 'rb').read()\n"
                                    "print(len(data), hashlib.sha256(data).hexdigest())\n",
                                    folder.WriteFile("expected.kml", text)});
  ASSERT_EQ(hashed.exitCode, 0) << hashed.err;
  EXPECT_EQ(listed.out,
            "doc.kml files/gpsposicon_rect.png files/gpswaypointicon.png\n" + hashed.out);
  // Only the archive and the text the test wrote: no temporary file is left
  // beside it.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"drive.kmz", "expected.kml"}));
}

}  // namespace
}  // namespace lorvane::kml
