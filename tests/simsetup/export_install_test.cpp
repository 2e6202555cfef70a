// Export-script installation over a stand-in simulator tree: the script file and its port line, and the loading
// line in the user's Export.lua.
#include <gtest/gtest.h>

#include "failing_file_system.h"
#include "sim_fakes.h"
#include "simsetup/dcs_installation.h"
#include "simsetup/frame_and_position.h"
#include "temp_folder.h"
#include "tools/simtree/simtree.h"

namespace kestrune {
namespace {

using testing::TempFolder;

constexpr char kLoadingLine[] =
    "local pllfs=require('lfs'); dofile(pllfs.writedir()..[[Scripts\\PLINTARA\\PLINTARA.lua]])";
constexpr char kEarlierLine[] = "dofile(lfs.writedir()..[[Scripts\\PLINTARA\\PLINTARA.lua]])";

class ExportInstallTest : public ::testing::Test {
 protected:
  void SetUp() override { Build({}); }

  void Build(const simtree::SimTreeOptions& options) {
    ASSERT_TRUE(simtree::BuildSimTree(*platform_.files, temp_.Path(), options, tree_));
    installation_.SetFolders(tree_.installFolder, options.variantWord.empty() ? "DCS" : "DCS." + options.variantWord,
                             tree_.savedGamesRoot);
  }

  std::string Read(const std::string& path) { return platform_.files->ReadWholeFile(path).value_or("<missing>"); }
  void Write(const std::string& path, std::string_view bytes) {
    ASSERT_TRUE(platform_.files->WriteFileAtomic(path, bytes));
  }
  std::string Script() { return Read(installation_.ScriptFilePath()); }
  // The resource with its port line set by hand.
  static std::string ResourceWithPort(std::string_view port) {
    std::string text = testing::ReadSourceFile("resources/export/PLINTARA.lua");
    const size_t at = text.find("pxnPort = 9100\n");
    EXPECT_NE(at, std::string::npos);
    text.replace(at, 14, "pxnPort = " + std::string(port));
    return text;
  }

