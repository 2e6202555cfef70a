// The update information parser and the version numbers, with hand-written files and versions.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <optional>
#include <string>

#include "update/update_info.h"

namespace kestrune {
namespace {

struct ParseCase {
  const char* name;
  std::string text;
  std::optional<UpdateInfo> expected;
};

const UpdateInfo kOffer{"2026-12-01", "http://127.0.0.1:8123/mobile/Kestrune.exe", 1234567, "3.2.0.0"};

class ParseUpdateInfoTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseUpdateInfoTable, GivesTheFieldsOrNothing) {
  const ParseCase& c = GetParam();
  EXPECT_EQ(ParseUpdateInfo(c.text), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ParseUpdateInfoTable,
    ::testing::Values(
        ParseCase{"lf", "date: 2026-12-01\nname: http://127.0.0.1:8123/mobile/Kestrune.exe\nsize: 1234567\n"
                        "version: 3.2.0.0\n",
                  kOffer},
        ParseCase{"crlf", "date: 2026-12-01\r\nname: http://127.0.0.1:8123/mobile/Kestrune.exe\r\nsize: 1234567\r\n"
                          "version: 3.2.0.0\r\n",
                  kOffer},
        ParseCase{"fourth line without its LF",
                  "date: 2026-12-01\nname: http://127.0.0.1:8123/mobile/Kestrune.exe\nsize: 1234567\nversion: 3.2.0.0",
                  std::nullopt},
        ParseCase{"a fifth line is ignored",
                  "date: 2026-12-01\nname: http://127.0.0.1:8123/mobile/Kestrune.exe\nsize: 1234567\n"
                  "version: 3.2.0.0\nversion: 9.9.9.9\n",
                  kOffer},
        ParseCase{"size reading stops at the first other character", "date: d\nname: n\nsize: 12abc\nversion: 1\n",
                  UpdateInfo{"d", "n", 12, "1"}},
        ParseCase{"size without digits, with a sign, with blanks", "date: d\nname: n\nsize: \t-7 \nversion: 1\n",
                  UpdateInfo{"d", "n", -7, "1"}},
        ParseCase{"size beyond 64 bits stays at the largest", "date: d\nname: n\nsize: 99999999999999999999999\nversion: 1\n",
                  UpdateInfo{"d", "n", INT64_MAX, "1"}},
        ParseCase{"size just past the largest", "date: d\nname: n\nsize: -9223372036854775808\nversion: 1\n",
                  UpdateInfo{"d", "n", -INT64_MAX, "1"}},
        ParseCase{"the largest size", "date: d\nname: n\nsize: 9223372036854775807\nversion: 1\n",
                  UpdateInfo{"d", "n", INT64_MAX, "1"}},
        ParseCase{"size of letters is 0", "date: d\nname: n\nsize: abc\nversion: \n", UpdateInfo{"d", "n", 0, ""}},
        ParseCase{"every occurrence of the key is removed", "date: a date: b\nname: x name: y\nsize: 5\nversion: 1.2\n",
                  UpdateInfo{"a  b", "x  y", 5, "1.2"}},
        ParseCase{"lines are taken by position, not by key", "date: d\nversion: 2\nsize: 5\nname: n\n",
                  UpdateInfo{"d", "version: 2", 5, "name: n"}},
        ParseCase{"no blank after date:", "date:2026\nname: n\nsize: 5\nversion: 1\n", std::nullopt},
        ParseCase{"leading blank", " date: 2026\nname: n\nsize: 5\nversion: 1\n", std::nullopt},
        ParseCase{"an HTML error page", "<html><body>404</body></html>\n\n\n\n", std::nullopt},
        ParseCase{"empty", "", std::nullopt},
        ParseCase{"only the start", "date: ", std::nullopt}),
    [](const auto& info) {
      std::string name;
      for (const char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// The whole read limit: a file of exactly 4096 bytes in a heap block of that size (ASan sees any read past it),
// with its fourth LF as the very last byte; one byte more pushes the LF beyond the limit.
TEST(ParseUpdateInfo, ReadsAtMostTheLimitAndNothingPastIt) {
  const std::string head = "date: d\nname: n\nsize: 5\nversion: ";
  const size_t padding = kUpdateInfoReadLimit - head.size() - 1;
  const auto block = std::make_unique<char[]>(kUpdateInfoReadLimit);
  std::string text = head + std::string(padding, '7') + "\n";
  ASSERT_EQ(text.size(), kUpdateInfoReadLimit);
  std::copy(text.begin(), text.end(), block.get());
  const auto info = ParseUpdateInfo(std::string_view(block.get(), kUpdateInfoReadLimit));
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->version, std::string(padding, '7'));

  const std::string longer = head + std::string(padding + 1, '7') + "\n";
  EXPECT_FALSE(ParseUpdateInfo(longer).has_value());
}

struct VersionCase {
  const char* current;
  const char* offered;
  bool newer;
};

TEST(Versions, CompareAsUnsignedPackedBytes) {
  const VersionCase cases[] = {
      {"3.1.1.1", "3.2.0.0", true},    {"3.2.0.0", "3.2.0.0", false},     {"3.9.255.255", "3.10", true},
      {"3.1", "3.256", false},         {"3.2.0.0", "3.2.0.0.9", false},   {"3.1.1.1", "3,2,0,0", true},
      {"", "3.2.0.0", false},          {"3.1.1.1", "", false},            {"0.0.0.0", "0.0.0.1", true},
      {"255.0.0.0", "254.255.255.255", false},
  };
  for (const VersionCase& c : cases) {
    EXPECT_EQ(IsNewerVersion(c.current, c.offered), c.newer) << c.current << " -> " << c.offered;
  }
}

TEST(Versions, PackEachPartIntoOneByte) {
  EXPECT_EQ(ParseVersion("3.1.1.1"), 0x03010101u);
  EXPECT_EQ(ParseVersion("3.10"), 0x030A0000u);
  EXPECT_EQ(ParseVersion("3.256"), 0x03000000u);
  EXPECT_EQ(ParseVersion("3.2.0.0.9"), 0x03020000u);
  EXPECT_EQ(ParseVersion("3,2,0,0"), 0x03020000u);
  EXPECT_EQ(ParseVersion(""), 0u);
  EXPECT_EQ(ParseVersion("beta"), 0u);
  EXPECT_EQ(ParseVersion(" 4.x5.6"), 0x04000600u);
  EXPECT_EQ(ParseVersion("1." + std::string(300, '9')), 0u);  // longer than a version text may be
  EXPECT_EQ(ParseVersion("1.2.3." + std::string(200, '9')), 0x010203FFu);  // 10^200 - 1 is 255 modulo 256
  EXPECT_EQ(FormatVersion(0x03010101u), "3.1.1.1");
  EXPECT_EQ(FormatVersion(0xFF000A00u), "255.0.10.0");
}

TEST(UpdateInfoUrl, IsTheInformationFileUnderTheBase) {
  EXPECT_EQ(UpdateInfoUrl("http://127.0.0.1:8123"), "http://127.0.0.1:8123/mobile/Kestrunex64.txt");
  EXPECT_EQ(UpdateInfoUrl("http://127.0.0.1:8123/ "), "http://127.0.0.1:8123/mobile/Kestrunex64.txt");
  EXPECT_EQ(UpdateInfoUrl(kDefaultUpdateServer), "http://update.kestrune.invalid/mobile/Kestrunex64.txt");
}

TEST(IsCompleteDownload, NeedsStatus200AndThreeEqualSizes) {
  struct Case {
    DownloadOutcome outcome;
    int64_t size;
    bool complete;
  } const cases[] = {
      {{200, 1000, 1000}, 1000, true},
      {{200, 600, 1000}, 1000, false},          // the connection was cut
      {{200, 1000, 1000}, 999, false},          // Content-Length differs from the size line
      {{200, 1000, std::nullopt}, 1000, false}, // no Content-Length
      {{404, 1000, 1000}, 1000, false},
      {{200, 0, 0}, 0, false},                  // nothing offered
      {{200, 5, 5}, -5, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsCompleteDownload(c.outcome, c.size), c.complete)
        << c.outcome.status << " " << c.outcome.received << " " << c.size;
  }
}

}  // namespace
}  // namespace kestrune
