// The export-settings result applied to a stand-in installation: every simulator file written in order; a file
// that is not there, cannot be written or could not be backed up is named as such, and stops only what depends on
// it; the original ViewportHandling.lua put back only from its backup; the message that names the problems.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "layout/apply_export_settings.h"
#include "simsetup/failing_file_system.h"
#include "simsetup/sim_fakes.h"
#include "simsetup/temp_folder.h"
#include "tools/simtree/simtree.h"

namespace kestrune {
namespace {

// One stand-in installation in a folder of its own, with an Export.lua that holds another exporter's line, and
// the dialog's result for it: a 2560 x 1440 simulator area, both MFCDs on, a custom LEFT_MFCD, kneeboard off.
struct Stand {
  bool Build(const simtree::SimTreeOptions& options = {}, bool withExportLua = true) {
    if (!simtree::BuildSimTree(*platform.files, temp.Path(), options, tree)) return false;
    installation.SetFolders(tree.installFolder, "DCS.openbeta", tree.savedGamesRoot);
    if (!platform.files->MakeDirectory(tree.savedGamesFolder + "\\Scripts")) return false;
    if (withExportLua && !platform.files->WriteFileAtomic(installation.ExportLuaPath(), "-- user line\n")) return false;
    result.installationIndex = 0;
    result.layout.simulatorDesktop.SetRect(0, 0, 2560, 1440);
    result.layout.centerDesktop.SetRect(0, 0, 1920, 1080);
    result.layout.mfcdDesktop.SetRect(1494, 0, 1920, 922);
    result.options.kneeboardOn = 0;
    CustomViewportItem item;
    item.enabled = 1;
    item.name = "LEFT_MFCD";
    item.rect.SetRect(10, 20, 130, 140);
    result.viewports = {item};
    return true;
  }

  std::string Read(const std::string& path) { return platform.files->ReadWholeFile(path).value_or("<missing>"); }