  TempFolder temp_;
  testing::SimPlatform platform_;
  simtree::SimTree tree_;
  CDCSInstallation installation_{*platform_.files, platform_.resources};
};

TEST_F(ExportInstallTest, FreshSavedGamesFolderGetsScriptsExportLuaAndTheScript) {
  EXPECT_FALSE(platform_.files->DirectoryExists(installation_.ScriptsFolder()));
  EXPECT_EQ(installation_.InstallExportScript(9100), ExportScriptResult::kInstalled);
  EXPECT_EQ(Read(installation_.ExportLuaPath()), "");
  EXPECT_EQ(Script(), testing::ReadSourceFile("resources/export/PLINTARA.lua"));
  EXPECT_EQ(installation_.IsExportLinePresent(), 0);

  EXPECT_EQ(installation_.SetExportLine(1), 1);
  EXPECT_EQ(Read(installation_.ExportLuaPath()), std::string(kLoadingLine) + "\n");
  EXPECT_EQ(installation_.IsExportLinePresent(), 1);
}

TEST_F(ExportInstallTest, OtherExportersLinesStayBelowTheLoadingLine) {
  ASSERT_EQ(installation_.InstallExportScript(9100), ExportScriptResult::kInstalled);
  Write(installation_.ExportLuaPath(),
        "local tacviewlfs=require('lfs');dofile(tacviewlfs.writedir()..'Scripts/TacviewGameExport.lua')\r\n"
        "dofile(lfs.writedir()..[[Scripts\\SimpleRadio\\SRS.lua]])\r\n");
  EXPECT_EQ(installation_.SetExportLine(1), 1);
  EXPECT_EQ(Read(installation_.ExportLuaPath()),
            std::string(kLoadingLine) +
                "\n"
                "local tacviewlfs=require('lfs');dofile(tacviewlfs.writedir()..'Scripts/TacviewGameExport.lua')\n"
                "dofile(lfs.writedir()..[[Scripts\\SimpleRadio\\SRS.lua]])\n");
  EXPECT_EQ(installation_.SetExportLine(0), 1);
  EXPECT_EQ(Read(installation_.ExportLuaPath()),
            "local tacviewlfs=require('lfs');dofile(tacviewlfs.writedir()..'Scripts/TacviewGameExport.lua')\n"
            "dofile(lfs.writedir()..[[Scripts\\SimpleRadio\\SRS.lua]])\n");
}

struct LoadingLineCase {
  const char* name;
  std::string before;
  std::string afterOn;   // empty: the file is not changed
  std::string afterOff;  // empty: the file is not changed
};

TEST_F(ExportInstallTest, LoadingLineVariants) {
  ASSERT_EQ(installation_.InstallExportScript(9100), ExportScriptResult::kInstalled);
  const std::string other = "dofile('other.lua')\n";
  const std::string loose = "LOCAL PLLFS = require('lfs');  dofile(pllfs.writedir()..[[Scripts/PLINTARA/PLINTARA.lua]])\n";
  const std::vector<LoadingLineCase> cases = {
      {"other case and spacing", loose + other, "", other},
      {"only the earlier line", std::string(kEarlierLine) + "\n" + other,
       std::string(kLoadingLine) + "\n" + other, ""},
      {"both lines", std::string(kEarlierLine) + "\n" + kLoadingLine + "\n" + other, "", other},
  };
  for (const LoadingLineCase& c : cases) {
    SCOPED_TRACE(c.name);
    Write(installation_.ExportLuaPath(), c.before);
    EXPECT_EQ(installation_.SetExportLine(1), 1);
    EXPECT_EQ(Read(installation_.ExportLuaPath()), c.afterOn.empty() ? c.before : c.afterOn);
    Write(installation_.ExportLuaPath(), c.before);
    EXPECT_EQ(installation_.SetExportLine(0), 1);
    EXPECT_EQ(Read(installation_.ExportLuaPath()), c.afterOff.empty() ? c.before : c.afterOff);
  }
}

TEST_F(ExportInstallTest, ScriptIsRenewedOnlyWhenItsVersionDiffers) {
  ASSERT_EQ(installation_.InstallExportScript(9100), ExportScriptResult::kInstalled);
  const std::string resource = testing::ReadSourceFile("resources/export/PLINTARA.lua");

  Write(installation_.ScriptFilePath(), "-- version:2002B\npxnPort = 9100\nold = true\n");
  EXPECT_EQ(installation_.InstallExportScript(9100), ExportScriptResult::kInstalled);
  EXPECT_EQ(Script(), resource);

  const std::string sameVersion = "-- version:2003A\npxnPort = 9100\nmine = true\n";
  Write(installation_.ScriptFilePath(), sameVersion);
  EXPECT_EQ(installation_.InstallExportScript(9100), ExportScriptResult::kInstalled);
  EXPECT_EQ(Script(), sameVersion);

  Write(installation_.ScriptFilePath(), "pxnPort = 9100\n");
  EXPECT_EQ(installation_.InstallExportScript(9100), ExportScriptResult::kInstalled);
  EXPECT_EQ(Script(), resource);
}

TEST_F(ExportInstallTest, PortLineFollowsTheBoundPort) {
  EXPECT_EQ(installation_.InstallExportScript(9101), ExportScriptResult::kInstalled);
  EXPECT_EQ(Script(), ResourceWithPort("9101"));
  EXPECT_EQ(installation_.InstallExportScript(9102), ExportScriptResult::kInstalled);
  EXPECT_EQ(Script(), ResourceWithPort("9102"));
  EXPECT_EQ(installation_.InstallExportScript(9100), ExportScriptResult::kInstalled);
  EXPECT_EQ(Script(), testing::ReadSourceFile("resources/export/PLINTARA.lua"));
}

TEST_F(ExportInstallTest, MissingResourceStillWritesThePortOfAnInstalledScript) {
  ASSERT_EQ(installation_.InstallExportScript(9100), ExportScriptResult::kInstalled);
  platform_.resources.missing = true;
  EXPECT_EQ(installation_.InstallExportScript(9105), ExportScriptResult::kInstalled);
  EXPECT_EQ(Script(), ResourceWithPort("9105"));
  ASSERT_TRUE(platform_.files->RemoveFile(installation_.ScriptFilePath()));
  EXPECT_EQ(installation_.InstallExportScript(9100), ExportScriptResult::kWriteFailed);  // no script in place
}

TEST_F(ExportInstallTest, ExportLuaWithNulBytesIsRefusedAndKept) {
  ASSERT_EQ(installation_.InstallExportScript(9100), ExportScriptResult::kInstalled);
  const std::string utf16("d\0o\0f\0i\0l\0e\0\n\0", 14);
  Write(installation_.ExportLuaPath(), utf16);
  EXPECT_EQ(installation_.SetExportLine(1), 0);
  EXPECT_EQ(installation_.IsExportLinePresent(), 0);
  EXPECT_EQ(Read(installation_.ExportLuaPath()), utf16);
}

TEST_F(ExportInstallTest, FailedWritesAreReportedAndLeaveTheFilesWhole) {
  ASSERT_EQ(installation_.InstallExportScript(9100), ExportScriptResult::kInstalled);
  Write(installation_.ExportLuaPath(), "dofile('other.lua')\n");
  Write(installation_.ScriptFilePath(), "-- version:2002B\npxnPort = 9100\n");
  testing::FailingWriteFileSystem failing(*platform_.files);
  CDCSInstallation readOnly(failing, platform_.resources);
  readOnly.SetFolders(installation_.installFolder, installation_.variantFolder, installation_.savedGamesRoot);
  EXPECT_EQ(readOnly.InstallExportScript(9100), ExportScriptResult::kWriteFailed);
  EXPECT_EQ(readOnly.SetExportLine(1), 0);
  EXPECT_EQ(Read(installation_.ExportLuaPath()), "dofile('other.lua')\n");
  EXPECT_EQ(Script(), "-- version:2002B\npxnPort = 9100\n");
}

TEST_F(ExportInstallTest, NonQualifyingFolderIsUntouchedAndShownWithARedCross) {
  TempFolder other;
  simtree::SimTreeOptions options;
  options.savedGamesMarkers = 3;  // Config is made for options.lua: four would qualify, three do
  options.withOptions = false;
  simtree::SimTree tree;
  ASSERT_TRUE(simtree::BuildSimTree(*platform_.files, other.Path(), options, tree));
  platform_.registry.AddKey(RegistryHive::kLocalMachine, std::string(kUninstallKey) + "\\DCS World OpenBeta_is1");
  platform_.registry.SetValue(RegistryHive::kLocalMachine, std::string(kUninstallKey) + "\\DCS World OpenBeta_is1",
                              "Publisher", "Eagle Dynamics SA");
  platform_.registry.SetValue(RegistryHive::kLocalMachine, std::string(kUninstallKey) + "\\DCS World OpenBeta_is1",
                              "InstallLocation", tree.installFolder + "\\");
  platform_.knownFolders.root = tree.savedGamesRoot;
  CDCSFrameAndPosition frame(platform_.Services());
  ASSERT_EQ(frame.GetInstallationCount(1), 1);
  const auto before = platform_.files->ListDirectory(tree.savedGamesFolder);
  frame.InstallExportScripts();
  EXPECT_EQ(frame.RefreshInstalledGames(9100), 1);
  EXPECT_FALSE(platform_.files->DirectoryExists(JoinPath(tree.savedGamesFolder, "Scripts")));
  EXPECT_EQ(platform_.files->ListDirectory(tree.savedGamesFolder)->size(), before->size());
  ASSERT_EQ(frame.InstalledGameRows().size(), 1u);
  const InstalledGameRow& row = frame.InstalledGameRows()[0];
  EXPECT_EQ(row.variantFolder, "DCS.openbeta");
  EXPECT_EQ(row.installFolder, tree.installFolder);
  EXPECT_EQ(row.image, kImageScriptMissing);
  EXPECT_EQ(row.itemData, 3);
  EXPECT_EQ(row.indent, 1);
}

}  // namespace
}  // namespace kestrune
