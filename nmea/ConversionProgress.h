// What a conversion tells its caller after every sentence.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace lorvane::nmea {

// The state of a run after one sentence. The text that the window's button
// shows is built only when a receiver asks for it: a log has millions of
// sentences, and a receiver that redraws a few dozen times a second would
// otherwise pay for millions of texts that nobody sees.
class ProgressReport {
 public:
  ProgressReport(std::int32_t positionCount, std::uint64_t bytesRead, std::uint64_t size) noexcept
      : positionCount_(positionCount), bytesRead_(bytesRead), size_(size) {}

  // Positions finished so far.
  std::int32_t PositionCount() const noexcept { return positionCount_; }
  // Bytes of the log consumed so far, and the log's size taken at opening.
  std::uint64_t BytesRead() const noexcept { return bytesRead_; }
  std::uint64_t Size() const noexcept { return size_; }

  // (bytes read / size) * 100, computed in double and truncated, in that
  // order: 29 of 100 bytes shows 28. After the last sentence it is 100.
  std::int64_t Percent() const noexcept;

  // Appends "&Convert GPS log and open the KML file in Google Earth -
  // scanning position N ... (P%)", the '&' marking the button's accelerator.
  void AppendText(std::string& out) const;
  std::string Text() const;

 private:
  std::int32_t positionCount_;
  std::uint64_t bytesRead_;
  std::uint64_t size_;
};

// Receives a report after every sentence. A receiver takes either the report
// (and builds the text only when it redraws) or the text itself, which is
// then built for every sentence. An empty callback receives nothing.
class ProgressCallback {
 public:
  ProgressCallback() = default;
  ProgressCallback(std::nullptr_t) noexcept {}  // NOLINT: as std::function allows

  template <typename Receiver>
  requires std::invocable<Receiver&, const ProgressReport&> ProgressCallback(
      Receiver receiver)  // NOLINT: a lambda converts implicitly
      : receiver_(std::move(receiver)) {}

  template <typename Receiver>
  requires(!std::invocable<Receiver&, const ProgressReport&> &&
           std::invocable<Receiver&, std::string_view>)
      ProgressCallback(Receiver receiver)  // NOLINT: a lambda converts implicitly
      : receiver_([receiver = std::move(receiver),
                   text = std::string()](const ProgressReport& report) mutable {
          text.clear();
          report.AppendText(text);
          receiver(std::string_view(text));
        }) {}

  explicit operator bool() const noexcept { return static_cast<bool>(receiver_); }

  // Passes on only every `stride`th report and the last one (where all of
  // the log is read); 1, the default, passes on all. For receivers that
  // show a report now and then: a report passed over costs the conversion
  // a count, not a call.
  void PassEvery(std::uint32_t stride) noexcept { stride_ = stride > 0 ? stride : 1; }

  void operator()(const ProgressReport& report) const {
    if (stride_ > 1 && ++passedOver_ < stride_ && report.BytesRead() != report.Size()) return;
    passedOver_ = 0;
    receiver_(report);
  }

 private:
  std::function<void(const ProgressReport&)> receiver_;
  std::uint32_t stride_ = 1;
  mutable std::uint32_t passedOver_ = 0;  // one conversion calls a callback at a time
};

}  // namespace lorvane::nmea
