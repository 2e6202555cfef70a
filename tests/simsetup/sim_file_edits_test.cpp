// The simulator files the program edits for an installation: the graphics entries of options.lua, the
// monitor-setup Lua file, the F/A-18C right display script and the dedicated_viewport table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "failing_file_system.h"
#include "sim_fakes.h"
#include "simsetup/dcs_installation.h"
#include "temp_folder.h"
#include "tools/simtree/simtree.h"

namespace kestrune {
namespace {

using testing::TempFolder;

class SimFileEditsTest : public ::testing::Test {
 protected:
  void SetUp() override { Build({}); }

  void Build(const simtree::SimTreeOptions& options) {
    ASSERT_TRUE(simtree::BuildSimTree(*platform_.files, temp_.Path(), options, tree_));
    installation_.SetFolders(tree_.installFolder, "DCS.openbeta", tree_.savedGamesRoot);
    installation_.monitor.layout.simulatorDesktop.SetRect(0, 0, 1920, 1080);
    installation_.monitor.layout.centerDesktop.SetRect(0, 0, 1920, 1080);
    installation_.monitor.layout.mfcdDesktop.SetRect(1494, 0, 1920, 922);
  }
  std::string Read(const std::string& path) { return platform_.files->ReadWholeFile(path).value_or("<missing>"); }
  void Write(const std::string& path, std::string_view bytes) {
    ASSERT_TRUE(platform_.files->WriteFileAtomic(path, bytes));
  }
  static CFloatRect Rect(double l, double t, double r, double b) { return CFloatRect().SetRect(l, t, r, b); }
  static CustomViewportItem Viewport(const char* name, CFloatRect rect, int enabled = 1) {
    return {enabled, name, rect};
  }
  // The names of the viewport blocks in the monitor-setup file, in order.
  std::vector<std::string> BlockNames() {
    std::vector<std::string> names;
    const std::string text = Read(installation_.monitorSetupScriptPath);
    size_t at = 0;
    while ((at = text.find("--/////////////////\n\n", at)) != std::string::npos) {
      at += 21;
      names.push_back(text.substr(at, text.find(" =\n", at) - at));
    }
    return names;
  }

