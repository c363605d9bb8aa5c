// What a converter hands back: the document it wrote and what it counted.
#pragma once

#include <cstdint>
#include <string>

namespace lorvane::kml {

struct WrittenDocument {
  // Positions (or navigation-log entries) converted; 0 for a log without any.
  std::int32_t Count = 0;
  // Where the document is, as the run put it in place; empty when the run
  // wrote no document (there was no log to read).
  std::string Path;
  // The placemarks that the document holds: what viewers that import a
  // limited number of features count.
  std::int64_t Placemarks = 0;
};

}  // namespace lorvane::kml
