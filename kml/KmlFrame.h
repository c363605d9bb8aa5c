// The texts that open and close every document Lorvane writes.
#pragma once

#include <string_view>

namespace lorvane::kml {

inline constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
inline constexpr std::string_view kKmlStartTag = "<kml xmlns=\"http://earth.google.com/kml/2.1\">";
inline constexpr std::string_view kKmlEndTag = "</kml>";

}  // namespace lorvane::kml
