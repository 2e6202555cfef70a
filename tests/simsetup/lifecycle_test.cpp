// One user's runs of the program over a stand-in simulator: start, the simulator changing its options during
// the session, export settings confirmed, exit, options changed while the program is off, start again, exit.
// No change the user or the simulator made may be lost, and every file the program touched is either back as
// it was or still a Lua text the simulator can read.
#include <gtest/gtest.h>

#include "failing_file_system.h"
#include "sim_fakes.h"
#include "simsetup/frame_and_position.h"
#include "simsetup/lua_script_option.h"
#include "temp_folder.h"
#include "tools/simtree/simtree.h"

namespace kestrune {
namespace {

using testing::TempFolder;

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simtree::BuildSimTree(Files(), temp_.Path(), {}, tree_));
    platform_.knownFolders.root = tree_.savedGamesRoot;
    const std::string key = std::string(kUninstallKey) + "\\DCS World OpenBeta_is1";
    platform_.registry.AddKey(RegistryHive::kLocalMachine, key);
    platform_.registry.SetValue(RegistryHive::kLocalMachine, key, "Publisher", "Eagle Dynamics SA");
    platform_.registry.SetValue(RegistryHive::kLocalMachine, key, "InstallLocation", tree_.installFolder);
    exportLua_ = JoinPath(tree_.savedGamesFolder, "Scripts\\Export.lua");
  }

  IFileSystem& Files() { return *platform_.files; }
  std::string Read(const std::string& path) { return Files().ReadWholeFile(path).value_or("<missing>"); }
  bool Exists(const std::string& path) { return Files().FileExists(path); }
  // What the simulator or the user does to a file: one text replaced by another.
  void Edit(const std::string& path, const std::string& from, const std::string& to) {
    std::string text = Read(path);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    ASSERT_TRUE(Files().WriteFileAtomic(path, text));
  }
  bool Has(const std::string& path, const std::string& text) { return Read(path).find(text) != std::string::npos; }
  bool IsOptionsLua(const std::string& path) { return ParseLuaOptions(Read(path)).has_value(); }

  // The main window's start: discovery and the checklist's script step.
  std::unique_ptr<CDCSFrameAndPosition> Start() {
    auto frame = std::make_unique<CDCSFrameAndPosition>(platform_.Services());
    EXPECT_EQ(frame->GetInstallationCount(1), 1);
    frame->InstallExportScripts();
    EXPECT_EQ(frame->RefreshInstalledGames(9100), 0);
    return frame;
  }

  // The export-settings click for installation 0, in the main window's order.
  void ConfirmExportSettings(CDCSFrameAndPosition& frame) {
    CDCSInstallation& installation = *frame.GetInstallation(0);
    installation.monitor.layout.simulatorDesktop.SetRect(0, 0, 1600, 900);
    installation.monitor.layout.centerDesktop.SetRect(0, 0, 1600, 900);
    installation.monitor.layout.mfcdDesktop.SetRect(1174, 0, 1600, 900);
    installation.monitor.options.kneeboardOn = 1;
    installation.monitor.options.kneeboardDesktop.SetRect(100, 100, 500, 700);
    installation.monitor.viewports = {{1, "RIGHT_MFCD", CFloatRect().SetRect(1174, 450, 1600, 900)}};
    EXPECT_TRUE(installation.WriteMonitorSetupLua(installation.monitor.layout));
    EXPECT_TRUE(installation.WriteMonitorData());
    EXPECT_TRUE(installation.BackupOrRestoreFiles(1).empty());
    EXPECT_TRUE(installation.WriteOptionsLua(installation.monitor.layout.simulatorDesktop));
    EXPECT_EQ(installation.SetExportLine(1), 1);
    EXPECT_EQ(installation.UpdateMdiRightInit(), FileEdit::kSaved);
    std::vector<std::string> values = installation.KneeboardViewportValues();
    EXPECT_TRUE(installation.AccessViewportTable(values, 1));
    EXPECT_EQ(frame.RefreshInstalledGames(9100), 0);
  }

  TempFolder temp_;
  testing::SimPlatform platform_;
  simtree::SimTree tree_;
  std::string exportLua_;
};

