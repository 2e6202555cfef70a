#include <gtest/gtest.h>

#include "checklist_rig.h"

namespace kestrune::test {
namespace {

using Rows = std::vector<StatusRow>;

StatusRow R(int image, std::string item, std::string status, std::string description) {
  return StatusRow{image, std::move(item), std::move(status), std::move(description)};
}
const StatusRow kGap{std::nullopt, "...", "...", "..."};

TEST(StartupChecklist, RunsTenStepsInOrderWithTheirDelays) {
  ChecklistRig rig;
  EXPECT_EQ(rig.RunChecklist(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // Delays 1000, 7, 299, 300, 42, 5, 150, 0 modulo 300.
  const CallLog expected = {
      "KillTimer 2", "KillTimer 3", "KillTimer 4", "KillTimer 5", "KillTimer 6", "KillTimer 7", "KillTimer 8",
      "KillTimer 9", "KillTimer 10", "SetTimer 1 50",
      "KillTimer 1", "SetTimer 2 300", "Wait 100", "SetTimer 999 1500", "SetTimer 1000 30",
      "KillTimer 2", "AddFirewallRules", "SetTimer 3 100", "Wait 100",
      "KillTimer 3", "SetTimer 4 7", "Wait 100",
      "KillTimer 4", "Start udp", "SetTimer 5 299", "Wait 100",
      "KillTimer 5", "Start tcp", "SetTimer 6 0", "Wait 100",
      "KillTimer 6", "SetTimer 7 42", "Wait 100",
      "StartBmsReader", "KillTimer 7", "SetTimer 777 1000", "SetTimer 8 5", "Wait 100",
      "InstallExportScripts", "RefreshInstalledGames", "KillTimer 8", "SetTimer 9 150", "Wait 100",
      "KillTimer 9", "SetNotifyWindow", "SetTimer 10 0", "Wait 100",
      "KillTimer 10", "EnumerateComPorts", "OpenPort",
  };
  EXPECT_EQ(rig.log, expected);
  EXPECT_TRUE(rig.timers.armed.count(777) && rig.timers.armed.count(999) && rig.timers.armed.count(1000));
}

TEST(StartupChecklist, SuccessfulRunWritesEveryRow) {
  ChecklistRig rig;
  rig.RunChecklist();
  const Rows expected = {
      R(1, "Firewall", "Success", "Check 'Windows firewall' and open."),
      R(1, "Network Adapter", "Success", "Network adapter <3 ea> detected."),
      R(1, "DCS Com-Server", "Success", "DCS Com-server open success"),
      R(1, "Mobile Com-Server", "Success", "Mobile Com-Server <9100> open success"),
      R(1, "Mobile Detector", "Success", "Mobile detection ready."),
      R(0, "Run Check", "StandBy", "DCS not running."),
      R(1, "Script Check", "StandBy", "Custom script is ready for use."),
      kGap,
      R(1, "vJoy", "StandBy", "Virtual joystick <Acme> is ready for use."),
      R(1, "ICP", "StandBy", "COM5"),
  };
  EXPECT_EQ(rig.rows.Rows(), expected);
  // Adapters without an address are counted but not listed; every listed one shows the client server's port.
  const std::vector<std::vector<std::string>> shown = {{"Ethernet", "192.168.1.20", "9100"},
                                                       {"Wi-Fi card", "10.0.0.5", "9100"}};
  EXPECT_EQ(rig.adapters.shown, shown);
  EXPECT_TRUE(rig.checklist.FirewallStepRan());
}

TEST(StartupChecklist, EveryFailureShowsInItsRowAndTheChecklistStillReachesStepTen) {
  ChecklistRig rig;
  rig.firewall.succeeds = false;
  rig.adapters.records.clear();
  rig.udp.freePort = false;
  rig.tcp.freePort = false;
  rig.scripts.installedCount = 0;
  rig.joystick.enabled = false;
  rig.icp.setting = "COM7";
  rig.icp.opens = false;
  EXPECT_EQ(rig.RunChecklist(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  const Rows expected = {
      R(0, "Firewall", "N/A", "Check 'Windows firewall' and open."),
      R(0, "Network Adapter", "N/A", "Network adapter not found."),
      R(0, "DCS Com-Server", "N/A", "UDP Server open failed."),
      R(0, "Mobile Com-Server", "N/A", "TCP Server open failed."),
      R(0, "Mobile Detector", "N/A", "Mobile detection failed: no broadcast socket."),
      R(0, "Run Check", "StandBy", "DCS not running."),
      R(0, "Script Check", "N/A", "Custom script is not installed."),
      kGap,
      R(0, "vJoy", "N/A", "..."),
      R(0, "ICP", "N/A", "COM7"),
  };
  EXPECT_EQ(rig.rows.Rows(), expected);
  // The rules are removed at exit even though adding them failed.
  EXPECT_TRUE(rig.checklist.FirewallStepRan());
}

TEST(StartupChecklist, AdaptersWithoutBroadcastSocketFailDiscoveryAndAClosedServerShowsNoPort) {
  ChecklistRig rig;
  for (auto& adapter : rig.adapters.records) adapter.hasBroadcastSocket = false;
  rig.tcp.freePort = false;
  rig.RunChecklist();
  EXPECT_EQ(rig.rows.Row(1), R(1, "Network Adapter", "Success", "Network adapter <3 ea> detected."));
  EXPECT_EQ(rig.rows.Row(4), R(0, "Mobile Detector", "N/A", "Mobile detection failed: no broadcast socket."));
  for (const auto& row : rig.adapters.shown) EXPECT_EQ(row[2], "");
}

TEST(StartupChecklist, RerunAfterLanguageSwitchOnlyRewritesTheRows) {
  ChecklistRig rig;
  rig.RunChecklist();
  rig.texts.language = UiLanguage::Korean;
  EXPECT_EQ(rig.RunChecklist(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

  EXPECT_EQ(rig.Count("AddFirewallRules"), 1);
  EXPECT_EQ(rig.Count("Start udp"), 1);
  EXPECT_EQ(rig.Count("Start tcp"), 1);
  EXPECT_EQ(rig.Count("OpenPort"), 1);
  EXPECT_EQ(rig.adapters.shown.size(), 2u);
  EXPECT_EQ(rig.rows.RowCount(), 10);
  EXPECT_EQ(rig.rows.Row(0), R(1, "방화벽", "성공", "'윈도우 방화벽' 상태 확인"));
  EXPECT_EQ(rig.rows.Row(1), R(1, "랜카드", "성공", "랜카드 <3 개>발견 됨."));
  EXPECT_EQ(rig.rows.Row(3), R(1, "모바일 통신", "성공", "모바일 통신 포트 <9100> 연결 성공"));
  EXPECT_EQ(rig.rows.Row(9), R(1, "ICP", "대기", "COM5"));
}

TEST(StartupChecklist, RerunStartedMidRunReplacesTheRunningChain) {
  ChecklistRig rig;
  rig.checklist.Start();
  rig.checklist.OnTimer(1);
  rig.checklist.OnTimer(2);
  ASSERT_TRUE(rig.timers.armed.count(3));
  rig.checklist.Start();  // language switch while step 3 is pending
  EXPECT_FALSE(rig.timers.armed.count(3));
  EXPECT_EQ(rig.RunChecklist(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(rig.Count("AddFirewallRules"), 1);
  EXPECT_EQ(rig.Count("Start udp"), 1);
}

TEST(StartupChecklist, KoreanFailureTextsComeInKorean) {
  ChecklistRig rig;
  rig.texts.language = UiLanguage::Korean;
  rig.adapters.records.clear();
  rig.scripts.installedCount = 0;
  rig.RunChecklist();
  EXPECT_EQ(rig.rows.Row(4).description, "모바일 검출 실패 (브로드캐스트 소켓 없음)");
  EXPECT_EQ(rig.rows.Row(6), R(0, "스크립트 확인", "실패", "사용자 정의 스크립트 설치 실패"));
}

TEST(StartupChecklist, JoystickWithoutManufacturerTextUsesThePlainText) {
  ChecklistRig rig;
  rig.joystick.manufacturer.clear();
  rig.checklist.OnTimer(9);
  EXPECT_EQ(rig.rows.Row(8), R(1, "vJoy", "StandBy", "Virtual joystick is ready for use."));
}

struct IcpCase {
  const char* setting;
  int portCount;
  std::optional<std::string> arduino;
  bool opens;
  StatusRow row9;
  bool openAsked;
};

TEST(StartupChecklist, IcpStepTable) {
  const IcpCase cases[] = {
      {"Off", 2, std::nullopt, true, R(0, "ICP", "N/A", "..."), false},
      {"Auto", 2, std::nullopt, true, R(0, "ICP", "N/A", "..."), false},
      {"Auto", 2, "Arduino Due (COM4)", true, R(1, "ICP", "StandBy", "Arduino Due (COM4)"), true},
      {"Auto", 2, "Arduino Due (COM4)", false, R(0, "ICP", "N/A", "Arduino Due (COM4)"), true},
      {"auto", 2, std::nullopt, true, R(1, "ICP", "StandBy", "auto"), true},
      {"COM5", 0, std::nullopt, true, R(0, "ICP", "N/A", "..."), false},
      {"COM5", 2, std::nullopt, false, R(0, "ICP", "N/A", "COM5"), true},
  };
  for (const IcpCase& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " ports " + std::to_string(c.portCount));
    ChecklistRig rig;
    rig.icp.setting = c.setting;
    rig.icp.portCount = c.portCount;
    rig.icp.arduino = c.arduino;
    rig.icp.opens = c.opens;
    rig.checklist.OnTimer(10);
    EXPECT_EQ(rig.rows.Row(9), c.row9);
    EXPECT_EQ(rig.Count("OpenPort"), c.openAsked ? 1 : 0);
    EXPECT_EQ(rig.rows.RowCount(), 10);
    EXPECT_TRUE(rig.rows.Row(0) == kGap);
  }
}

}  // namespace
}  // namespace kestrune::test
