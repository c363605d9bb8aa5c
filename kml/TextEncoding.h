// Making a text from a log or a file name fit for a UTF-8 document.
#pragma once

#include <string>
#include <string_view>

namespace lorvane::kml {

// `text` as UTF-8: unchanged when it is valid UTF-8 as a whole, otherwise read
// as Windows-1252 (whose five undefined bytes map to the C1 controls of the
// same number) and encoded as UTF-8.
std::string ToUtf8(std::string_view text);

// `text` without any character below code 32.
std::string WithoutControlCharacters(std::string_view text);

}  // namespace lorvane::kml