// A start whose ".org" backups cannot be made edits none of those files, since they could not be put back at
// exit; the export script is still installed.
TEST_F(LifecycleTest, FilesWhoseBackupCannotBeMadeAreNotEditedAtStart) {
  const std::string originalOptions = Read(tree_.optionsPath);
  const std::string originalMdi = Read(tree_.mdiRightInitPath);
  const std::string originalViewport = Read(tree_.viewportHandlingPath);
  testing::FailOneFile noBackups(Files());
  noBackups.failing = ".org";
  CDCSFrameAndPosition frame({noBackups, platform_.registry, platform_.knownFolders, platform_.resources,
                              platform_.monitors, [] { return 0u; }});
  ASSERT_EQ(frame.GetInstallationCount(1), 1);
  frame.GetInstallation(0)->monitor.options.kneeboardOn = 1;  // the viewport script would be edited too
  frame.GetInstallation(0)->monitor.options.kneeboardDesktop.SetRect(100, 100, 500, 700);

  frame.InstallExportScripts();
  EXPECT_EQ(Read(tree_.optionsPath), originalOptions);
  EXPECT_EQ(Read(tree_.mdiRightInitPath), originalMdi);
  EXPECT_EQ(Read(tree_.viewportHandlingPath), originalViewport);
  for (const std::string& path : {tree_.optionsPath, tree_.mdiRightInitPath, tree_.viewportHandlingPath}) {
    EXPECT_FALSE(Exists(path + ".org")) << path;
  }
  EXPECT_EQ(frame.RefreshInstalledGames(9100), 0);
  EXPECT_EQ(Read(exportLua_).substr(0, 8), "local pl");
}

