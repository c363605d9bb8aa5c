#include "platform/RegistryText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace lorvane::platform {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kKey = "HKEY_CURRENT_USER\\Software\\Kestrow\\Lorvane";

// A store with every kind of line that the syntax allows.
constexpr std::string_view kRichStore =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "; kept by hand\n"
    "[HKEY_CURRENT_USER\\Software\\Other]\n"
    "\"Path\"=\"C:\\\\Program Files\\\\Other\"\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Kestrow\\Lorvane]\n"
    "@=\"default\"\n"
    "\"IconInfo_Time\"=\"yes\"\n"
    "\"Blob\"=hex(7):41,00,42,00,\\\n"
    "  00,00\n"
    "\"Gone\"=-\n"
    "\"VelocityUnit_kmh\"=dword:00000000\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Kestrow\\Lorvane\\Window]\n"
    "\"Left\"=dword:00000064\n"
    "\n";

TEST(RegistryText, ReadsEveryKindOfValue) {
  const std::optional<RegistryText> text = RegistryText::Parse(kRichStore);
  ASSERT_TRUE(text);
  struct Case {
    std::string_view name;
    std::optional<RegistryValue> value;
  };
  const Case cases[] = {
      {"", RegistryValue{kRegString, "default"}},
      {"IconInfo_Time", RegistryValue{kRegString, "yes"}},
      {"Blob", RegistryValue{7, std::string("A\0B\0\0\0", 6)}},
      {"Gone", std::nullopt},
      {"VelocityUnit_kmh", RegistryValue{kRegDword, std::string(4, '\0')}},
      {"velocityunit_KMH", RegistryValue{kRegDword, std::string(4, '\0')}},
      {"Left", std::nullopt},  // a value of the subkey, not of the key
      {"Path", std::nullopt},  // a value of another key
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RegistryValue* found = text->FindValue(kKey, c.name);
    ASSERT_EQ(found != nullptr, c.value.has_value());
    if (found == nullptr) continue;
    EXPECT_EQ(found->Type, c.value->Type);
    EXPECT_EQ(found->Data, c.value->Data);
  }
  EXPECT_TRUE(text->HasKey("hkey_current_user\\SOFTWARE\\kestrow\\lorvane"));
  EXPECT_FALSE(text->HasKey("HKEY_CURRENT_USER\\Software\\Kestrow"));
  EXPECT_EQ(text->FindValue("HKEY_CURRENT_USER\\Software\\Other", "Path")->Data,
            "C:\\Program Files\\Other");
}

TEST(RegistryText, TheLastAppearanceOfAValueOrKeyCounts) {
  const std::optional<RegistryText> text = RegistryText::Parse(
      "Windows Registry Editor Version 5.00\n"
      "[HKEY_CURRENT_USER\\Software\\Kestrow\\Lorvane]\n"
      "\"A\"=dword:00000001\n"
      "\"A\"=dword:00000002\n"
      "\"B\"=dword:00000001\n"
      "\"C\"=dword:00000001\n"
      "[HKEY_CURRENT_USER\\Software\\Kestrow\\Lorvane]\n"
      "\"b\"=dword:00000003\n"
      "\"C\"=-\n");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->FindValue(kKey, "A")->Data, std::string("\2\0\0\0", 4));
  EXPECT_EQ(text->FindValue(kKey, "B")->Data, std::string("\3\0\0\0", 4));
  EXPECT_EQ(text->FindValue(kKey, "C"), nullptr);
}

