#include "kml/KmlEscaping.h"
#include "kml/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace lorvane::kml {
namespace {

struct EscapeCase {
  std::string_view text;
  std::string_view xml;
  std::string_view html;
  std::string_view cdata;
};

TEST(KmlEscaping, WritesEachPlaceItsSafeForm) {
  const EscapeCase cases[] = {
      {"12:34:56", "12:34:56", "12:34:56", "12:34:56"},
      {"a&b<c>d", "a&amp;b&lt;c&gt;d", "a&amp;b&lt;c&gt;d", "a&b<c>d"},
      {"\"q\" 'a'", "\"q\" 'a'", "&quot;q&quot; &#39;a&#39;", "\"q\" 'a'"},
      {"x]]>y", "x]]&gt;y", "x]]&gt;y", "x]]]]><![CDATA[>y"},
      {"]]>]]>", "]]&gt;]]&gt;", "]]&gt;]]&gt;", "]]]]><![CDATA[>]]]]><![CDATA[>"},
      {std::string_view("a\x01\x1b"
                        "b\tc",
                        6),
       "ab\tc", "ab\tc", "ab\tc"},
      {"\xef\xbf\xbe|\xef\xbf\xbf|\xef\xbf\xbd", "||\xef\xbf\xbd", "||\xef\xbf\xbd",
       "||\xef\xbf\xbd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string xml, html, cdata;
    AppendXmlEscaped(xml, c.text);
    AppendHtmlEscaped(html, c.text);
    AppendCdataSafe(cdata, c.text);
    EXPECT_EQ(xml, c.xml);
    EXPECT_EQ(html, c.html);
    EXPECT_EQ(cdata, c.cdata);
  }
}

TEST(KmlEscaping, PercentEncodesAllButUnreservedCharacters) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"12:34:56", "12:34:56"},           {"-11.5166666666667", "-11.5166666666667"},
      {"a b&c=d'e", "a%20b%26c%3Dd%27e"}, {"~_.", "~_."},
      {"\x7f\xc3\xa4/", "%7F%C3%A4%2F"},
  };
  for (const auto& [text, encoded] : cases) {
    std::string out;
    AppendPercentEncoded(out, text);
    EXPECT_EQ(out, encoded) << text;
  }
}

TEST(KmlEscaping, ReadsTextThatIsNotUtf8AsWindows1252) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"plain.nmea", "plain.nmea"},
      {"M\xc3\xbcnchen.nmea", "M\xc3\xbcnchen.nmea"},    // valid UTF-8 stays
      {"M\xfcnchen.nmea", "M\xc3\xbcnchen.nmea"},        // Latin letter
      {"\x80\x81\x9f", "\xe2\x82\xac\xc2\x81\xc5\xb8"},  // euro, undefined, Y diaeresis
      {"\xc3", "\xc3\x83"},                              // cut-off sequence
      {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xe2\x82\xac"},  // encoded surrogate
  };
  for (const auto& [text, utf8] : cases) {
    EXPECT_EQ(ToUtf8(text), utf8) << text;
  }
}

TEST(KmlEscaping, DropsEveryControlCharacterFromFileNames) {
  EXPECT_EQ(WithoutControlCharacters(std::string_view("a\tb\nc\x1f\x7f", 7)), "abc\x7f");
}

}  // namespace
}  // namespace lorvane::kml
