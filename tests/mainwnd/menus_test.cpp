#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "mainwnd/model/double_click.h"
#include "mainwnd/model/icp_port_menu.h"
#include "mainwnd/model/link_menu.h"
#include "mainwnd/model/system_menu.h"
#include "mainwnd/model/window_timers.h"

namespace kestrune {
namespace {

TEST(OnSysCommand, DecisionTable) {
  using A = SysCommandAction;
  using D = DefaultHandling;
  const struct {
    uint32_t command;
    int64_t lParam;
    SysCommandDecision decision;
  } cases[] = {
      {0xF060, 0, {A::ConfirmClose, D::RunWhenConfirmed}},
      {0xF063, 0, {A::ConfirmClose, D::RunWhenConfirmed}},  // the system's low bits are masked off
      {0xF020, 0x00C80064, {A::HideToTray, D::Skip}},       // the minimise button
      {0xF022, 0x00C80064, {A::HideToTray, D::Skip}},
      {0xF020, 0, {A::None, D::Run}},                       // keyboard or program: minimised normally
      {0x9000, 0, {A::SelectKorean, D::Run}},
      {0x9001, 0, {A::SelectEnglish, D::Run}},              // own commands are compared whole
      {0x9002, 0, {A::RestoreOptions, D::Run}},
      {0x9003, 0, {A::CheckForUpdates, D::Run}},
      {0x9004, 0, {A::ShowChangeHistory, D::Run}},
      {0x9005, 0, {A::None, D::Run}},
      {0xF010, 0, {A::None, D::Run}},                       // Move
      {0xF100, 0, {A::None, D::Run}},                       // keyboard menu
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(DecideSysCommand(c.command, c.lParam), c.decision);
  }
}

TEST(SystemMenu, LanguageEditsCarryTheFixedTextsAndCheckMarks) {
  const auto korean = LanguageMenuEdits(UiLanguage::Korean);
  ASSERT_EQ(korean.size(), 8u);
  EXPECT_EQ(korean[0].text, "이동");
  EXPECT_EQ(korean[1].text, "최소화");
  EXPECT_EQ(korean[2].kind, SystemMenuEdit::Kind::Replace);
  EXPECT_EQ(korean[2].position, 3);
  EXPECT_EQ(korean[2].command, 0x9000u);
  EXPECT_EQ(korean[2].text, "한글");
  EXPECT_TRUE(korean[2].checked);
  EXPECT_EQ(korean[3].text, "English");
  EXPECT_FALSE(korean[3].checked);
  EXPECT_EQ(korean[4].text, "원본 'options.lua' 파일로 복원");
  EXPECT_EQ(korean[5].text, "업데이트 검사");
  EXPECT_EQ(korean[6].text, "변경내역 보기");
  EXPECT_EQ(korean[7].position, 10);
  EXPECT_EQ(korean[7].text, "종료\tALT+F4");

  const auto english = LanguageMenuEdits(UiLanguage::English);
  EXPECT_EQ(english[0].text, "Move");
  EXPECT_EQ(english[2].text, "한글");
  EXPECT_FALSE(english[2].checked);
  EXPECT_TRUE(english[3].checked);
  EXPECT_EQ(english[4].text, "Restore to original 'options.lua'");
  EXPECT_EQ(english[7].text, "Close\tALT+F4");

  const auto initialKorean = InitialSystemMenuItems(UiLanguage::Korean);
  ASSERT_EQ(initialKorean.size(), 6u);
  EXPECT_EQ(initialKorean[1].text, "영어");
  EXPECT_EQ(initialKorean[2].kind, SystemMenuEdit::Kind::InsertSeparator);
  EXPECT_EQ(InitialSystemMenuItems(UiLanguage::English)[0].text, "Korean");
}

TEST(Language, ProfileAndLocaleValues) {
  EXPECT_EQ(LanguageFromProfile(0), UiLanguage::English);
  EXPECT_EQ(LanguageFromProfile(1), UiLanguage::Korean);
  EXPECT_EQ(LocaleOf(UiLanguage::Korean), 0x0412u);
  EXPECT_EQ(LocaleOf(UiLanguage::English), 0x0409u);
  EXPECT_EQ(ProfileValueOf(UiLanguage::Korean), 1);
  EXPECT_FALSE(PlaneTypeRowExists(7));
  EXPECT_TRUE(PlaneTypeRowExists(8));
}

TEST(TrayIcon, NotificationAndMenuCommands) {
  EXPECT_EQ(DecideTrayNotify(0x0201), TrayAction::None);           // left button down
  EXPECT_EQ(DecideTrayNotify(0x0203), TrayAction::RestoreWindow);  // double click
  EXPECT_EQ(DecideTrayNotify(0x0204), TrayAction::ShowMenu);       // right button down
  EXPECT_EQ(DecideTrayNotify(0x0200), TrayAction::None);
  EXPECT_EQ(DecideTrayMenuCommand(32771), TrayAction::RestoreWindow);
  EXPECT_EQ(DecideTrayMenuCommand(32772), TrayAction::Exit);
  EXPECT_EQ(DecideTrayMenuCommand(0), TrayAction::None);
}

TEST(IcpPortMenu, ItemsAndCheckMark) {
  const std::vector<std::string> ports = {"Arduino Due (COM4)", "USB Serial (COM5)"};
  const std::vector<IcpMenuItem> expected = {
      {IcpMenuItem::Kind::Command, 1, "Off", false},
      {IcpMenuItem::Kind::Command, 2, "Auto", true},
      {IcpMenuItem::Kind::Separator, 0, "", false},
      {IcpMenuItem::Kind::Command, 3, "Arduino Due (COM4)", false},
      {IcpMenuItem::Kind::Command, 4, "USB Serial (COM5)", false},
  };
  EXPECT_EQ(BuildIcpPortMenu("Auto", ports), expected);
  const auto byName = BuildIcpPortMenu("USB Serial (COM5)", ports);
  EXPECT_FALSE(byName[0].checked || byName[1].checked || byName[3].checked);
  EXPECT_TRUE(byName[4].checked);
  EXPECT_FALSE(BuildIcpPortMenu("auto", ports)[1].checked);
  EXPECT_EQ(BuildIcpPortMenu("Off", {}).size(), 3u);
}

TEST(IcpPortMenu, CommandTableIsBoundsChecked) {
  using K = IcpMenuChoice::Kind;
  const std::vector<std::string> ports = {"Arduino Due (COM4)", "USB Serial (COM5)"};
  const struct {
    uint32_t command;
    IcpMenuChoice choice;
  } cases[] = {
      {0, {K::None, ""}},
      {1, {K::Off, "Off"}},
      {2, {K::Auto, "Auto"}},
      {3, {K::Port, "Arduino Due (COM4)"}},
      {4, {K::Port, "USB Serial (COM5)"}},
      {5, {K::None, ""}},            // the list shrank while the menu was open
      {0xFFFFFFFF, {K::None, ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(DecideIcpMenuCommand(c.command, ports), c.choice);
  }
  EXPECT_EQ(DecideIcpMenuCommand(3, {}), (IcpMenuChoice{K::None, ""}));
  EXPECT_TRUE(HasIcpMenu(9));
  EXPECT_FALSE(HasIcpMenu(8));
}

TEST(LinkMenu, MenusOfTheFiveIcons) {
  const auto a10 = BuildLinkMenu(0, false);
  ASSERT_EQ(a10.size(), 4u);
  EXPECT_EQ(a10[0].text, "Click to open the store link.");
  EXPECT_TRUE(a10[0].grayed);
  EXPECT_EQ(a10[1].kind, LinkMenuItem::Kind::Separator);
  EXPECT_EQ(a10[2].text, "A-10C for Android");
  EXPECT_EQ(a10[2].command, 1u);
  EXPECT_EQ(a10[2].bitmap, 0);
  EXPECT_EQ(a10[3].text, "A-10C for iOS");
  EXPECT_EQ(a10[3].command, 2u);
  EXPECT_EQ(a10[3].bitmap, 1);

  EXPECT_EQ(BuildLinkMenu(1, true)[0].text, "클릭하시면 스토어 링크가 열립니다.");
  EXPECT_EQ(BuildLinkMenu(2, false)[3].text, "F/A-18C for iOS");
  EXPECT_EQ(BuildLinkMenu(2, false)[3].command, 6u);

  const auto helicopter = BuildLinkMenu(3, false);
  EXPECT_EQ(helicopter[2].text, "KA-50 for Android");
  EXPECT_TRUE(helicopter[2].disabled && helicopter[3].disabled);

  const auto manual = BuildLinkMenu(4, true);
  EXPECT_EQ(manual[0].text, "클릭하시면 매뉴얼을 보실 수 있습니다. ");
  EXPECT_EQ(manual[2].text, "View Manual (PDF)");
  EXPECT_EQ(manual[2].bitmap, 2);
  EXPECT_EQ(manual[3].text, "View Manual (Youtube)");
  EXPECT_EQ(manual[3].command, 10u);
  EXPECT_EQ(manual[3].bitmap, 3);

  EXPECT_TRUE(BuildLinkMenu(5, false).empty());
  EXPECT_TRUE(BuildLinkMenu(-1, false).empty());
}

TEST(LinkMenu, EveryEnabledCommandOpensAPageAndTheHelicopterNone) {
  for (uint32_t command : {1u, 2u, 3u, 4u, 5u, 6u, 9u, 10u}) {
    const auto address = LinkCommandAddress(command);
    ASSERT_TRUE(address.has_value()) << command;
    EXPECT_EQ(address->substr(0, 8), "https://") << command;
  }
  for (uint32_t command : {0u, 7u, 8u, 11u}) EXPECT_EQ(LinkCommandAddress(command), std::nullopt) << command;
}

TEST(Timers, ClassifyTable) {
  EXPECT_EQ(ClassifyTimer(1), TimerAction::ChecklistStep);
  EXPECT_EQ(ClassifyTimer(10), TimerAction::ChecklistStep);
  EXPECT_EQ(ClassifyTimer(11), TimerAction::Unknown);
  EXPECT_EQ(ClassifyTimer(777), TimerAction::SimulatorWatch);
  EXPECT_EQ(ClassifyTimer(999), TimerAction::Broadcast);
  EXPECT_EQ(ClassifyTimer(1000), TimerAction::ActivityBlink);
  EXPECT_EQ(ClassifyTimer(1003), TimerAction::GameWindowWatch);
  EXPECT_EQ(ClassifyTimer(1004), TimerAction::IconAnimation);
  EXPECT_EQ(ClassifyTimer(1005), TimerAction::HelpTour);
  EXPECT_EQ(ClassifyTimer(3333), TimerAction::ChangeHistory);
  EXPECT_EQ(ClassifyTimer(0), TimerAction::Unknown);
}

class SetOfDirectories : public IDirectoryProbe {
 public:
  std::vector<std::string> directories;
  bool IsDirectory(const std::string& path) const override {
    return std::find(directories.begin(), directories.end(), path) != directories.end();
  }
};

TEST(DoubleClick, InstalledGamesOpenOnlyAnExistingFolderOfTheInstallation) {
  SetOfDirectories probe;
  probe.directories = {"C:\\Users\\me\\Saved Games\\DCS.openbeta", "D:\\DCS World OpenBeta",
                       "C:\\Users\\me\\Saved Games"};
  const std::vector<InstallationFolders> installations = {
      {"C:\\Users\\me\\Saved Games", "DCS.openbeta", "D:\\DCS World OpenBeta"},
      {"C:\\Users\\me\\Saved Games", "..\\..\\Windows", "D:\\DCS World OpenBeta\\bin\\DCS.exe"},
      {"C:\\Users\\me\\Saved Games", "", "E:\\missing"},
  };
  const struct {
    int row;
    int column;
    std::optional<std::string> target;
  } cases[] = {
      {0, 0, "C:\\Users\\me\\Saved Games\\DCS.openbeta"},
      {0, 1, "D:\\DCS World OpenBeta"},
      {1, 0, std::nullopt},  // a variant word that leaves the Saved Games root
      {1, 1, std::nullopt},  // a file, not a folder
      {2, 0, std::nullopt},  // no variant word
      {2, 1, std::nullopt},  // the folder does not exist
      {3, 0, std::nullopt},
      {-1, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    EXPECT_EQ(InstalledGamesDoubleClickTarget(c.row, c.column, installations, probe), c.target);
  }
}

TEST(DoubleClick, VariantWords) {
  for (const char* word : {"DCS", "DCS.openbeta", "DCS_server", "DCS Test-2"}) EXPECT_TRUE(IsValidVariantWord(word)) << word;
  const std::vector<std::string> invalid = {"", ".", "..", "a\\b", "a/b", "C:", "DCS*", "DCS\t", std::string(65, 'a')};
  for (const std::string& word : invalid) {
    EXPECT_FALSE(IsValidVariantWord(word)) << word;
  }
  EXPECT_TRUE(OpensNetworkConnections(0, 0));
  EXPECT_TRUE(OpensNetworkConnections(2, 1));
  EXPECT_FALSE(OpensNetworkConnections(0, 2));
  EXPECT_FALSE(OpensNetworkConnections(-1, 0));
}

TEST(DoubleClick, FileSystemProbeTellsFoldersFromFiles) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kestrune_mainwnd_probe";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "file.txt") << "x";
  FileSystemDirectoryProbe probe;
  EXPECT_TRUE(probe.IsDirectory(folder.string()));
  EXPECT_FALSE(probe.IsDirectory((folder / "file.txt").string()));
  EXPECT_FALSE(probe.IsDirectory((folder / "missing").string()));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kestrune
