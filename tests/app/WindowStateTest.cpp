// The window's state and its moves, without a window: what may start while
// what runs, and what follows the end of a command.
#include "app/WindowState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorvane::app {
namespace {

using Activity = WindowState::Activity;
using NextStep = WindowState::NextStep;

// The window brought to each activity by the moves a window makes.
WindowState In(Activity activity) {
  WindowState state;
  switch (activity) {
    case Activity::Idle:
      break;
    case Activity::ChoosingFile:
      state.BeginChoosingFile();
      break;
    case Activity::Dropping:
      state.BeginDrops();
      break;
    case Activity::Converting:
      state.BeginConversion();
      break;
    case Activity::ConvertingDrop:
      state.BeginDrops();
      state.BeginConversion();
      break;
  }
  EXPECT_EQ(state.CurrentActivity(), activity);
  return state;
}

struct StartCase {
  Activity activity;
  bool conversionStarts;
  bool dialogOpens;
  bool dropConvertsNow;
};

constexpr StartCase kStartCases[] = {
    {Activity::Idle, true, true, true},
    {Activity::ChoosingFile, false, false, false},
    {Activity::Dropping, true, false, false},
    {Activity::Converting, false, false, false},
    {Activity::ConvertingDrop, false, false, false},
};

TEST(WindowState, StartsACommandOnlyWhereNoneRunsInTheWay) {
  for (const StartCase& c : kStartCases) {
    SCOPED_TRACE(static_cast<int>(c.activity));
    {
      WindowState state = In(c.activity);
      EXPECT_EQ(state.BeginConversion(), c.conversionStarts);
    }
    {
      WindowState state = In(c.activity);
      EXPECT_EQ(state.BeginChoosingFile(), c.dialogOpens);
    }
    {
      WindowState state = In(c.activity);
      EXPECT_EQ(state.AcceptDrop({"a.nmea"}), c.dropConvertsNow);
      // A drop that is not converted now waits for the running command.
      state = In(c.activity);
      state.AcceptDrop({"a.nmea"});
      EXPECT_EQ(state.TakeQueuedDrop().has_value(), false) << "nothing is taken while busy";
    }
  }
}

TEST(WindowState, AConversionOfADropReturnsToTheDropAndTheDropToIdle) {
  WindowState state = In(Activity::ConvertingDrop);
  EXPECT_TRUE(state.Converting());
  state.EndConversion();
  EXPECT_EQ(state.CurrentActivity(), Activity::Dropping);
  EXPECT_TRUE(state.BeginConversion()) << "the next dropped file";
  state.EndConversion();
  state.EndDrops();
  EXPECT_EQ(state.CurrentActivity(), Activity::Idle);
  EXPECT_FALSE(state.CommandRunning());
}

TEST(WindowState, DropsQueuedWhileBusyComeOneByOneInOrderOnceIdle) {
  WindowState state = In(Activity::Converting);
  EXPECT_FALSE(state.AcceptDrop({"first.nmea"}));
  EXPECT_FALSE(state.AcceptDrop({"second.nmea", "third.nmea"}));
  state.EndConversion();
  ASSERT_EQ(state.AfterCommand(), NextStep::ConvertQueuedDrops);
  EXPECT_EQ(state.TakeQueuedDrop(), std::vector<std::string>{"first.nmea"});
  EXPECT_EQ(state.TakeQueuedDrop(), (std::vector<std::string>{"second.nmea", "third.nmea"}));
  EXPECT_EQ(state.TakeQueuedDrop(), std::nullopt);
  EXPECT_EQ(state.AfterCommand(), NextStep::Nothing);
}

TEST(WindowState, ACloseDuringACommandWaitsForItAndThenEndsTheProgram) {
  for (const Activity activity : {Activity::ChoosingFile, Activity::Dropping, Activity::Converting,
                                  Activity::ConvertingDrop}) {
    SCOPED_TRACE(static_cast<int>(activity));
    WindowState state = In(activity);
    EXPECT_FALSE(state.AcceptDrop({"queued.nmea"}));
    EXPECT_FALSE(state.RequestClose()) << "a running command finishes first";
    EXPECT_TRUE(state.CloseRequested());
    EXPECT_FALSE(state.StopRequested()) << "a close box lets the conversion finish";
    EXPECT_FALSE(state.AcceptDrop({"late.nmea"})) << "drops after the close are forgotten";
    EXPECT_EQ(state.AfterCommand(), NextStep::Nothing) << "still running";
    // The command ends as it would.
    state.EndConversion();
    state.EndChoosingFile();
    state.EndDrops();
    EXPECT_EQ(state.AfterCommand(), NextStep::EndProgram) << "queued drops are not converted";
    EXPECT_TRUE(state.BeginEnding());
    EXPECT_FALSE(state.BeginEnding()) << "the program ends once";
    EXPECT_FALSE(state.BeginConversion());
    EXPECT_EQ(state.TakeQueuedDrop(), std::nullopt);
  }
}

TEST(WindowState, AStopRequestStopsTheRunningConversionAndOutlastsTheCloseQuery) {
  WindowState state = In(Activity::Converting);
  state.RequestStop();
  EXPECT_TRUE(state.StopRequested());
  EXPECT_FALSE(state.RequestClose()) << "the close query that follows keeps the stop";
  EXPECT_TRUE(state.StopRequested());
  state.EndConversion();
  EXPECT_EQ(state.AfterCommand(), NextStep::EndProgram);
}

TEST(WindowState, AnIdleWindowClosesAtOnce) {
  WindowState state;
  EXPECT_TRUE(state.RequestClose());
  EXPECT_TRUE(state.BeginEnding());
  EXPECT_TRUE(state.Ended());
  EXPECT_FALSE(state.RequestClose());
}

TEST(WindowState, TheCommandLineLogWaitsForACommandThatTheUserStartedFirst) {
  WindowState state;
  state.ExpectCommandLineLog();
  ASSERT_TRUE(state.BeginChoosingFile());
  EXPECT_FALSE(state.TakeCommandLineLog());
  EXPECT_TRUE(state.CommandLineLogPending());
  state.EndChoosingFile();
  EXPECT_TRUE(state.TakeCommandLineLog());
  EXPECT_FALSE(state.CommandLineLogPending());
}

}  // namespace
}  // namespace lorvane::app
