// AppendFixed's text as a value of its own, for comparing in tests.
#pragma once

#include <string>
#include <string_view>

#include "kml/NumberWriting.h"

namespace lorvane::kml {

inline std::string FixedText(long double value, int width, int precision,
                             std::string_view decimalSeparator) {
  std::string out;
  AppendFixed(out, value, width, precision, decimalSeparator);
  return out;
}

}  // namespace lorvane::kml
