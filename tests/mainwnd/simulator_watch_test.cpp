#include <gtest/gtest.h>

#include "checklist_rig.h"

namespace kestrune::test {
namespace {

struct WatchCase {
  const char* name;
  std::vector<ProcessEntry> processes;
  int linkState;
  bool bmsStopped;
  StatusRow row5;
  CallLog calls;
};

TEST(SimulatorWatch, DecisionTable) {
  const WatchCase cases[] = {
      {"in cockpit", {{4120, "DCS.exe"}}, 1, false,
       {1, "Run Check", "Success", "DCS - in cockpit!"}, {"StopBmsReader", "UpdateLinkState 2"}},
      {"paused", {{4120, "DCS.exe"}}, 2, false,
       {1, "Run Check", "Success", "DCS - paused!"}, {"StopBmsReader", "UpdateLinkState 2"}},
      {"waiting, link gone", {{4120, "DCS.exe"}}, 0, false,
       {1, "Run Check", "Success", "DCS - waiting..."}, {"StopBmsReader", "UpdateLinkState 2"}},
      {"waiting, not evaluated", {{4120, "dcs.EXE"}}, 255, true,
       {1, "Run Check", "Success", "DCS - waiting..."}, {"StopBmsReader", "UpdateLinkState 2"}},
      {"updating", {{800, "DCS_updater.exe"}}, 1, false,
       {3, "Run Check", "StandBy", "DCS updating now."}, {"StopBmsReader"}},
      {"simulator and updater", {{800, "DCS_updater.exe"}, {4120, "DCS.exe"}}, 1, false,
       {1, "Run Check", "Success", "DCS - in cockpit!"}, {"StopBmsReader", "UpdateLinkState 2"}},
      {"not running, reader may start", {{900, "explorer.exe"}}, 1, false,
       {0, "Run Check", "StandBy", "DCS not running."}, {"StartBmsReader"}},
      {"not running after DCS was seen", {}, 1, true,
       {0, "Run Check", "StandBy", "DCS not running."}, {}},
      {"process ids up to 4 are not the simulator", {{4, "DCS.exe"}}, 1, false,
       {0, "Run Check", "StandBy", "DCS not running."}, {"StartBmsReader"}},
  };
  for (const WatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    ChecklistRig rig;
    rig.processes.processes = c.processes;
    rig.host.linkState = c.linkState;
    rig.host.bmsStopped = c.bmsStopped;
    rig.watch.OnTimer();
    ASSERT_EQ(rig.rows.RowCount(), 6);
    EXPECT_EQ(rig.rows.Row(5), c.row5);
    EXPECT_EQ(rig.log, c.calls);
  }
}

TEST(SimulatorWatch, ThirdWaitingTickAddsTheRunningSimulatorOnce) {
  ChecklistRig rig;
  rig.processes.processes = {{4120, "DCS.exe"}};
  rig.watch.OnTimer();
  rig.watch.OnTimer();
  EXPECT_EQ(rig.Count("AddInstallationOfProcess 4120"), 0);

  rig.log.clear();
  rig.watch.OnTimer();
  const CallLog third = {
      "StopBmsReader", "UpdateLinkState 2", "KillTimer 777", "AddInstallationOfProcess 4120", "Notice",
      "InstallExportScripts", "RefreshInstalledGames", "RestartCapture", "KillTimer 1003", "SetTimer 1003 1000",
      "KillTimer 1004", "SetTimer 1004 50", "SetTimer 777 1000",
  };
  EXPECT_EQ(rig.log, third);

  // Listed now: later waiting ticks look again but show nothing.
  rig.log.clear();
  rig.watch.OnTimer();
  const CallLog fourth = {"StopBmsReader", "UpdateLinkState 2", "KillTimer 777", "AddInstallationOfProcess 4120",
                          "SetTimer 777 1000"};
  EXPECT_EQ(rig.log, fourth);
  EXPECT_EQ(rig.watch.WaitingCount(), 4);
}

TEST(SimulatorWatch, WaitingTicksAreCountedSinceProgramStartNotInARow) {
  ChecklistRig rig;
  rig.processes.processes = {{4120, "DCS.exe"}};
  rig.watch.OnTimer();                    // waiting 1
  rig.host.linkState = 1;
  rig.watch.OnTimer();                    // in cockpit
  rig.host.linkState = 0;
  rig.watch.OnTimer();                    // waiting 2
  EXPECT_EQ(rig.Count("AddInstallationOfProcess 4120"), 0);
  rig.watch.OnTimer();                    // waiting 3
  EXPECT_EQ(rig.Count("AddInstallationOfProcess 4120"), 1);
}

}  // namespace
}  // namespace kestrune::test
