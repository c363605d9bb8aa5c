// The window's message box, file dialog and desktop shell in one stand-in
// that records every call, in order.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Interaction.h"

namespace lorvane::fakes {

class RecordingInteraction final : public app::MessageBoxes,
                                   public app::FileChooser,
                                   public app::DesktopShell {
 public:
  struct Call {
    std::string Kind;  // "message", "choose" or "open"
    std::string Text;  // the message or the opened target
    std::string Caption;
    friend bool operator==(const Call&, const Call&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Call& call) {
      return out << call.Kind << "(\"" << call.Text << "\", \"" << call.Caption << "\")";
    }
  };

  std::vector<Call> Calls;
  // What the file dialog answers: a chosen path, or nothing for Cancel.
  std::optional<std::string> ChosenFile;
  // Runs at each call, while a real dialog would be on the screen.
  std::function<void(const Call&)> OnCall;

  void ShowMessage(const std::string& text, const std::string& caption) override {
    Record({"message", text, caption});
  }
  std::optional<std::string> ChooseFile() override {
    Record({"choose", {}, {}});
    return ChosenFile;
  }
  // Whether the desktop opens what it is given.
  bool OpenSucceeds = true;
  bool Open(const std::string& target) override {
    Record({"open", target, {}});
    return OpenSucceeds;
  }

  // The targets opened, in order.
  std::vector<std::string> Opened() const { return Texts("open"); }
  // The message texts shown, in order.
  std::vector<std::string> Messages() const { return Texts("message"); }

 private:
  void Record(Call call) {
    Calls.push_back(call);
    if (OnCall) OnCall(call);
  }
  std::vector<std::string> Texts(const std::string& kind) const {
    std::vector<std::string> texts;
    for (const Call& call : Calls) {
      if (call.Kind == kind) texts.push_back(call.Text);
    }
    return texts;
  }
};

}  // namespace lorvane::fakes
