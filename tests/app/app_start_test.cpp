#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_start.h"
#include "mainwnd/dpi_scale.h"

namespace kestrune {
namespace {

TEST(StartDecision, ArgumentsAndAutoUpdate) {
  struct Case {
    std::vector<std::string> arguments;
    int autoUpdate;
    bool runUpdateDialog;
    bool skip;
  };
  const Case cases[] = {
      {{}, 1, true, false},
      {{}, 0, false, false},
      {{"skip"}, 1, false, true},
      {{"skip"}, 0, false, true},
      {{"SKIP"}, 1, false, false},
      {{"skip", "more"}, 1, false, false},
      {{"other"}, 1, false, false},
      {{"skip "}, 1, false, false},
  };
  for (const Case& c : cases) {
    const StartDecision d = DecideStart(c.arguments, c.autoUpdate);
    EXPECT_EQ(d.runUpdateDialog, c.runUpdateDialog) << c.arguments.size();
    EXPECT_EQ(d.startedWithSkip, c.skip) << c.arguments.size();
  }
}

TEST(ProductVersion, PacksFourPartsIntoBytes) {
  struct Case {
    const char* text;
    uint32_t packed;
  };
  const Case cases[] = {
      {"3.1.1.1", 0x03010101u},
      {"3, 1, 1, 1", 0x03010101u},
      {"10.20.30.40.50", 0x0A141E28u},
      {"3.1.1", 0},
      {"", 0},
      {"...", 0},
      {"255.0.0.1", 0xFF000001u},
      // A part beyond 255 keeps only its low byte instead of spilling into the part before it.
      {"1.256.2.3", 0x01000203u},
      {"1.2.3.300", 0x0102032Cu},
      {"1.-1.2.3", 0x01000203u},
  };
  for (const Case& c : cases) EXPECT_EQ(PackProductVersion(c.text), c.packed) << c.text;
}

TEST(ProductVersion, Title) {
  EXPECT_EQ(FormatVersionTitle("Kestrune", 0x03010101u), "Kestrune v3.1.1.1");
  EXPECT_EQ(FormatVersionTitle("Kestrune", 0), "Kestrune v0.0.0.0");
  EXPECT_EQ(FormatVersionTitle("Kestrune", 0xFF0A0064u), "Kestrune v255.10.0.100");
}

TEST(ExecutableFolder, CutAfterLastBackslash) {
  EXPECT_EQ(ExecutableFolder("C:\\Program Files\\Kestrune\\Kestrune.exe"), "C:\\Program Files\\Kestrune\\");
  EXPECT_EQ(ExecutableFolder("Kestrune.exe"), "Kestrune.exe");
  EXPECT_EQ(ExecutableFolder("\\Kestrune.exe"), "\\Kestrune.exe");
  EXPECT_EQ(ExecutableFolder("a\\"), "a\\");
}

TEST(UpdaterCommandLine, QuotesPathsWithBlanks) {
  const auto line = BuildUpdaterCommandLine("C:\\My Apps\\Updater.exe", 4242, "C:\\Temp Files\\new.exe",
                                            "C:\\My Apps\\Kestrune.exe");
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(*line, "\"C:\\My Apps\\Updater.exe\" 4242 \"C:\\Temp Files\\new.exe\" \"C:\\My Apps\\Kestrune.exe\"");
}

TEST(UpdaterCommandLine, TooLongIsRefusedNotCut) {
  const std::string longPath(4100, 'a');
  EXPECT_FALSE(BuildUpdaterCommandLine("u.exe", 1, longPath, "k.exe").has_value());
  const std::string fits(kUpdaterCommandLineLimit - std::string("\"u.exe\" 1 \"\" \"k.exe\"").size(), 'a');
  EXPECT_TRUE(BuildUpdaterCommandLine("u.exe", 1, fits, "k.exe").has_value());
}

TEST(WindowHandleText, ParsesWholeNumbersOnly) {
  EXPECT_EQ(ParseWindowHandleText("0"), 0);
  EXPECT_EQ(ParseWindowHandleText("123456"), 123456);
  EXPECT_EQ(ParseWindowHandleText("-5"), -5);
  EXPECT_EQ(ParseWindowHandleText("12ab"), 0);
  EXPECT_EQ(ParseWindowHandleText(""), 0);
  EXPECT_EQ(ParseWindowHandleText("99999999999999999999999"), 0);
}

TEST(DpiScale, ScalesAndLabels) {
  PrimaryScalePercent = 150;
  EXPECT_EQ(ScaleByDpi(100), 150);
  EXPECT_EQ(ScaleByDpi(60), 90);
  PrimaryScalePercent = 125;
  EXPECT_EQ(ScaleByDpi(90), 112);  // 112.5 truncated
  EXPECT_EQ(ScaleByDpi(-3), -3);   // -3.75 truncated toward zero
  PrimaryScalePercent = 100;
  EXPECT_EQ(ScaleByDpi(100), 100);
  EXPECT_EQ(StatusLabelText("Kestrune", 150), "Kestrune - 150 %");
  EXPECT_EQ(StatusLabelText("Kestrune", 100), "Kestrune");
}

}  // namespace
}  // namespace kestrune
