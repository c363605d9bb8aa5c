// Where and when the drive lies: the view over the whole drive that a
// document with time stamps opens with.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "nmea/TimeStamps.h"

namespace lorvane::nmea {

// The box around the drawn positions and their earliest and latest time
// stamps, gathered position by position.
class DriveSpan {
 public:
  // A drawn position at these degrees; a place that no map has (beyond
  // +-180 or +-90, or not a number) is left out.
  void AddPlace(double longitude, double latitude) noexcept;

  // A time stamp of a drawn position, `stamp` its text. Positions need not
  // come in the order of time: a log may jump back.
  void AddMoment(const Moment& moment, std::string_view stamp);

  bool HasPlace() const noexcept { return hasPlace_; }

  // Appends the LookAt of the whole drive: when time stamps were given, a
  // gx:TimeSpan from the earliest to the latest, which opens the viewer's
  // time slider on the whole drive; then, straight down on the middle of
  // the box, a range from which the whole box is in sight. Nothing when no
  // position was drawn.
  void AppendView(std::string& out) const;

 private:
  bool hasPlace_ = false;
  double west_ = 0;
  double east_ = 0;
  double south_ = 0;
  double north_ = 0;
  std::optional<Moment> first_;
  std::optional<Moment> last_;
  std::string firstText_;
  std::string lastText_;
};

}  // namespace lorvane::nmea
