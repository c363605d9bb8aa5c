// What the window tests share: pumping the window's events, a fixture that
// gives each test its own options store and folder, and logs to convert.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/MainWindow.h"
#include "fakes/FakeRegistry.h"
#include "fakes/RecordingInteraction.h"
#include "support/TempFolder.h"

namespace lorvane::app {

using namespace std::chrono_literals;

// One position at 12:00:00 and one at 12:00:02: a log that converts.
inline constexpr std::string_view kTwoPositions =
    "$GPRMC,120000.00,A,4807.0380,N,01131.0000,E,10.0,84.4,141226,,,A*54\r\n"
    "$GPGGA,120000.00,4807.0380,N,01131.0000,E,1,05,1.5,100.0,M,48.0,M,,*61\r\n"
    "$GPRMC,120002.00,A,4807.0400,N,01131.0100,E,2.0,84.4,141226,,,A*6B\r\n"
    "$GPGGA,120002.00,4807.0400,N,01131.0100,E,1,07,2.5,-5.5,M,0,M,,*62\r\n";

// Handles the window's events (timers and idle work included) until
// `condition` holds or `timeout` has passed; true when it held.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5000ms);

// Handles the window's events for `duration`.
void PumpFor(std::chrono::milliseconds duration);

// Each test gets a folder of its own, an options store in memory, and a
// recorder in place of the message box, the file dialog and the shell.
class WindowTest : public ::testing::Test {
 protected:
  WindowTest();
  ~WindowTest() override;

  // Creates the window for `parameters` (FormCreate runs), without showing it.
  TLorvaneForm& CreateWindow(std::vector<std::string> parameters = {});
  // Creates the window and shows it, as the program does.
  TLorvaneForm& OpenWindow(std::vector<std::string> parameters = {});

  // Writes a file into the test's folder and returns its path.
  std::string WriteFile(std::string_view name, std::string_view bytes = kTwoPositions) const;

  // What the user can do, as the window receives it.
  void SetField(const std::string& text);
  void ClickButton(wxButton* button);
  void ClickConvert() { ClickButton(Form().ConvertButton); }
  void ClickMenu(int id);
  void Drop(const std::vector<std::string>& paths);

  TLorvaneForm& Form() { return *LorvaneForm; }
  static bool WindowGone() { return LorvaneForm == nullptr; }

  support::ScopedTempFolder folder_;
  options::FakeRegistry optionsStore_;
  fakes::RecordingInteraction ui_;
  const placement::PlacementSystem* placement_ = nullptr;
};

// The file field's text.
std::string FieldText(const TLorvaneForm& form);

}  // namespace lorvane::app