TEST(RegistryText, AcceptsTheVariantsThatEditorsWrite) {
  const std::string_view accepted[] = {
      "Windows Registry Editor Version 5.00",
      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\X]\r\n\"A\"=dword:00000001\r\n",
      "\xEF\xBB\xBFWindows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n",
      "Windows Registry Editor Version 5.00 \t\n[HKEY_CURRENT_USER\\X]  \n\"A\" = dword:0000000a "
      "\n",
      "Windows Registry Editor Version 5.00\n   \n;[not a key\n[HKEY_CURRENT_USER\\X]\n",
      "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n\"A\"=DWORD:FFFFFFFF",
      "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n\"A\"=hex:\n",
      "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n\"A\"=hex:01,\\\n\\\n  02\n",
      "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n\"q\\\"\\\\\"=\"a\\\"b\"\n",
      "Windows Registry Editor Version 5.00\n[-HKEY_CURRENT_USER\\X]\n",
  };
  for (std::string_view text : accepted) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(RegistryText::Parse(text));
  }
}

TEST(RegistryText, RefusesTextThatDoesNotFollowTheSyntax) {
  const std::string_view refused[] = {
      "",
      "\n",
      "Windows Registry Editor Version 5.0\n",
      "\nWindows Registry Editor Version 5.00\n",
      "[HKEY_CURRENT_USER\\X]\n\"A\"=dword:00000001\n",
      "Windows Registry Editor Version 5.00\n\"A\"=dword:00000001\n",  // no key yet
      "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X\n",
      "Windows Registry Editor Version 5.00\n[]\n",
      "Windows Registry Editor Version 5.00\nA=1\n",
      "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n \"A\"=dword:00000001\n",
      "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n\"A=dword:00000001\n",
      "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n\"A\"\n",
      "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n\"A\"=\n",
      "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n\"A\"=1\n",
      "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n\"A\"=dword:1\n",
      "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n\"A\"=dword:000000001\n",
      "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n\"A\"=dword:0000000g\n",
      "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n\"A\"=\"open\n",
      "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n\"A\"=\"a\" b\n",
      "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n\"A\"=hex:1\n",
      "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n\"A\"=hex:01,\n",
      "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n\"A\"=hex:01,\\\n",
      "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n\"A\"=hex(x):01\n",
      "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n\"A\"=hex(4)01\n",
      "Windows Registry Editor Version 5.00\r[HKEY_CURRENT_USER\\X]\r",
      "Windows Registry Editor Version 5.00\n;\0\n"sv,
      // What the registry editor itself exports: UTF-16 text.
      "\xFF\xFEW\0i\0n\0"sv,
  };
  for (std::string_view text : refused) {
    SCOPED_TRACE(testing::PrintToString(std::string(text)));
    EXPECT_FALSE(RegistryText::Parse(text));
  }
}

// A store cut off anywhere but at a line break must not be read in part:
// the cut could fall in the middle of a number.
TEST(RegistryText, RefusesAStoreCutOffInsideALine) {
  const std::string store =
      "Windows Registry Editor Version 5.00\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\Kestrow\\Lorvane]\n"
      "\"DisplayOpenStreetMapLayer\"=dword:00000001\n"
      "\"Note\"=\"two words\"\n"
      "\"Blob\"=hex:01,02,\\\n"
      "  03,04\n"
      "\"VelocityUnit_kmh\"=dword:00000000\n";
  for (std::size_t length = 0; length < store.size(); ++length) {
    const bool atLineBreak = length > 0 && (store[length - 1] == '\n' || store[length] == '\n');
    // A byte list cut between two bytes is a shorter list, which nothing can
    // tell from a whole one; numbers have a fixed width for that reason.
    const std::string_view prefix = std::string_view(store).substr(0, length);
    const bool betweenBytes = prefix.ends_with("hex:") || prefix.ends_with("hex:01") ||
                              prefix.ends_with("hex:01,02") || prefix.ends_with("  03");
    if (atLineBreak || betweenBytes) continue;
    SCOPED_TRACE(store.substr(0, length));
    EXPECT_FALSE(RegistryText::Parse(std::string_view(store).substr(0, length)));
  }
}