TEST_F(LifecycleTest, NoEditIsLostAndEveryTouchedFileIsRestoredOrValid) {
  const std::string originalOptions = Read(tree_.optionsPath);
  const std::string originalMdi = Read(tree_.mdiRightInitPath);
  const std::string originalViewport = Read(tree_.viewportHandlingPath);

  // First start: backups made, the program's settings in place.
  auto frame = Start();
  EXPECT_EQ(Read(tree_.optionsPath + ".org"), originalOptions);
  EXPECT_TRUE(Has(tree_.optionsPath, "[\"multiMonitorSetup\"] = \"plintara.mon\""));
  EXPECT_TRUE(Has(tree_.optionsPath, "[\"width\"] = 1920,"));
  EXPECT_EQ(Read(exportLua_).substr(0, 8), "local pl");
  EXPECT_TRUE(Has(tree_.mdiRightInitPath, "--try_find_assigned_viewport"));
  EXPECT_TRUE(Exists(tree_.mdiRightInitPath + ".org"));
  EXPECT_TRUE(Exists(tree_.viewportHandlingPath + ".org"));

  // The simulator changes a setting during the session; then the user confirms new export settings.
  Edit(tree_.optionsPath, "[\"music\"] = 50", "[\"music\"] = 20");
  ConfirmExportSettings(*frame);
  EXPECT_TRUE(Has(tree_.optionsPath, "[\"music\"] = 20,"));
  EXPECT_TRUE(Has(tree_.optionsPath, "[\"width\"] = 1600,"));
  EXPECT_TRUE(Has(tree_.mdiRightInitPath, "\ntry_find_assigned_viewport(\"RIGHT_MFCD\")\n"));
  EXPECT_TRUE(Has(tree_.viewportHandlingPath, "\tdedicated_viewport = { 100, 100, 400, 600}\n"));

  // Exit (Windows ends the session first, then the window is destroyed): everything is back as it was.
  EXPECT_EQ(frame->RestoreInstallations(), 1);
  EXPECT_EQ(frame->RestoreInstallations(), 1);
  frame.reset();
  EXPECT_EQ(Read(exportLua_), "");
  EXPECT_EQ(Read(tree_.optionsPath), originalOptions);
  EXPECT_EQ(Read(tree_.mdiRightInitPath), originalMdi);
  EXPECT_EQ(Read(tree_.viewportHandlingPath), originalViewport);
  EXPECT_FALSE(Exists(tree_.optionsPath + ".org"));
  EXPECT_FALSE(Exists(tree_.mdiRightInitPath + ".org"));
  EXPECT_FALSE(Exists(tree_.viewportHandlingPath + ".org"));
  EXPECT_TRUE(Has(tree_.optionsPath + ".dcs", "[\"music\"] = 20,"));  // the session's change is kept

  // The user changes a setting while the program is off, and starts it again.
  Edit(tree_.optionsPath, "[\"volume\"] = 80", "[\"volume\"] = 60");
  frame = Start();
  EXPECT_TRUE(Has(tree_.optionsPath + ".org", "[\"volume\"] = 60,"));
  EXPECT_TRUE(Has(tree_.optionsPath, "[\"music\"] = 20,"));
  EXPECT_TRUE(Has(tree_.optionsPath, "[\"width\"] = 1600,"));
  EXPECT_FALSE(Exists(tree_.optionsPath + ".dcs"));
  EXPECT_TRUE(Has(tree_.mdiRightInitPath, "\ntry_find_assigned_viewport(\"RIGHT_MFCD\")\n"));

  // A second change during this session survives a later edit in the same run.
  Edit(tree_.optionsPath, "[\"maxFPS\"] = 120", "[\"maxFPS\"] = 60");
  frame->InstallExportScripts();
  EXPECT_TRUE(Has(tree_.optionsPath, "[\"maxFPS\"] = 60,"));

  EXPECT_EQ(frame->RestoreInstallations(), 1);
  frame.reset();
  std::string expectedOptions = originalOptions;
  expectedOptions.replace(expectedOptions.find("[\"volume\"] = 80"), 15, "[\"volume\"] = 60");
  EXPECT_EQ(Read(tree_.optionsPath), expectedOptions);
  EXPECT_TRUE(Has(tree_.optionsPath + ".dcs", "[\"music\"] = 20,"));
  EXPECT_TRUE(Has(tree_.optionsPath + ".dcs", "[\"maxFPS\"] = 60,"));
  EXPECT_EQ(Read(exportLua_), "");
  EXPECT_EQ(Read(tree_.mdiRightInitPath), originalMdi);
  EXPECT_EQ(Read(tree_.viewportHandlingPath), originalViewport);

  // What stays: the script, the monitor setup and its data, and valid options files.
  EXPECT_TRUE(IsOptionsLua(tree_.optionsPath));
  EXPECT_TRUE(IsOptionsLua(tree_.optionsPath + ".dcs"));
  EXPECT_TRUE(Exists(JoinPath(tree_.savedGamesFolder, "Scripts\\PLINTARA\\PLINTARA.lua")));
  EXPECT_TRUE(Has(JoinPath(tree_.installFolder, "Config\\MonitorSetup\\Plintara.Mon.lua"), "UIMainView = "));
  EXPECT_TRUE(Exists(JoinPath(tree_.installFolder, "Config\\MonitorSetup\\Plintara.Mon.dat")));
}

TEST_F(LifecycleTest, RestoredDefaultOptionsApplyAtExit) {
  auto frame = Start();
  const std::string edited = Read(tree_.optionsPath);
  testing::ScriptedPrompts prompts;
  frame->RestoreOriginalOptions(prompts);
  frame->RestoreInstallations();
  EXPECT_EQ(Read(tree_.optionsPath), testing::ReadSourceFile("resources/default_options.lua"));
  EXPECT_EQ(Read(tree_.optionsPath + ".dcs"), edited);
  EXPECT_FALSE(Exists(tree_.optionsPath + ".org"));
}

}  // namespace
}  // namespace kestrune
