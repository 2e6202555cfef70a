#include "base/text_convert.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

struct Utf8Case {
  const char* name;
  std::string utf8;
  std::u16string utf16;  // with U+FFFD where the input is malformed
  bool valid;
};

TEST(TextConvert, Utf8ToUtf16FollowsOneRuleForMalformedInput) {
  const Utf8Case cases[] = {
      {"empty", "", u"", true},
      {"ascii", "DCS.exe", u"DCS.exe", true},
      {"hangul", "\xED\x95\x9C\xEA\xB8\x80", u"\uD55C\uAE00", true},
      {"astral", "\xF0\x9F\x98\x80", u"\U0001F600", true},
      {"lone continuation", "a\x80z", u"a\uFFFDz", false},
      {"truncated at end", "a\xED\x95", u"a\uFFFD\uFFFD", false},
      {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD", false},
      {"surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
      {"embedded zero kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3), true},
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(Utf8ToUtf16Strict(c.utf8).has_value(), c.valid);
    if (c.valid) EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
  }
}

TEST(TextConvert, Utf16ToUtf8ReplacesUnpairedSurrogates) {
  EXPECT_EQ(Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD83D)) + u"x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xDE00))), "\xEF\xBF\xBD");
}

TEST(TextConvert, WideFormsRoundTrip) {
  const std::string text = "Saved Games\\\xED\x95\x9C \xF0\x9F\x98\x80";
  EXPECT_EQ(Narrow(Widen(text)), text);
  EXPECT_FALSE(WidenStrict("bad\xFF").has_value());
  EXPECT_EQ(Widen("bad\xFF"), L"bad\uFFFD");
}

}  // namespace
}  // namespace kestrune
