#pragma once
// A main window made of fakes, for the checklist and the watch.
#include <algorithm>

#include "mainwnd/model/startup_checklist.h"
#include "mainwnd_fakes.h"

namespace kestrune::test {

struct ChecklistRig {
  CallLog log;
  FakeTexts texts;
  FakeTimers timers{log};
  FakeDelays delays{{1000, 7, 299, 300, 42, 5, 150, 0}};
  FakeProcessList processes;
  FakeWatchHost host{log};
  FakeScripts scripts{log};
  FakeFirewall firewall{log};
  FakeAdapters adapters;
  FakeServer udp{log, "udp"};
  FakeServer tcp{log, "tcp"};
  FakeJoystick joystick{log};
  FakeIcp icp{log};
  StatusRows rows;
  SimulatorWatch watch{processes, host, scripts, timers, rows, texts};
  StartupChecklist checklist{ChecklistSteps{firewall, adapters, udp, tcp, watch, scripts, joystick, icp}, rows, texts,
                             timers, delays};

  ChecklistRig() {
    adapters.records = {
        {"Ethernet", "Intel NIC", "192.168.1.20", true},
        {"", "Unplugged NIC", "0.0.0.0", false},
        {"", "Wi-Fi card", "10.0.0.5", true},
    };
    icp.setting = "COM5";
  }

  // Starts the checklist and fires its armed step timers until none is left; returns the steps run in order.
  std::vector<int> RunChecklist() {
    checklist.Start();
    std::vector<int> steps;
    for (int guard = 0; guard < 20; ++guard) {
      const auto next = std::find_if(timers.armed.begin(), timers.armed.end(),
                                     [](const auto& timer) { return timer.first >= 1 && timer.first <= 10; });
      if (next == timers.armed.end()) break;
      const int id = next->first;
      steps.push_back(id);
      checklist.OnTimer(id);
    }
    return steps;
  }

  long Count(const std::string& call) const { return std::count(log.begin(), log.end(), call); }
};

}  // namespace kestrune::test
