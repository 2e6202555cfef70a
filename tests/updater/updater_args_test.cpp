// The updater's command line, as Kestrune.exe's exit builds it.
#include <gtest/gtest.h>

#include "updater/updater_args.h"

namespace kestrune {
namespace {

TEST(UpdaterArguments, NeedThreeAndIgnoreTheRest) {
  EXPECT_FALSE(ParseUpdaterArguments({}).has_value());
  EXPECT_FALSE(ParseUpdaterArguments({"42", "C:\\new.exe"}).has_value());
  const auto parsed = ParseUpdaterArguments({"42", "C:\\Temp Files\\new.exe", "C:\\My Apps\\Kestrune.exe", "x"});
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->processId, 42u);
  EXPECT_EQ(parsed->downloadedFile, "C:\\Temp Files\\new.exe");
  EXPECT_EQ(parsed->targetExecutable, "C:\\My Apps\\Kestrune.exe");
}

TEST(UpdaterArguments, ProcessIdReadsLikeTheRuntimeAndNamesNoProcessOtherwise) {
  const std::pair<const char*, uint32_t> cases[] = {
      {"4242", 4242}, {"  17abc", 17}, {"+8", 8}, {"abc", 0}, {"", 0}, {"-5", 0},
      {"4294967295", 4294967295u}, {"4294967296", 0}, {"99999999999999999999", 0},
  };
  for (const auto& [text, id] : cases) EXPECT_EQ(ParseProcessId(text), id) << text;
}

TEST(UpdaterArguments, TheCopyGoesBesideTheTarget) {
  EXPECT_EQ(ReplacementTempPath("C:\\My Apps\\Kestrune.exe"), "C:\\My Apps\\Kestrune.exe.update");
}

}  // namespace
}  // namespace kestrune
