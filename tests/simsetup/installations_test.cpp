// Simulator installations: discovery from the uninstall list and ManualPath, the folder tests, the variant
// folder, layout defaults, and the handlers that add an installation.
#include <gtest/gtest.h>

#include "sim_fakes.h"
#include "simsetup/lua_script_option.h"
#include "simsetup/frame_and_position.h"
#include "simsetup/sim_folders.h"
#include "temp_folder.h"
#include "tools/simtree/simtree.h"

namespace kestrune {
namespace {

using testing::TempFolder;

TEST(CutTrailingSeparators, CutsOneBackslashThenOneSlash) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\Games\\DCS World\\", "C:\\Games\\DCS World"},
      {"C:\\Games\\DCS World", "C:\\Games\\DCS World"},
      {"C:\\Games\\DCS World/\\", "C:\\Games\\DCS World"},
      {"C:\\Games\\DCS World\\\\", "C:\\Games\\DCS World\\"},
      {"C:\\Games\\DCS World\\/", "C:\\Games\\DCS World\\"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(CutTrailingSeparators(in), out) << in;
}

TEST(GetVariantFolderName, FirstNonBlankLineAsAPlainFolderWord) {
  TempFolder temp;
  auto files = testing::MakeTestFileSystem();
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\n   \n\t\nopenbeta\r\n", "DCS.openbeta"},
      {"\xEF\xBB\xBFopenbeta\r\n", "DCS.openbeta"},
      {"  open\tbeta  \nignored\n", "DCS.openbeta"},
      {"server", "DCS.server"},
      {"", "DCS"},
      {" \r\n\t\r\n", "DCS"},
      {"..\\..\\Windows\n", "DCS"},
      {"a/b\n", "DCS"},
      {"C:evil\n", "DCS"},
      {"..\n", "DCS"},
      {"beta.\n", "DCS"},
      {"name\x01\n", "DCS"},
      {"\xC3\xA9t\xC3\xA9\n", "DCS"},
      {"bad|word\nopenbeta\n", "DCS"},
  };
  for (const auto& [content, expected] : cases) {
    temp.Put("dcs_variant.txt", content);
    EXPECT_EQ(GetVariantFolderName(*files, temp.Path()), expected) << content;
  }
  ASSERT_TRUE(files->RemoveFile(temp.File("dcs_variant.txt")));
  EXPECT_EQ(GetVariantFolderName(*files, temp.Path()), "DCS");
}

TEST(FolderTests, InstallAndSavedGamesMarkers) {
  TempFolder temp;
  auto files = testing::MakeTestFileSystem();
  simtree::SimTree tree;
  simtree::SimTreeOptions options;
  options.savedGamesMarkers = 4;
  options.withOptions = false;
  ASSERT_TRUE(simtree::BuildSimTree(*files, temp.Path(), options, tree));
  EXPECT_TRUE(IsInstallFolder(*files, tree.installFolder));
  EXPECT_TRUE(IsSavedGamesFolder(*files, tree.savedGamesFolder));
  EXPECT_FALSE(IsInstallFolder(*files, tree.savedGamesFolder));
  EXPECT_FALSE(IsSavedGamesFolder(*files, tree.installFolder));
  EXPECT_FALSE(IsSavedGamesFolder(*files, ""));
  ASSERT_TRUE(files->RemoveFile(tree.executablePath));
  EXPECT_FALSE(IsInstallFolder(*files, tree.installFolder));
}

class InstallationsTest : public ::testing::Test {
 protected:
  // A stand-in installation in its own folder, with the Saved Games root of the platform.
  simtree::SimTree MakeTree(const std::string& name, const std::string& variant = "openbeta") {
    simtree::SimTreeOptions options;
    options.installName = name;
    options.variantWord = variant;
    simtree::SimTree tree;
    EXPECT_TRUE(simtree::BuildSimTree(*platform_.files, temp_.Path(), options, tree));
    platform_.knownFolders.root = tree.savedGamesRoot;
    return tree;
  }
  void AddUninstallEntry(const std::string& key, const std::string& publisher, const std::string& location) {
    const std::string path = std::string(kUninstallKey) + "\\" + key;
    platform_.registry.AddKey(RegistryHive::kLocalMachine, path);
    platform_.registry.SetValue(RegistryHive::kLocalMachine, path, "Publisher", publisher);
    platform_.registry.SetValue(RegistryHive::kLocalMachine, path, "InstallLocation", location);
  }
  void AddManualPath(const std::string& name, std::optional<std::string> folder) {
    platform_.registry.SetValue(RegistryHive::kCurrentUser, std::string(kManualPathKey), name, std::move(folder));
  }
  std::vector<std::string> ManualPathNames() {
    std::vector<std::string> names;
    if (const auto* values = platform_.registry.KeyValues(RegistryHive::kCurrentUser, std::string(kManualPathKey))) {
      for (const auto& value : *values) names.push_back(value.name);
    }
    return names;
  }