  testing::TempFolder temp;
  testing::SimPlatform platform;
  testing::FailOneFile files{*platform.files};
  simtree::SimTree tree;
  CDCSInstallation installation{files, platform.resources};
  ExportSettingsResult result;
};

const std::string kWithLoadingLine = std::string(kExportLoadingLine) + "\n-- user line\n";

TEST(ApplyExportSettings, WritesEveryFileAndEnablesTheLoadingLine) {
  Stand stand;
  ASSERT_TRUE(stand.Build());
  const std::string viewportBefore = stand.Read(stand.tree.viewportHandlingPath);
  const ApplyOutcome outcome = ApplyExportSettings(stand.installation, stand.result);
  EXPECT_TRUE(outcome.Succeeded());
  EXPECT_TRUE(outcome.exportLineEnabled);
  EXPECT_EQ(stand.installation.monitor.viewports, stand.result.viewports);
  EXPECT_EQ(stand.installation.monitor.layout, stand.result.layout);

  const std::string lua = stand.Read(stand.installation.monitorSetupScriptPath);
  // The custom LEFT_MFCD takes the default's place.
  EXPECT_NE(lua.find("LEFT_MFCD =\n{\n    x = 10;\n    y = 20;\n    width = 120;\n    height = 120;\n}\n"),
            std::string::npos)
      << lua;
  MonitorSetupData data;
  ASSERT_EQ(DecodeMonitorData(stand.Read(stand.installation.monitorSetupDataPath), data), MonitorDataStatus::kRead);
  EXPECT_EQ(data.layout.mfcdDesktop, stand.result.layout.mfcdDesktop);
  ASSERT_EQ(data.viewports.size(), 1u);
  EXPECT_EQ(data.viewports[0].name, "LEFT_MFCD");
  EXPECT_EQ(stand.Read(stand.installation.ExportLuaPath()), kWithLoadingLine);
  const std::string options = stand.Read(stand.tree.optionsPath);
  EXPECT_NE(options.find("[\"width\"] = 2560,"), std::string::npos) << options;
  // No enabled RIGHT_MFCD: the right display script's two lines are commented out.
  EXPECT_EQ(stand.Read(stand.tree.mdiRightInitPath), simtree::MdiRightInitText(false));
  // Kneeboard off: the backup made by this apply goes back over the script, which is therefore unchanged.
  EXPECT_EQ(stand.Read(stand.tree.viewportHandlingPath), viewportBefore);
  EXPECT_EQ(MfcdItemData(stand.result.options), 3);
}

TEST(ApplyExportSettings, KneeboardOnWritesTheDedicatedViewport) {
  Stand stand;
  ASSERT_TRUE(stand.Build());
  stand.result.options.kneeboardOn = 1;
  stand.result.layout.simulatorDesktop.SetRect(100.7, 50.2, 2020, 1130);
  stand.result.options.kneeboardDesktop.SetRect(300.5, 150.9, 862.9, 900.2);
  ASSERT_TRUE(ApplyExportSettings(stand.installation, stand.result).Succeeded());
  // Moved by (-100, -50): 200.5, 100.9, width 562.4, height 749.3, each truncated.
  EXPECT_NE(stand.Read(stand.tree.viewportHandlingPath).find("dedicated_viewport = { 200, 100, 562, 749}"),
            std::string::npos)
      << stand.Read(stand.tree.viewportHandlingPath);
}

// The files a case names, as keys into the stand's paths.
enum class File { kMonitorLua, kMonitorData, kSavedGames, kOptions, kExportLua, kMdi, kViewport };

std::string PathOf(Stand& stand, File file, bool backup = false) {
  std::string path;
  switch (file) {
    case File::kMonitorLua: path = stand.installation.monitorSetupScriptPath; break;
    case File::kMonitorData: path = stand.installation.monitorSetupDataPath; break;
    case File::kSavedGames: path = stand.tree.savedGamesFolder; break;
    case File::kOptions: path = stand.tree.optionsPath; break;
    case File::kExportLua: path = stand.installation.ExportLuaPath(); break;
    case File::kMdi: path = stand.tree.mdiRightInitPath; break;
    case File::kViewport: path = stand.tree.viewportHandlingPath; break;
  }
  return backup ? path + ".org" : path;
}

// Each problem is named for what it is, and stops only the steps that depend on its file: the monitor setup stops
// everything; options.lua (not written, or not backed up) keeps the loading line out; a missing options.lua or a
// Saved Games folder that does not qualify leaves the cockpit scripts to be edited; a file whose backup could not
// be made is not edited; a failed save of the right display script is reported.
TEST(ApplyExportSettings, EachProblemIsNamedAndStopsOnlyWhatDependsOnIt) {
  struct Case {
    const char* name;
    std::string failing = "<none>";
    bool withOptions = true;
    int savedGamesMarkers = 5;  // with Scripts, made by the stand, two give three: too few
    bool withExportLua = true;
    bool kneeboardOn = false;
    std::vector<File> notFound = {};
    std::vector<File> notWritten = {};
    std::vector<File> backupsNotMade = {};
    bool optionsEdited = true;
    bool loadingLine = true;
    bool mdiEdited = true;
    bool viewportEdited = false;
  };
  const std::vector<Case> cases = {
      {.name = "monitor setup not written", .failing = "Plintara.Mon.lua", .notWritten = {File::kMonitorLua},
       .optionsEdited = false, .loadingLine = false, .mdiEdited = false},
      {.name = "monitor data not written", .failing = "Plintara.Mon.dat", .notWritten = {File::kMonitorData},
       .optionsEdited = false, .loadingLine = false, .mdiEdited = false},
      {.name = "simulator never started: no options.lua", .withOptions = false, .notFound = {File::kOptions},
       .optionsEdited = false},
      {.name = "Saved Games folder does not qualify", .savedGamesMarkers = 2, .notFound = {File::kSavedGames},
       .optionsEdited = false, .loadingLine = false},
      {.name = "options.lua not written", .failing = "options.lua", .notWritten = {File::kOptions},
       .optionsEdited = false, .loadingLine = false},
      {.name = "no Export.lua", .withExportLua = false, .notFound = {File::kExportLua}, .loadingLine = false},
      {.name = "Export.lua not written", .failing = "Export.lua", .notWritten = {File::kExportLua},
       .loadingLine = false},
      {.name = "options.lua not backed up", .failing = "options.lua.org", .backupsNotMade = {File::kOptions},
       .optionsEdited = false, .loadingLine = false},
      {.name = "right display script not backed up", .failing = "MDI_right_init.lua.org",
       .backupsNotMade = {File::kMdi}, .mdiEdited = false},
      {.name = "right display script not written", .failing = "MDI_right_init.lua", .notWritten = {File::kMdi},
       .mdiEdited = false},
      {.name = "viewport handling script not backed up, kneeboard on", .failing = "ViewportHandling.lua.org",
       .kneeboardOn = true, .backupsNotMade = {File::kViewport}},
      {.name = "viewport handling script not written, kneeboard on", .failing = "ViewportHandling.lua",
       .kneeboardOn = true, .notWritten = {File::kViewport}},
      {.name = "kneeboard on", .kneeboardOn = true, .viewportEdited = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stand stand;
    simtree::SimTreeOptions tree;
    tree.withOptions = c.withOptions;
    tree.savedGamesMarkers = c.savedGamesMarkers;
    ASSERT_TRUE(stand.Build(tree, c.withExportLua));
    stand.result.options.kneeboardOn = c.kneeboardOn ? 1 : 0;
    stand.result.options.kneeboardDesktop.SetRect(1300, 400, 1862, 1150);
    const std::string optionsBefore = stand.Read(stand.tree.optionsPath);
    const std::string exportBefore = stand.Read(stand.installation.ExportLuaPath());
    const std::string viewportBefore = stand.Read(stand.tree.viewportHandlingPath);
    stand.files.failing = c.failing;

    const ApplyOutcome outcome = ApplyExportSettings(stand.installation, stand.result);
    const auto paths = [&stand](const std::vector<File>& files, bool backup) {
      std::vector<std::string> list;
      for (const File file : files) list.push_back(PathOf(stand, file, backup));
      return list;
    };
    EXPECT_EQ(outcome.notFound, paths(c.notFound, false));
    EXPECT_EQ(outcome.notWritten, paths(c.notWritten, false));
    EXPECT_EQ(outcome.backupsNotMade, paths(c.backupsNotMade, true));

    const std::string options = stand.Read(stand.tree.optionsPath);
    if (c.optionsEdited) {
      EXPECT_NE(options.find("[\"width\"] = 2560,"), std::string::npos) << options;
    } else {
      EXPECT_EQ(options, optionsBefore);
    }
    EXPECT_EQ(outcome.exportLineEnabled, c.loadingLine);
    EXPECT_EQ(stand.Read(stand.installation.ExportLuaPath()), c.loadingLine ? kWithLoadingLine : exportBefore);
    EXPECT_EQ(stand.Read(stand.tree.mdiRightInitPath), simtree::MdiRightInitText(!c.mdiEdited));
    if (c.viewportEdited) {
      EXPECT_NE(stand.Read(stand.tree.viewportHandlingPath).find("\tdedicated_viewport = { 1300, 400, 562, 750}\n"),
                std::string::npos);
    } else {
      EXPECT_EQ(stand.Read(stand.tree.viewportHandlingPath), viewportBefore);
    }
  }
}

TEST(ApplyExportSettings, NoRightDisplayScriptIsNoProblem) {
  Stand stand;
  simtree::SimTreeOptions tree;
  tree.withFa18 = false;
  ASSERT_TRUE(stand.Build(tree));
  const ApplyOutcome outcome = ApplyExportSettings(stand.installation, stand.result);
  EXPECT_TRUE(outcome.Succeeded());
  EXPECT_TRUE(outcome.exportLineEnabled);
  EXPECT_FALSE(stand.platform.files->FileExists(stand.tree.mdiRightInitPath));
}

TEST(ApplyExportSettings, MissingViewportBackupNeitherWipesNorSucceeds) {
  Stand stand;
  ASSERT_TRUE(stand.Build());
  const std::string edited = "-- edited by the user\n";
  ASSERT_TRUE(stand.platform.files->WriteFileAtomic(stand.tree.viewportHandlingPath, edited));
  // The backup cannot be made (a failing copy), so none exists when the kneeboard-off step runs.
  stand.files.failing = "ViewportHandling.lua.org";
  const ApplyOutcome outcome = ApplyExportSettings(stand.installation, stand.result);
  EXPECT_EQ(outcome.backupsNotMade, std::vector<std::string>{stand.tree.viewportHandlingPath + ".org"});
  EXPECT_TRUE(outcome.notWritten.empty());
  EXPECT_TRUE(outcome.exportLineEnabled);
  EXPECT_EQ(stand.Read(stand.tree.viewportHandlingPath), edited);
}

TEST(ApplyExportSettings, MessageNamesEachKindOfProblemInItsParagraph) {
  const ApplyMessageTexts texts{"Not written:\n%s", "No backup:\n%s", "Not found:\n%s"};
  ApplyOutcome outcome;
  EXPECT_EQ(ApplyProblemsMessage(outcome, texts), "");
  EXPECT_FALSE(outcome.AnythingNotWritten());

  outcome.notFound = {"C:\\Saved Games\\DCS\\Config\\options.lua"};
  EXPECT_EQ(ApplyProblemsMessage(outcome, texts), "Not found:\nC:\\Saved Games\\DCS\\Config\\options.lua");
  EXPECT_FALSE(outcome.AnythingNotWritten());

  outcome.notWritten = {"C:\\DCS\\a.lua", "C:\\DCS\\b.lua"};
  outcome.backupsNotMade = {"C:\\DCS\\c.lua.org"};
  EXPECT_EQ(ApplyProblemsMessage(outcome, texts),
            "Not written:\nC:\\DCS\\a.lua\nC:\\DCS\\b.lua\n\n"
            "No backup:\nC:\\DCS\\c.lua.org\n\n"
            "Not found:\nC:\\Saved Games\\DCS\\Config\\options.lua");
  EXPECT_TRUE(outcome.AnythingNotWritten());
}

}  // namespace
}  // namespace kestrune
