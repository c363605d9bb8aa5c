#include "nmea/Statistics.h"

#include "kml/KmlEscaping.h"
#include "kml/NumberWriting.h"
#include "kml/TextEncoding.h"
#include "lorvane/WebAddresses.h"
#include "platform/FileSystem.h"

namespace lorvane::nmea {
namespace {

constexpr std::string_view kNoStatistics = "no statistic available";

}  // namespace

std::string StatisticsText(const PositionTotals& totals, std::string_view decimalSeparator,
                           std::string_view logPath) {
  std::string text = "This&nbsp;GPS&nbsp;track&nbsp;was&nbsp;created&nbsp;by&nbsp;<A HREF=\"" +
                     std::string(kWebBaseUrl) + "\">Lorvane</A><BR>";
  // Division by zero does not fail in floating point; without positions
  // there is no average to show.
  if (totals.Count == 0) {
    text += kNoStatistics;
    return text;
  }
  const auto count = static_cast<double>(totals.Count);
  kml::AppendInteger(text, totals.Count);
  text += " positions listed<BR>";
  text += "average&nbsp;number&nbsp;of&nbsp;satellites:&nbsp;";
  kml::AppendFixed(text, static_cast<double>(totals.SatellitesUsedSum) / count, 3, 1,
                   decimalSeparator);
  text += "&nbsp;/&nbsp;";
  kml::AppendFixed(text, static_cast<double>(totals.SatellitesSeenSum) / count, 3, 1,
                   decimalSeparator);
  text += "<BR>";
  text += "average HDOP: ";
  kml::AppendFixed(text, totals.HdopSum / static_cast<long double>(totals.Count), 5, 3,
                   decimalSeparator);
  text += "<BR><BR>";
  text += "file : ";
  const std::string_view fileName = logPath.substr(platform::FileNameStart(logPath));
  kml::AppendHtmlEscaped(text, kml::WithoutControlCharacters(kml::ToUtf8(fileName)));
  return text;
}

}  // namespace lorvane::nmea