  TempFolder temp_;
  testing::SimPlatform platform_;
};

TEST_F(InstallationsTest, DiscoveryReadsTheUninstallListAndManualPath) {
  const simtree::SimTree stable = MakeTree("DCS World", "");
  const simtree::SimTree beta = MakeTree("DCS World OpenBeta");
  const simtree::SimTree added = MakeTree("DCS Server", "server");
  platform_.registry.AddKey(RegistryHive::kLocalMachine, std::string(kUninstallKey));
  AddUninstallEntry("A DCS World_is1", "Eagle Dynamics SA", stable.installFolder + "\\");
  AddUninstallEntry("B Other", "Someone Else", beta.installFolder);
  AddUninstallEntry("C Missing folder", "EAGLE DYNAMICS", temp_.File("nowhere"));
  AddUninstallEntry("Steam App 223750", "eagle dynamics", beta.installFolder);
  AddManualPath("1600000000", std::nullopt);  // not a readable folder text: skipped, the rest still read
  AddManualPath("1600000001", stable.installFolder + "\\");  // listed already
  AddManualPath("1600000002", temp_.File("gone"));
  AddManualPath("1600000003", added.installFolder + "\\");

  CDCSFrameAndPosition frame(platform_.Services());
  EXPECT_EQ(frame.GetInstallationCount(0), 0);  // no discovery without the flag
  ASSERT_EQ(frame.GetInstallationCount(1), 3);
  const struct {
    std::string folder;
    std::string variant;
    InstallationKind kind;
  } expected[] = {
      {stable.installFolder, "DCS", InstallationKind::kUninstallList},
      {beta.installFolder, "DCS.openbeta", InstallationKind::kSteam},
      {added.installFolder, "DCS.server", InstallationKind::kAdded},
  };
  for (int i = 0; i < 3; ++i) {
    const CDCSInstallation& record = *frame.GetInstallation(i);
    EXPECT_EQ(record.installFolder, expected[i].folder);
    EXPECT_EQ(record.variantFolder, expected[i].variant);
    EXPECT_EQ(record.kind, expected[i].kind);
    EXPECT_EQ(record.savedGamesRoot, platform_.knownFolders.root);
    EXPECT_EQ(record.executablePath, expected[i].folder + "\\bin\\DCS.exe");
    EXPECT_EQ(record.optionsPath, platform_.knownFolders.root + "\\" + expected[i].variant + "\\Config\\options.lua");
    EXPECT_EQ(record.monitorSetupScriptPath, expected[i].folder + "\\Config\\MonitorSetup\\Plintara.Mon.lua");
    EXPECT_EQ(record.monitorSetupDataPath, expected[i].folder + "\\Config\\MonitorSetup\\Plintara.Mon.dat");
    EXPECT_EQ(record.exportLinePresent, 0);
  }
  EXPECT_EQ(ManualPathNames(), (std::vector<std::string>{"1600000000", "1600000003"}));
  EXPECT_EQ(frame.GetInstallation(3), nullptr);
}

TEST_F(InstallationsTest, MissingKeysGiveNoInstallation) {
  CDCSFrameAndPosition frame(platform_.Services());
  EXPECT_EQ(frame.GetInstallationCount(1), 0);
}

TEST_F(InstallationsTest, LayoutDefaultsFromThePrimaryMonitor) {
  const simtree::SimTree tree = MakeTree("DCS World");
  platform_.monitors.monitors = {testing::Monitor({-1920, 0, 0, 1200}, false),
                                 testing::Monitor({0, 0, 2560, 1440}, true)};
  CDCSFrameAndPosition frame(platform_.Services());
  ASSERT_EQ(frame.AddInstallation(tree.executablePath), 1);
  const CDCSInstallation& record = *frame.GetInstallation(0);
  const MonitorLayoutBlock& layout = record.monitor.layout;
  EXPECT_EQ(layout.size, 100);
  EXPECT_EQ(layout.simulatorDesktop, CFloatRect().SetRect(0, 0, 2560, 1440));
  EXPECT_EQ(layout.centerDesktop, CFloatRect().SetRect(0, 0, 2560, 1440));
  EXPECT_EQ(layout.mfcdDesktop, CFloatRect().SetRect(2134, 0, 2560, 922));
  EXPECT_EQ(layout.simulatorCanvas, CFloatRect());
  EXPECT_EQ(record.monitor.options.mfcd1On, 1);
  EXPECT_EQ(record.monitor.options.mfcd2On, 1);
  EXPECT_EQ(frame.Monitors()[1].index, 1);
}

TEST_F(InstallationsTest, AddInstallationValidatesAndRemembersTheFolder) {
  const simtree::SimTree tree = MakeTree("DCS World");
  const simtree::SimTree second = MakeTree("DCS World 2");
  CDCSFrameAndPosition frame(platform_.Services());
  EXPECT_EQ(frame.AddInstallation("D:\\DCS.exe"), 0);
  EXPECT_EQ(frame.AddInstallation(temp_.File("nowhere\\bin\\DCS.exe")), 0);  // no installation there
  EXPECT_TRUE(ManualPathNames().empty());

  ASSERT_EQ(frame.AddInstallation(tree.executablePath), 1);
  const CDCSInstallation* first = frame.GetInstallation(0);
  EXPECT_EQ(first->kind, InstallationKind::kAdded);
  EXPECT_EQ(first->installFolder, tree.installFolder);
  std::string otherCase = tree.executablePath;
  for (char& c : otherCase) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (platform_.files->FileExists(otherCase)) {
    EXPECT_EQ(frame.AddInstallation(otherCase), 0);
  }
  EXPECT_EQ(frame.AddInstallation(tree.executablePath), 0);

  // A second folder in the same second gets a name of its own; records stay where they are.
  ASSERT_EQ(frame.AddInstallation(second.executablePath), 1);
  EXPECT_EQ(frame.GetInstallation(0), first);
  EXPECT_EQ(frame.GetInstallationCount(0), 2);
  EXPECT_EQ(ManualPathNames(), (std::vector<std::string>{"1700000000", "1700000001"}));
  const auto* values = platform_.registry.KeyValues(RegistryHive::kCurrentUser, std::string(kManualPathKey));
  EXPECT_EQ(values->at(0).text, tree.installFolder);
  EXPECT_EQ(values->at(1).text, second.installFolder);

  // The next start finds both again under ManualPath.
  CDCSFrameAndPosition next(platform_.Services());
  ASSERT_EQ(next.GetInstallationCount(1), 2);
  EXPECT_EQ(next.GetInstallation(1)->installFolder, second.installFolder);
}

TEST_F(InstallationsTest, AddInstallationOfProcessUsesTheImagePath) {
  const simtree::SimTree tree = MakeTree("DCS World");
  CDCSFrameAndPosition frame(platform_.Services());
  EXPECT_EQ(frame.AddInstallationOfProcess(4711, [](uint32_t) { return std::string(); }), 0);
  EXPECT_EQ(frame.AddInstallationOfProcess(4711, [&](uint32_t id) { return id == 4711 ? tree.executablePath : ""; }),
            1);
  EXPECT_EQ(frame.GetInstallationCount(0), 1);
}

TEST_F(InstallationsTest, AddPathButtonAddsInstallsAndRefreshes) {
  const simtree::SimTree tree = MakeTree("DCS World");
  CDCSFrameAndPosition frame(platform_.Services());
  testing::ScriptedPrompts prompts;
  EXPECT_FALSE(frame.OnBnClickedAddPath(prompts, 9100));  // the dialog was cancelled
  prompts.pickedFile = tree.executablePath;
  ASSERT_TRUE(frame.OnBnClickedAddPath(prompts, 9100));
  EXPECT_EQ(prompts.addedShown, 1);
  ASSERT_EQ(frame.InstalledGameRows().size(), 1u);
  EXPECT_EQ(frame.InstalledGameRows()[0].image, kImageScriptLoadedAdded);
  EXPECT_EQ(frame.GetInstallation(0)->exportLinePresent, 1);
  EXPECT_FALSE(frame.OnBnClickedAddPath(prompts, 9100));  // already listed
  EXPECT_EQ(prompts.addedShown, 1);
}

TEST_F(InstallationsTest, RestoreOriginalOptionsWritesTheDefaultBackup) {
  const simtree::SimTree tree = MakeTree("DCS World");
  const simtree::SimTree second = MakeTree("DCS World 2", "second");
  CDCSFrameAndPosition frame(platform_.Services());
  testing::ScriptedPrompts prompts;
  frame.RestoreOriginalOptions(prompts);  // no installation: nothing is asked
  EXPECT_EQ(prompts.questionShown, 0);

  ASSERT_EQ(frame.AddInstallation(tree.executablePath), 1);
  const std::string backup = frame.GetInstallation(0)->OptionsBackupPath();
  prompts.confirm = false;
  frame.RestoreOriginalOptions(prompts);
  EXPECT_FALSE(platform_.files->FileExists(backup));
  prompts.confirm = true;
  frame.RestoreOriginalOptions(prompts);
  EXPECT_EQ(prompts.pickerShown, 0);
  EXPECT_EQ(platform_.files->ReadWholeFile(backup), testing::ReadSourceFile("resources/default_options.lua"));

  ASSERT_EQ(frame.AddInstallation(second.executablePath), 1);
  const std::string secondBackup = frame.GetInstallation(1)->OptionsBackupPath();
  frame.RestoreOriginalOptions(prompts);  // the picker ends without OK
  EXPECT_EQ(prompts.pickerShown, 1);
  EXPECT_FALSE(platform_.files->FileExists(secondBackup));
  prompts.pickedInstallation = 1;
  frame.RestoreOriginalOptions(prompts);
  EXPECT_TRUE(platform_.files->FileExists(secondBackup));
}

TEST(DefaultOptionsResource, IsTheSimulatorsDefaultFile) {
  const std::string text = testing::ReadSourceFile("resources/default_options.lua");
  EXPECT_EQ(text.size(), 3449u);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  for (const char* entry : {"\t\t[\"multiMonitorSetup\"] = \"1camera\",\n", "\t\t[\"width\"] = 1280,\n",
                            "\t\t[\"height\"] = 768,\n", "\t\t[\"aspect\"] = 1.6666666666,\n",
                            "\t\t[\"fullScreen\"] = false,\n"}) {
    EXPECT_NE(text.find(entry), std::string::npos) << entry;
  }
  EXPECT_TRUE(ParseLuaOptions(text).has_value());
}

}  // namespace
}  // namespace kestrune
