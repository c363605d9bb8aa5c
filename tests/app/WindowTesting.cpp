#include "WindowTesting.h"

#include <wx/app.h>

#include <cstdlib>
#include <thread>

#include "app/WxText.h"

namespace lorvane::app {

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    wxTheApp->Yield(true);
    // Idle work deletes destroyed windows.
    wxTheApp->ProcessIdle();
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
}

void PumpFor(std::chrono::milliseconds duration) {
  PumpUntil([] { return false; }, duration);
}

WindowTest::WindowTest() = default;

WindowTest::~WindowTest() {
  if (LorvaneForm != nullptr) {
    LorvaneForm->Destroy();
    EXPECT_TRUE(PumpUntil(WindowGone)) << "the window outlived its test";
  }
}

TLorvaneForm& WindowTest::CreateWindow(std::vector<std::string> parameters) {
  const FormServices services{ui_, ui_, ui_,
                              placement_ != nullptr ? *placement_ : placement::SystemPlacement(),
                              optionsStore_};
  new TLorvaneForm(std::move(parameters), services);
  return Form();
}

TLorvaneForm& WindowTest::OpenWindow(std::vector<std::string> parameters) {
  TLorvaneForm& form = CreateWindow(std::move(parameters));
  form.Show();
  PumpFor(20ms);
  return form;
}

std::string WindowTest::WriteFile(std::string_view name, std::string_view bytes) const {
  return folder_.WriteFile(name, bytes);
}

void WindowTest::SetField(const std::string& text) {
  Form().GPSLogfileEdit->SetValue(PathToWx(text));
}

void WindowTest::ClickButton(wxButton* button) {
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->ProcessWindowEvent(click);
}

void WindowTest::ClickMenu(int id) {
  wxCommandEvent click(wxEVT_MENU, id);
  click.SetEventObject(&Form());
  Form().ProcessWindowEvent(click);
}

void WindowTest::Drop(const std::vector<std::string>& paths) {
  const int count = static_cast<int>(paths.size());
  auto* files = new wxString[paths.size()];
  for (std::size_t i = 0; i < paths.size(); ++i) files[i] = PathToWx(paths[i]);
  // The event owns the array.
  wxDropFilesEvent drop(wxEVT_DROP_FILES, count, files);
  drop.SetEventObject(&Form());
  Form().ProcessWindowEvent(drop);
}

std::string FieldText(const TLorvaneForm& form) {
  return PathFromWx(form.GPSLogfileEdit->GetValue());
}

}  // namespace lorvane::app
