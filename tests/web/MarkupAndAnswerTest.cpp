// Escaping on the way into HTML and XML, entity tags, and the picture cache.
#include <gtest/gtest.h>

#include <memory>

#include "web/Answer.h"
#include "web/AnswerCache.h"
#include "web/MarkupText.h"

namespace lorvane::web {
namespace {

std::string Escaped(std::string_view text) {
  std::string out;
  AppendMarkupEscaped(out, text);
  return out;
}

TEST(AppendMarkupEscaped, WritesEveryTextSafelyForHtmlAndXml) {
  struct Case {
    std::string text;
    std::string escaped;
  };
  const Case cases[] = {
      {"08:17:29", "08:17:29"},
      {"<script>alert('x')</script>", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
      {"a\"b&c", "a&quot;b&amp;c"},
      {"]]>", "]]&gt;"},
      {"tab\tand\nline", "tab\tand\nline"},
      {std::string("nul\0bell\x07", 9), "nulbell"},
      {"gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x9B\xB0",
       "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x9B\xB0"},
      // Bytes that are no UTF-8 each become U+FFFD.
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"\xC3", "\xEF\xBF\xBD"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                  // overlong '/'
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                  // a surrogate
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // above U+10FFFF
      {"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Escaped(c.text), c.escaped);
  }
}

TEST(EntityTag, IsAQuotedHashOfTheBytes) {
  const std::string tag = EntityTag("picture");
  EXPECT_EQ(tag.size(), 18u);
  EXPECT_EQ(tag.front(), '"');
  EXPECT_EQ(tag.back(), '"');
  EXPECT_EQ(tag, EntityTag("picture"));
  EXPECT_NE(tag, EntityTag("picturf"));
  EXPECT_NE(EntityTag(""), EntityTag(std::string(1, '\0')));
}

TEST(IfNoneMatchHolds, MatchesListedWeakAndWildcardTags) {
  const std::string tag = "\"0123456789abcdef\"";
  struct Case {
    std::string header;
    bool holds;
  };
  const Case cases[] = {
      {tag, true},
      {"W/" + tag, true},
      {"\"other\", " + tag, true},
      {" \"other\" ,\t" + tag + " ", true},
      {"*", true},
      {"", false},
      {"\"other\"", false},
      {"0123456789abcdef", false},
      {tag.substr(0, 17), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    EXPECT_EQ(IfNoneMatchHolds(c.header, tag), c.holds);
  }
  EXPECT_FALSE(IfNoneMatchHolds("*", ""));
}

std::shared_ptr<const Answer> Picture(std::size_t bytes) {
  return std::make_shared<const Answer>(KeptAnswer(kPngType, std::string(bytes, 'p'), kKeepLong));
}

TEST(AnswerCache, DropsTheAnswerUsedLongestAgoWhenFull) {
  // Room for three pictures of 3,000 bytes, not for four.
  AnswerCache cache(3 * AnswerCache::EntryBytes("a", *Picture(3000)) + 100);
  cache.Keep("a", Picture(3000));
  cache.Keep("b", Picture(3000));
  cache.Keep("c", Picture(3000));
  ASSERT_TRUE(cache.Find("a"));  // now "b" is the oldest
  cache.Keep("d", Picture(3000));
  EXPECT_TRUE(cache.Find("a"));
  EXPECT_FALSE(cache.Find("b"));
  EXPECT_TRUE(cache.Find("c"));
  EXPECT_TRUE(cache.Find("d"));
  EXPECT_EQ(cache.Entries(), 3u);
}

TEST(AnswerCache, StaysWithinItsBytes) {
  // Room for three pictures of 3,000 bytes and their bookkeeping.
  const std::size_t room = 3 * AnswerCache::EntryBytes("key49", *Picture(3000)) + 50;
  AnswerCache cache(room);
  for (int i = 0; i < 50; ++i) cache.Keep("key" + std::to_string(i), Picture(3000));
  EXPECT_LE(cache.Bytes(), room);
  EXPECT_EQ(cache.Entries(), 3u);
  EXPECT_TRUE(cache.Find("key49"));
  cache.Keep("huge", Picture(room));  // larger than the whole cache: not kept
  EXPECT_FALSE(cache.Find("huge"));
  EXPECT_TRUE(cache.Find("key49"));
  cache.Keep("key49", Picture(100));  // replaced, not kept twice
  EXPECT_EQ(cache.Find("key49")->Body.size(), 100u);
  EXPECT_LE(cache.Bytes(), room);
  // Many small answers are bounded by their bookkeeping too.
  for (int i = 0; i < 1000; ++i) cache.Keep("small" + std::to_string(i), Picture(1));
  EXPECT_LE(cache.Bytes(), room);
  EXPECT_LT(cache.Entries(), 100u);

  AnswerCache none(0);
  none.Keep("a", Picture(1));
  EXPECT_FALSE(none.Find("a"));
}

}  // namespace
}  // namespace lorvane::web
