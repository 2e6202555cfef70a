// The export-settings result applied to a stand-in installation: every simulator file written in order, a failed
// write named and the loading line left out, and the original ViewportHandling.lua put back only from its backup.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "layout/apply_export_settings.h"
#include "simsetup/sim_fakes.h"
#include "simsetup/temp_folder.h"
#include "tools/simtree/simtree.h"

namespace kestrune {
namespace {

// Writes to paths that end with `failing` fail; everything else goes to the real file system.
class FailOneFile final : public IFileSystem {
 public:
  explicit FailOneFile(IFileSystem& inner) : inner_(inner) {}
  std::string failing = "<none>";
  std::optional<std::string> ReadWholeFile(const std::string& path) override { return inner_.ReadWholeFile(path); }
  bool WriteFileAtomic(const std::string& path, std::string_view bytes) override {
    return !Fails(path) && inner_.WriteFileAtomic(path, bytes);
  }
  bool CopyFileAtomic(const std::string& from, const std::string& to, bool overwrite) override {
    return !Fails(to) && inner_.CopyFileAtomic(from, to, overwrite);
  }
  bool RemoveFile(const std::string& path) override { return inner_.RemoveFile(path); }
  bool FileExists(const std::string& path) override { return inner_.FileExists(path); }
  bool DirectoryExists(const std::string& path) override { return inner_.DirectoryExists(path); }
  bool MakeDirectory(const std::string& path) override { return inner_.MakeDirectory(path); }
  std::optional<std::vector<DirectoryEntry>> ListDirectory(const std::string& path) override {
    return inner_.ListDirectory(path);
  }

 private:
  bool Fails(const std::string& path) const {
    return path.size() >= failing.size() && path.compare(path.size() - failing.size(), failing.size(), failing) == 0;
  }
  IFileSystem& inner_;
};

class ApplyExportSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simtree::BuildSimTree(*platform_.files, temp_.Path(), {}, tree_));
    installation_.SetFolders(tree_.installFolder, "DCS.openbeta", tree_.savedGamesRoot);
    ASSERT_TRUE(platform_.files->MakeDirectory(tree_.installFolder + "\\Config\\MonitorSetup"));
    ASSERT_TRUE(platform_.files->MakeDirectory(tree_.savedGamesFolder + "\\Scripts"));
    ASSERT_TRUE(platform_.files->WriteFileAtomic(installation_.ExportLuaPath(), "-- user line\n"));
    result_.installationIndex = 0;
    result_.layout.simulatorDesktop.SetRect(0, 0, 2560, 1440);
    result_.layout.centerDesktop.SetRect(0, 0, 1920, 1080);
    result_.layout.mfcdDesktop.SetRect(1494, 0, 1920, 922);
    result_.options.kneeboardOn = 0;
    CustomViewportItem item;
    item.enabled = 1;
    item.name = "LEFT_MFCD";
    item.rect.SetRect(10, 20, 130, 140);
    result_.viewports = {item};
  }

  std::string Read(const std::string& path) { return platform_.files->ReadWholeFile(path).value_or("<missing>"); }

  testing::TempFolder temp_;
  testing::SimPlatform platform_;
  FailOneFile files_{*platform_.files};
  simtree::SimTree tree_;
  CDCSInstallation installation_{files_, platform_.resources};
  ExportSettingsResult result_;
};

TEST_F(ApplyExportSettingsTest, WritesEveryFileAndEnablesTheLoadingLine) {
  const std::string viewportBefore = Read(tree_.viewportHandlingPath);
  const ApplyOutcome outcome = ApplyExportSettings(installation_, result_);
  EXPECT_TRUE(outcome.Succeeded());
  EXPECT_TRUE(outcome.exportLineEnabled);
  EXPECT_EQ(installation_.monitor.viewports, result_.viewports);
  EXPECT_EQ(installation_.monitor.layout, result_.layout);

  const std::string lua = Read(installation_.monitorSetupScriptPath);
  // The custom LEFT_MFCD takes the default's place.
  EXPECT_NE(lua.find("LEFT_MFCD =\n{\n    x = 10;\n    y = 20;\n    width = 120;\n    height = 120;\n}\n"),
            std::string::npos)
      << lua;
  MonitorSetupData data;
  ASSERT_EQ(DecodeMonitorData(Read(installation_.monitorSetupDataPath), data), MonitorDataStatus::kRead);
  EXPECT_EQ(data.layout.mfcdDesktop, result_.layout.mfcdDesktop);
  ASSERT_EQ(data.viewports.size(), 1u);
  EXPECT_EQ(data.viewports[0].name, "LEFT_MFCD");
  EXPECT_EQ(Read(installation_.ExportLuaPath()), std::string(kExportLoadingLine) + "\n-- user line\n");
  EXPECT_NE(Read(tree_.optionsPath).find("[\"width\"] = 2560,"), std::string::npos) << Read(tree_.optionsPath);
  // Kneeboard off: the backup made by this apply goes back over the script, which is therefore unchanged.
  EXPECT_EQ(Read(tree_.viewportHandlingPath), viewportBefore);
  EXPECT_EQ(MfcdItemData(result_.options), 3);
}

TEST_F(ApplyExportSettingsTest, KneeboardOnWritesTheDedicatedViewport) {
  result_.options.kneeboardOn = 1;
  result_.layout.simulatorDesktop.SetRect(100.7, 50.2, 2020, 1130);
  result_.options.kneeboardDesktop.SetRect(300.5, 150.9, 862.9, 900.2);
  ASSERT_TRUE(ApplyExportSettings(installation_, result_).Succeeded());
  // Moved by (-100, -50): 200.5, 100.9, width 562.4, height 749.3, each truncated.
  EXPECT_NE(Read(tree_.viewportHandlingPath).find("dedicated_viewport = { 200, 100, 562, 749}"), std::string::npos)
      << Read(tree_.viewportHandlingPath);
}

TEST_F(ApplyExportSettingsTest, AFailedWriteIsNamedAndTheLoadingLineStaysOut) {
  const char* failing[] = {"Plintara.Mon.lua", "Plintara.Mon.dat", "options.lua", "Export.lua"};
  for (const char* name : failing) {
    SCOPED_TRACE(name);
    files_.failing = name;
    const ApplyOutcome outcome = ApplyExportSettings(installation_, result_);
    ASSERT_EQ(outcome.failedFiles.size(), 1u);
    EXPECT_TRUE(outcome.failedFiles[0].ends_with(name)) << outcome.failedFiles[0];
    EXPECT_FALSE(outcome.exportLineEnabled);
    EXPECT_EQ(Read(installation_.ExportLuaPath()), "-- user line\n");
  }
}

TEST_F(ApplyExportSettingsTest, MissingViewportBackupNeitherWipesNorSucceeds) {
  const std::string edited = "-- edited by the user\n";
  ASSERT_TRUE(platform_.files->WriteFileAtomic(tree_.viewportHandlingPath, edited));
  // The backup cannot be made (a failing copy), so none exists when the kneeboard-off step runs.
  files_.failing = "ViewportHandling.lua.org";
  const ApplyOutcome outcome = ApplyExportSettings(installation_, result_);
  ASSERT_EQ(outcome.failedFiles.size(), 1u);
  EXPECT_EQ(outcome.failedFiles[0], tree_.viewportHandlingPath);
  EXPECT_TRUE(outcome.exportLineEnabled);
  EXPECT_EQ(Read(tree_.viewportHandlingPath), edited);
}

}  // namespace
}  // namespace kestrune
