// The live temporary files of a process: what a document writes under its
// temporary name is noted while it exists, and removing them all at once
// (as a process asked to stop does) leaves nothing behind and touches no
// document already in place, whichever thread does it and whenever.
#include "platform/TemporaryFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/ConversionError.h"
#include "platform/OutputFile.h"
#include "support/TempFolder.h"

namespace lorvane::platform {
namespace {

using support::ReadFileBytes;
using support::ScopedTempFolder;

constexpr std::string_view kEarlierDocument = "an earlier document";

TEST(TemporaryFiles, ADocumentsTemporaryFileIsNotedUntilItIsCommittedOrDropped) {
  ScopedTempFolder folder;
  TemporaryFiles temporaries;
  const std::string committed = folder.Path() + "committed.kml";
  const std::string dropped = folder.Path() + "dropped.kml";
  {
    ReplacingOutputFile document(committed, temporaries);
    ReplacingOutputFile other(dropped, temporaries);
    EXPECT_EQ(temporaries.Count(), 2u);
    document.Write("<kml/>");
    document.Commit();
    EXPECT_EQ(temporaries.Count(), 1u);
  }
  EXPECT_EQ(temporaries.Count(), 0u);
  EXPECT_EQ(ReadFileBytes(committed), "<kml/>");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"committed.kml"});
}

TEST(TemporaryFiles, RemovingAllTakesTheRunningDocumentAndKeepsTheEarlierOne) {
  ScopedTempFolder folder;
  TemporaryFiles temporaries;
  const std::string target = folder.WriteFile("drive.nmea.kml", kEarlierDocument);
  {
    ReplacingOutputFile document(target, temporaries);
    document.Write(std::string(1u << 20, 'x'));
    temporaries.RemoveAll();
    // The conversion writes on into a file without a name, and can no
    // longer put it in place.
    document.Write("more");
    EXPECT_THROW(document.Commit(), ConversionError);
    EXPECT_THROW(ReplacingOutputFile(folder.Path() + "next.kml", temporaries), ConversionError);
  }
  EXPECT_EQ(ReadFileBytes(target), kEarlierDocument);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"drive.nmea.kml"});
}

TEST(TemporaryFiles, AfterRemovingAllNothingIsMadeOrSettled) {
  TemporaryFiles temporaries;
  temporaries.RemoveAll();
  bool ran = false;
  EXPECT_FALSE(temporaries.Create("a", [&] { return ran = true; }));
  EXPECT_FALSE(temporaries.Settle("a", [&] { ran = true; }));
  EXPECT_FALSE(ran);
  EXPECT_EQ(temporaries.Count(), 0u);
}

// Threads that write documents one after another while another thread
// removes all temporary files at some moment: every document is then either
// whole in its place or not there at all, and no temporary file is left,
// wherever the removal fell in a thread's steps.
TEST(TemporaryFiles, RemovalFromAnotherThreadLeavesOnlyWholeDocuments) {
  constexpr int kWriters = 4;
  constexpr std::string_view kContent = "<kml>a whole document</kml>";
  ScopedTempFolder folder;
  TemporaryFiles temporaries;
  std::atomic<int> committed{0};
  std::vector<std::thread> writers;
  for (int writer = 0; writer < kWriters; ++writer) {
    writers.emplace_back([&, writer] {
      for (int n = 0;; ++n) {
        try {
          ReplacingOutputFile document(
              folder.Path() + std::to_string(writer) + "-" + std::to_string(n) + ".kml",
              temporaries);
          document.Write(kContent);
          document.Commit();
          ++committed;
        } catch (const ConversionError&) {
          return;  // the temporary files were removed: this writer is done
        }
      }
    });
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (committed < 20 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  temporaries.RemoveAll();
  for (std::thread& writer : writers) writer.join();

  EXPECT_GE(committed, 20);
  const std::vector<std::string> names = folder.Names();
  EXPECT_EQ(names.size(), static_cast<std::size_t>(committed.load()));
  for (const std::string& name : names) {
    ASSERT_EQ(name.find(".part-"), std::string::npos) << name;
    EXPECT_EQ(ReadFileBytes(folder.Path() + name), kContent) << name;
  }
}

}  // namespace
}  // namespace lorvane::platform