  TempFolder temp_;
  testing::SimPlatform platform_;
  simtree::SimTree tree_;
  CDCSInstallation installation_{*platform_.files, platform_.resources};
};

// The simulator tree's options.lua after the program's edit for a 1920 x 1080 area, written by hand.
constexpr char kOptionsFor1920x1080[] =
    "options = {\r\n"
    "\t[\"VR\"] = {\r\n"
    "\t\t[\"enable\"] = false,\r\n"
    "\t\t[\"pixel_density\"] = 1,\r\n"
    "\t},\r\n"
    "\t[\"graphics\"] = {\r\n"
    "\t\t[\"MSAA\"] = 2,\r\n"
    "\t\t[\"aspect\"] = 1.777778,\r\n"
    "\t\t[\"fullScreen\"] = false,\r\n"
    "\t\t[\"height\"] = 1080,\r\n"
    "\t\t[\"maxFPS\"] = 120,\r\n"
    "\t\t[\"multiMonitorSetup\"] = \"plintara.mon\",\r\n"
    "\t\t[\"textures\"] = 2,\r\n"
    "\t\t[\"width\"] = 1920,\r\n"
    "\t},\r\n"
    "\t[\"sound\"] = {\r\n"
    "\t\t[\"music\"] = 50,\r\n"
    "\t\t[\"volume\"] = 80,\r\n"
    "\t},\r\n"
    "}\r\n";

TEST_F(SimFileEditsTest, OptionsLuaGetsTheFiveGraphicsEntries) {
  EXPECT_TRUE(installation_.WriteOptionsLua(Rect(0, 0, 1920, 1080)));
  EXPECT_EQ(Read(tree_.optionsPath), kOptionsFor1920x1080);

  EXPECT_TRUE(installation_.WriteOptionsLua(Rect(-1000, 0, -573.6, 768)));
  const std::string text = Read(tree_.optionsPath);
  EXPECT_NE(text.find("[\"width\"] = 426,"), std::string::npos);
  EXPECT_NE(text.find("[\"height\"] = 768,"), std::string::npos);
  EXPECT_NE(text.find("[\"aspect\"] = 0.555208,"), std::string::npos);
}

TEST_F(SimFileEditsTest, MultiMonitorSetupIsKeptInAnyCaseAndNeverAdded) {
  Write(tree_.optionsPath, "options = {\n\t[\"graphics\"] = {\n\t\t[\"multiMonitorSetup\"] = \"Plintara.Mon\",\n"
                           "\t\t[\"width\"] = 1,\n\t},\n}\n");
  EXPECT_TRUE(installation_.WriteOptionsLua(Rect(0, 0, 800, 600)));
  EXPECT_EQ(Read(tree_.optionsPath), "options = {\r\n\t[\"graphics\"] = {\r\n"
                                     "\t\t[\"multiMonitorSetup\"] = \"Plintara.Mon\",\r\n"
                                     "\t\t[\"width\"] = 800,\r\n\t},\r\n}\r\n");

  // No entries under graphics but in another section: nothing there is touched and nothing is added.
  const std::string elsewhere = "options = {\r\n\t[\"VR\"] = {\r\n\t\t[\"width\"] = 5,\r\n\t},\r\n"
                                "\t[\"graphics\"] = {\r\n\t\t[\"MSAA\"] = 2,\r\n\t},\r\n}\r\n";
  Write(tree_.optionsPath, elsewhere);
  EXPECT_TRUE(installation_.WriteOptionsLua(Rect(0, 0, 800, 600)));
  EXPECT_EQ(Read(tree_.optionsPath), elsewhere);
}

TEST_F(SimFileEditsTest, OptionsLuaIsLeftAloneForAnAreaWithoutSizeOrANestedGraphicsTable) {
  const std::string original = Read(tree_.optionsPath);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const CFloatRect& area : {Rect(0, 0, 0, 0), Rect(0, 0, 1920, 0), Rect(100, 0, 0, 1080), Rect(0, 0, nan, 1080),
                                 Rect(0, 0, std::numeric_limits<double>::infinity(), 1080)}) {
    EXPECT_FALSE(installation_.WriteOptionsLua(area));
    EXPECT_EQ(Read(tree_.optionsPath), original);
  }
  const std::string nested = "options = {\n\t[\"VR\"] = {\n\t\t[\"graphics\"] = {\n\t\t\t[\"width\"] = 5,\n"
                             "\t\t},\n\t},\n\t[\"graphics\"] = {\n\t\t[\"width\"] = 1,\n\t},\n}\n";
  Write(tree_.optionsPath, nested);
  EXPECT_FALSE(installation_.WriteOptionsLua(Rect(0, 0, 800, 600)));
  EXPECT_EQ(Read(tree_.optionsPath), nested);
}

TEST_F(SimFileEditsTest, MonitorSetupGoldenFile) {
  EXPECT_TRUE(installation_.WriteMonitorSetupLua(installation_.monitor.layout));
  EXPECT_EQ(Read(installation_.monitorSetupScriptPath), testing::ReadFixture("plintara_mon_1920x1080.lua"));
  EXPECT_EQ(installation_.useDefaults, UseDefaultViewports{});
}

TEST_F(SimFileEditsTest, SplitMfcdAreaAtItsCentre) {
  MonitorLayoutBlock layout;
  layout.mfcdDesktop = Rect(1494, 0, 1920, 922);
  EXPECT_EQ(SplitMfcdArea(layout, 1), Rect(1494, 0, 1920, 461));
  EXPECT_EQ(SplitMfcdArea(layout, 2), Rect(1494, 461, 1920, 922));
  layout.mfcdDesktop = Rect(0, 700, 1001, 1080);
  EXPECT_EQ(SplitMfcdArea(layout, 1), Rect(0, 700, 500, 1080));
  EXPECT_EQ(SplitMfcdArea(layout, 0), Rect(500, 700, 1001, 1080));
}

TEST_F(SimFileEditsTest, MonitorSetupMovesEverythingByTheSimulatorArea) {
  MonitorLayoutBlock& layout = installation_.monitor.layout;
  layout.simulatorDesktop = Rect(-1920.5, -10, 0, 1070);
  layout.centerDesktop = Rect(-1920, -10, 0, 1070);
  layout.mfcdDesktop = Rect(-426, -10, 0, 912);
  installation_.monitor.viewports = {Viewport("KNEE_VIEW", Rect(-1000, 0, -500, 700))};
  EXPECT_TRUE(installation_.WriteMonitorSetupLua(layout));
  const std::string text = Read(installation_.monitorSetupScriptPath);
  EXPECT_NE(text.find("          x = 0;\n          y = 0;\n          width = 1920;\n          height = 1080;\n"),
            std::string::npos);
  EXPECT_NE(text.find("LEFT_MFCD =\n{\n    x = 1494;\n    y = 0;\n    width = 426;\n    height = 461;\n}\n"),
            std::string::npos);
  EXPECT_NE(text.find("-- COMMON MFCD-RIGHT\n--/////////////////\n\nKNEE_VIEW =\n{\n    x = 920;\n    y = 10;\n"
                      "    width = 500;\n    height = 700;\n}\n"),
            std::string::npos);
  EXPECT_EQ(BlockNames().back(), "KNEE_VIEW");
}

TEST_F(SimFileEditsTest, MonitorSetupBlocksFollowTheMfcdFlagsAndCustomViewports) {
  const CFloatRect custom = Rect(100, 100, 300, 400);
  struct Case {
    const char* name;
    int mfcd1;
    int mfcd2;
    std::vector<CustomViewportItem> viewports;
    std::vector<std::string> blocks;
    UseDefaultViewports useDefaults;
  };
  const std::vector<Case> cases = {
      {"MFCD 1 off", 0, 1, {}, {"Shkval", "CENTER_MFCD", "RIGHT_MFCD"}, {}},
      {"custom RIGHT_MFCD replaces the default", 1, 1, {Viewport("right_mfcd", custom)},
       {"ABRIS", "Shkval", "LEFT_MFCD", "CENTER_MFCD", "RIGHT_MFCD"}, {1, 0, 1}},
      {"custom RIGHT_MFCD with MFCD 2 off", 1, 0, {Viewport("RIGHT_MFCD", custom)},
       {"ABRIS", "LEFT_MFCD", "RIGHT_MFCD"}, {}},
      {"disabled and unusable names are not written", 0, 0,
       {Viewport("CENTER_MFCD", custom, 0), Viewport("end", custom), Viewport("two words", custom),
        Viewport("x=os.exit()", custom), Viewport("9LIVES", custom), Viewport("KNEE_VIEW", custom)},
       {"KNEE_VIEW"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    installation_.monitor.options.mfcd1On = c.mfcd1;
    installation_.monitor.options.mfcd2On = c.mfcd2;
    installation_.monitor.viewports = c.viewports;
    ASSERT_TRUE(installation_.WriteMonitorSetupLua(installation_.monitor.layout));
    EXPECT_EQ(BlockNames(), c.blocks);
    EXPECT_EQ(installation_.useDefaults, c.useDefaults);
  }
  // The replacing rectangle is written once, in the RIGHT_MFCD block.
  installation_.monitor.options.mfcd1On = 1;
  installation_.monitor.options.mfcd2On = 1;
  installation_.monitor.viewports = {Viewport("RIGHT_MFCD", custom)};
  ASSERT_TRUE(installation_.WriteMonitorSetupLua(installation_.monitor.layout));
  EXPECT_NE(Read(installation_.monitorSetupScriptPath)
                .find("RIGHT_MFCD =\n{\n    x = 100;\n    y = 100;\n    width = 200;\n    height = 300;\n}\n"),
            std::string::npos);
}

TEST_F(SimFileEditsTest, MonitorSetupWithoutItsFolderWritesNothing) {
  installation_.monitorSetupScriptPath = temp_.File("missing\\Plintara.Mon.lua");
  installation_.monitor.viewports = {Viewport("LEFT_MFCD", Rect(1, 1, 5, 5))};
  EXPECT_FALSE(installation_.WriteMonitorSetupLua(installation_.monitor.layout));
  EXPECT_EQ(installation_.useDefaults.leftMfcd, 0);
}

TEST_F(SimFileEditsTest, BackupsSkipMissingFilesAndKeepEarlierOnes) {
  ASSERT_TRUE(platform_.files->RemoveFile(tree_.mdiRightInitPath));  // no F/A-18C module
  Write(tree_.viewportHandlingPath + ".org", "-- from an earlier run\n");
  const std::string options = Read(tree_.optionsPath);
  installation_.BackupOrRestoreFiles(1);
  EXPECT_EQ(Read(tree_.optionsPath + ".org"), options);
  EXPECT_EQ(Read(tree_.viewportHandlingPath + ".org"), "-- from an earlier run\n");
  EXPECT_FALSE(platform_.files->FileExists(tree_.mdiRightInitPath + ".org"));

  Write(tree_.optionsPath, "options = {\n}\n");
  installation_.BackupOrRestoreFiles(0);
  EXPECT_EQ(Read(tree_.optionsPath), options);
  EXPECT_EQ(Read(tree_.optionsPath + ".dcs"), "options = {\n}\n");
  EXPECT_EQ(Read(tree_.viewportHandlingPath), "-- from an earlier run\n");
  EXPECT_FALSE(platform_.files->FileExists(tree_.mdiRightInitPath));
  EXPECT_FALSE(platform_.files->FileExists(tree_.optionsPath + ".org"));
  EXPECT_FALSE(platform_.files->FileExists(tree_.viewportHandlingPath + ".org"));
}

// A backup that cannot be made is given back by name, so that its file stays unedited; a file that is missing or
// already backed up needs no backup.
TEST_F(SimFileEditsTest, BackupsThatCannotBeMadeAreNamed) {
  testing::FailingWriteFileSystem failing(*platform_.files);
  CDCSInstallation readOnly(failing, platform_.resources);
  readOnly.SetFolders(installation_.installFolder, installation_.variantFolder, installation_.savedGamesRoot);
  EXPECT_EQ(readOnly.BackupOrRestoreFiles(1),
            (std::vector<std::string>{tree_.optionsPath + ".org", tree_.mdiRightInitPath + ".org",
                                      tree_.viewportHandlingPath + ".org"}));

  ASSERT_TRUE(platform_.files->RemoveFile(tree_.mdiRightInitPath));
  Write(tree_.viewportHandlingPath + ".org", "-- from an earlier run\n");
  EXPECT_EQ(readOnly.BackupOrRestoreFiles(1), std::vector<std::string>{tree_.optionsPath + ".org"});
  EXPECT_TRUE(installation_.BackupOrRestoreFiles(1).empty());
}

constexpr char kActiveLoading[] = "dofile(LockOn_Options.common_script_path..\"ViewportHandling.lua\")";
constexpr char kActiveAssignment[] = "try_find_assigned_viewport(\"RIGHT_MFCD\")";

TEST_F(SimFileEditsTest, RightDisplayScriptLineForms) {
  const std::string a = kActiveLoading;
  const std::string b = kActiveAssignment;
  struct Case {
    const char* name;
    bool rightMfcd;
    std::string before;
    std::string after;  // empty: not changed
  };
  const std::vector<Case> cases = {
      {"commented, RIGHT_MFCD on", true, "x = 1\n--" + a + "\n--" + b + "\n", "x = 1\n" + a + "\n" + b + "\n"},
      {"indented and spaced comments", true, "  --" + a + "\n\t-- " + b + "\n", "  " + a + "\n\t " + b + "\n"},
      {"active, RIGHT_MFCD on", true, a + "\n" + b + "\n", ""},
      {"active, RIGHT_MFCD off", false, a + "\n  " + b + "\n", "--" + a + "\n--  " + b + "\n"},
      {"one line active only", false, a + "\n--" + b + "\n", ""},
      {"commented, RIGHT_MFCD off", false, "--" + a + "\n--" + b + "\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    installation_.monitor.viewports.clear();
    if (c.rightMfcd) installation_.monitor.viewports.push_back(Viewport("Right_Mfcd", Rect(0, 0, 10, 10)));
    Write(tree_.mdiRightInitPath, c.before);
    EXPECT_EQ(installation_.UpdateMdiRightInit(), c.after.empty() ? FileEdit::kUnchanged : FileEdit::kSaved);
    EXPECT_EQ(Read(tree_.mdiRightInitPath), c.after.empty() ? c.before : c.after);
    if (!c.after.empty()) {
      // A second run finds nothing to change.
      EXPECT_EQ(installation_.UpdateMdiRightInit(), FileEdit::kUnchanged);
      EXPECT_EQ(Read(tree_.mdiRightInitPath), c.after);
    }
  }
}

// A save that fails is told apart from a script that already reads as wanted, and from one that is not there.
TEST_F(SimFileEditsTest, RightDisplayScriptSaveFailureAndMissingScript) {
  testing::FailingWriteFileSystem failing(*platform_.files);
  CDCSInstallation readOnly(failing, platform_.resources);
  readOnly.SetFolders(installation_.installFolder, installation_.variantFolder, installation_.savedGamesRoot);
  const std::string before = Read(tree_.mdiRightInitPath);
  EXPECT_EQ(readOnly.UpdateMdiRightInit(), FileEdit::kWriteFailed);  // its two lines are active: they need "--"
  EXPECT_EQ(Read(tree_.mdiRightInitPath), before);

  ASSERT_TRUE(platform_.files->RemoveFile(tree_.mdiRightInitPath));
  EXPECT_EQ(installation_.UpdateMdiRightInit(), FileEdit::kNotFound);
}

TEST_F(SimFileEditsTest, ViewportTableReadAndWrittenOnOneLine) {
  std::vector<std::string> values;
  EXPECT_TRUE(installation_.AccessViewportTable(values, 0));
  EXPECT_EQ(values, (std::vector<std::string>{"0", "0", "1024", "768"}));

  installation_.monitor.options.kneeboardDesktop = Rect(1300, 400, 1862, 1150);
  values = installation_.KneeboardViewportValues();
  EXPECT_EQ(values, (std::vector<std::string>{"1300", "400", "562", "750"}));
  EXPECT_TRUE(installation_.AccessViewportTable(values, 1));
  std::string expected = simtree::ViewportHandlingText(false);
  const std::string table = "\tdedicated_viewport = {0, 0, 1024, 768}\n";
  expected.replace(expected.find(table), table.size(), "\tdedicated_viewport = { 1300, 400, 562, 750}\n");
  EXPECT_EQ(Read(tree_.viewportHandlingPath), expected);
}

TEST_F(SimFileEditsTest, ViewportTableOverThreeLinesBecomesOne) {
  Write(tree_.viewportHandlingPath, simtree::ViewportHandlingText(true));
  std::vector<std::string> values;
  EXPECT_TRUE(installation_.AccessViewportTable(values, 0));
  EXPECT_EQ(values, (std::vector<std::string>{"0", "0", "1024", "768"}));
  values = {"10", "20", "300", "-400"};
  EXPECT_TRUE(installation_.AccessViewportTable(values, 1));
  std::string expected = simtree::ViewportHandlingText(true);
  const std::string table = "\tdedicated_viewport = {\n\t\t0, 0, 1024, 768,\n\t}\n";
  expected.replace(expected.find(table), table.size(), "\tdedicated_viewport = { 10, 20, 300, -400}\n");
  EXPECT_EQ(Read(tree_.viewportHandlingPath), expected);
}

TEST_F(SimFileEditsTest, ViewportTableWriteKeepsWhatSurroundsTheTable) {
  const std::string text = "function update_screenspace_diplacement(a)\n"
                           "  local t = { dedicated_viewport = {0,0,\n  1024,768}, other = 1 }\n"
                           "end\n";
  Write(tree_.viewportHandlingPath, text);
  std::vector<std::string> values = {"1", "2", "3", "4"};
  EXPECT_TRUE(installation_.AccessViewportTable(values, 1));
  EXPECT_EQ(Read(tree_.viewportHandlingPath),
            "function update_screenspace_diplacement(a)\n"
            "  local t = { dedicated_viewport = { 1, 2, 3, 4}, other = 1 }\n"
            "end\n");
}

TEST_F(SimFileEditsTest, ViewportTableLeftAloneWhenNotInTheExpectedForm) {
  const std::string afterNextFunction = "function update_screenspace_diplacement(a)\nend\nfunction other()\n"
                                        "\tdedicated_viewport = {0, 0, 1024, 768}\nend\n";
  const std::string tooShort = "function update_screenspace_diplacement(a)\n\tdedicated_viewport = {1,2,3}\nend\n";
  const std::string noHeader = "function other()\n\tdedicated_viewport = {0, 0, 1024, 768}\nend\n";
  for (const std::string& text : {afterNextFunction, tooShort, noHeader}) {
    Write(tree_.viewportHandlingPath, text);
    std::vector<std::string> values = {"1", "2", "3", "4"};
    EXPECT_FALSE(installation_.AccessViewportTable(values, 1));
    EXPECT_FALSE(installation_.AccessViewportTable(values, 0));
    EXPECT_EQ(values, (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(Read(tree_.viewportHandlingPath), text);
  }
  const std::string original = simtree::ViewportHandlingText(false);
  Write(tree_.viewportHandlingPath, original);
  for (std::vector<std::string> values : {std::vector<std::string>{"1", "2", "3"},
                                          std::vector<std::string>{"1", "2", "3", "os.exit()"},
                                          std::vector<std::string>{"1", "2", "3", "4", "5"}}) {
    EXPECT_FALSE(installation_.AccessViewportTable(values, 1));
    EXPECT_EQ(Read(tree_.viewportHandlingPath), original);
  }
}

}  // namespace
}  // namespace kestrune