TEST(RegistryText, WritingANumberChangesOnlyItsOwnLine) {
  std::optional<RegistryText> text = RegistryText::Parse(kRichStore);
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->SetDword(kKey, "iconinfo_time", 1));     // a string before, other case
  EXPECT_TRUE(text->SetDword(kKey, "Blob", 0x12345678));     // over continuation lines
  EXPECT_TRUE(text->SetDword(kKey, "Gone", 0));              // a removed one
  EXPECT_TRUE(text->SetDword(kKey, "VelocityUnit_kmh", 1));  // a number before
  EXPECT_TRUE(text->SetDword(kKey, "New \"one\"\\", 0xFFFFFFFF));
  EXPECT_EQ(text->ToText(),
            "Windows Registry Editor Version 5.00\n"
            "\n"
            "; kept by hand\n"
            "[HKEY_CURRENT_USER\\Software\\Other]\n"
            "\"Path\"=\"C:\\\\Program Files\\\\Other\"\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Kestrow\\Lorvane]\n"
            "@=\"default\"\n"
            "\"iconinfo_time\"=dword:00000001\n"
            "\"Blob\"=dword:12345678\n"
            "\"Gone\"=dword:00000000\n"
            "\"VelocityUnit_kmh\"=dword:00000001\n"
            "\"New \\\"one\\\"\\\\\"=dword:ffffffff\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Kestrow\\Lorvane\\Window]\n"
            "\"Left\"=dword:00000064\n"
            "\n");
  EXPECT_EQ(text->FindValue(kKey, "IconInfo_Time")->Type, kRegDword);
  EXPECT_EQ(text->FindValue(kKey, "New \"one\"\\")->Data, "\xFF\xFF\xFF\xFF");
  // What was written reads back the same after a round through the text.
  const std::optional<RegistryText> again = RegistryText::Parse(text->ToText());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->FindValue(kKey, "Blob")->Data, "\x78\x56\x34\x12");
  EXPECT_EQ(again->FindValue(kKey, "New \"one\"\\")->Data, "\xFF\xFF\xFF\xFF");
}

TEST(RegistryText, NewKeysAndValuesFollowTheLayoutOfTheText) {
  RegistryText fresh = RegistryText::Empty();
  EXPECT_FALSE(fresh.SetDword(kKey, "A", 1));  // no key yet
  EXPECT_TRUE(fresh.AddKey(kKey));
  EXPECT_TRUE(fresh.SetDword(kKey, "A", 1));
  EXPECT_TRUE(fresh.SetDword(kKey, "", 2));
  EXPECT_EQ(fresh.ToText(),
            "Windows Registry Editor Version 5.00\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Kestrow\\Lorvane]\n"
            "\"A\"=dword:00000001\n"
            "@=dword:00000002\n"
            "\n");

  // Line ends as the text has them, and a last line without one gets one.
  std::optional<RegistryText> crlf =
      RegistryText::Parse("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\X]");
  ASSERT_TRUE(crlf);
  EXPECT_TRUE(crlf->SetDword("HKEY_CURRENT_USER\\X", "A", 1));
  EXPECT_TRUE(crlf->AddKey(kKey));
  EXPECT_EQ(crlf->ToText(),
            "Windows Registry Editor Version 5.00\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\X]\r\n"
            "\"A\"=dword:00000001\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Software\\Kestrow\\Lorvane]\r\n"
            "\r\n");
}

TEST(RegistryText, RefusesNamesThatWouldBreakTheSyntax) {
  RegistryText text = RegistryText::Empty();
  EXPECT_FALSE(text.AddKey(""));
  EXPECT_FALSE(text.AddKey("HKEY_CURRENT_USER\\A]\n[B"));
  ASSERT_TRUE(text.AddKey(kKey));
  const std::string before = text.ToText();
  EXPECT_FALSE(text.SetDword(kKey, "A\nB", 1));
  EXPECT_FALSE(text.SetDword(kKey, "A\rB", 1));
  EXPECT_FALSE(text.SetDword(kKey, std::string_view("A\0B", 3), 1));
  EXPECT_EQ(text.ToText(), before);
}

}  // namespace
}  // namespace lorvane::platform
