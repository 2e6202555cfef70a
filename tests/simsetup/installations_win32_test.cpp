// The Windows build's seams for real: an uninstall entry written into the registry, the Saved Games known
// folder, the program's resources and the monitor list. Runs under wine in the test run's private prefix; the
// test removes what it writes.
#include <windows.h>

#include <gtest/gtest.h>

#include <random>

#include "sim_fakes.h"
#include "simsetup/frame_and_position.h"
#include "simsetup/platform_win32.h"
#include "temp_folder.h"
#include "tools/simtree/simtree.h"
#include "ui/strings.h"

namespace kestrune {
namespace {

using testing::TempFolder;

std::string RandomWord() {
  std::random_device random;
  return "kestrunetest" + std::to_string(random() % 1000000);
}

// Deletes an HKLM sub-key of the uninstall list and a folder tree when the test ends, whatever happens.
struct Cleanup {
  std::string uninstallKey;
  std::filesystem::path folder;
  ~Cleanup() {
    if (!uninstallKey.empty()) RegDeleteKeyW(HKEY_LOCAL_MACHINE, ui::Widen(uninstallKey).c_str());
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }
};

TEST(Win32Platform, ResourcesAreTheSourceFiles) {
  const auto resources = CreateWin32ProgramResources();
  EXPECT_EQ(resources->LoadRcData(kExportScriptResourceId), testing::ReadSourceFile("resources/export/PLINTARA.lua"));
  EXPECT_EQ(resources->LoadRcData(kDefaultOptionsResourceId), testing::ReadSourceFile("resources/default_options.lua"));
  EXPECT_FALSE(resources->LoadRcData(4242).has_value());
}

TEST(Win32Platform, RegistryValuesRoundTrip) {
  const auto registry = CreateWin32Registry();
  const std::string key = "Software\\Trovanel\\KestruneTest\\" + RandomWord();
  EXPECT_FALSE(registry->ListValues(RegistryHive::kCurrentUser, key).has_value());
  ASSERT_TRUE(registry->WriteString(RegistryHive::kCurrentUser, key, "1700000000", "C:\\Games\\DCS World \xED\x95\x9C"));
  const DWORD number = 5;
  HKEY handle = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, ui::Widen(key).c_str(), 0, KEY_SET_VALUE, &handle), ERROR_SUCCESS);
  RegSetValueExW(handle, L"number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number));
  const std::wstring longText(600, L'x');
  RegSetValueExW(handle, L"long", 0, REG_SZ, reinterpret_cast<const BYTE*>(longText.c_str()),
                 static_cast<DWORD>((longText.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(handle);

  const auto values = registry->ListValues(RegistryHive::kCurrentUser, key);
  ASSERT_TRUE(values.has_value());
  ASSERT_EQ(values->size(), 3u);
  EXPECT_EQ(values->at(0).name, "1700000000");
  EXPECT_EQ(values->at(0).text, "C:\\Games\\DCS World \xED\x95\x9C");
  EXPECT_FALSE(values->at(1).text.has_value());  // not a string
  EXPECT_FALSE(values->at(2).text.has_value());  // longer than 1024 bytes
  EXPECT_TRUE(registry->DeleteValue(RegistryHive::kCurrentUser, key, "1700000000"));
  EXPECT_EQ(registry->ListValues(RegistryHive::kCurrentUser, key)->size(), 2u);
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Trovanel\\KestruneTest");
}

TEST(Win32Platform, DiscoversAnInstallationFromTheUninstallListAndSavedGames) {
  auto files = testing::MakeTestFileSystem();
  const auto registry = CreateWin32Registry();
  const auto knownFolders = CreateWin32KnownFolders();
  const auto resources = CreateWin32ProgramResources();
  const auto monitors = CreateWin32MonitorList();

  const std::string root = knownFolders->GetSavedGamesRoot();
  ASSERT_FALSE(root.empty());
  ASSERT_TRUE(files->DirectoryExists(root));

  // The installation in a temporary folder, its user folder under the real Saved Games folder.
  TempFolder temp;
  const std::string word = RandomWord();
  simtree::SimTreeOptions options;
  options.variantWord = word;
  simtree::SimTree tree;
  ASSERT_TRUE(simtree::BuildSimTree(*files, temp.Path(), options, tree));
  Cleanup cleanup;
  const std::string userFolder = JoinPath(root, "DCS." + word);
  cleanup.folder = std::filesystem::path(ui::Widen(userFolder));
  for (const char* marker : {"", "\\Config", "\\Data", "\\Logs", "\\Missions"}) {
    ASSERT_TRUE(files->MakeDirectory(userFolder + marker));
  }
  ASSERT_TRUE(files->WriteFileAtomic(userFolder + "\\Config\\options.lua", simtree::OptionsLuaText()));

  cleanup.uninstallKey = std::string(kUninstallKey) + "\\" + word + "_is1";
  ASSERT_TRUE(registry->WriteString(RegistryHive::kLocalMachine, cleanup.uninstallKey, "Publisher", "Eagle Dynamics SA"));
  ASSERT_TRUE(registry->WriteString(RegistryHive::kLocalMachine, cleanup.uninstallKey, "InstallLocation",
                                    tree.installFolder + "\\"));

  CDCSFrameAndPosition frame({*files, *registry, *knownFolders, *resources, *monitors, nullptr});
  const int count = frame.GetInstallationCount(1);
  CDCSInstallation* found = nullptr;
  for (int i = 0; i < count; ++i) {
    if (frame.GetInstallation(i)->installFolder == tree.installFolder) found = frame.GetInstallation(i);
  }
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->kind, InstallationKind::kUninstallList);
  EXPECT_EQ(found->variantFolder, "DCS." + word);
  EXPECT_EQ(found->savedGamesRoot, root);
  EXPECT_EQ(found->SavedGamesFolder(), userFolder);

  frame.InstallExportScripts();
  frame.RefreshInstalledGames(9100);
  EXPECT_EQ(found->exportLinePresent, 1);
  EXPECT_EQ(files->ReadWholeFile(userFolder + "\\Scripts\\PLINTARA\\PLINTARA.lua"),
            testing::ReadSourceFile("resources/export/PLINTARA.lua"));
  EXPECT_TRUE(files->FileExists(userFolder + "\\Config\\options.lua.org"));
  frame.RestoreInstallations();
  EXPECT_EQ(files->ReadWholeFile(userFolder + "\\Scripts\\Export.lua"), "");
  EXPECT_EQ(files->ReadWholeFile(userFolder + "\\Config\\options.lua"), simtree::OptionsLuaText());
}

}  // namespace
}  // namespace kestrune
