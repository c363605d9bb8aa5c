// The texts that open and close every document Lorvane writes.
#pragma once

#include <string_view>

namespace lorvane::kml {

inline constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
inline constexpr std::string_view kKmlStartTag = "<kml xmlns=\"http://earth.google.com/kml/2.1\">";
// A document with time stamps declares KML 2.2, whose readers know the time
// elements, and Google's extensions for the track with time and the view's
// time span.
inline constexpr std::string_view kKml22StartTag =
    "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:gx=\"http://www.google.com/kml/ext/2.2\">";
inline constexpr std::string_view kKmlEndTag = "</kml>";

}  // namespace lorvane::kml
