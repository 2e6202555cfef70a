#pragma once
// The start-up checklist: a chain of one-shot window timers 1 to 10 that brings the server up step by step and
// reports each step in its status row. Every row reflects what actually happened, every step arms the next one
// whatever its outcome, and a second run (after a language switch) only rewrites the rows: nothing that is already
// in place is set up twice.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mainwnd/model/simulator_watch.h"
#include "mainwnd/model/status_rows.h"
#include "mainwnd/model/ui_text.h"
#include "mainwnd/model/window_timers.h"

namespace kestrune {

// Step 2: the four firewall rules.
class IFirewallStep {
 public:
  virtual ~IFirewallStep() = default;
  // True when the rules are in place.
  virtual bool AddFirewallRules() = 0;
};

// One adapter record of the discovery broadcaster.
struct AdapterInfo {
  std::string connectionName;
  std::string description;
  std::string address;  // dotted IPv4 text; empty or "0.0.0.0" when the adapter has none
  bool hasBroadcastSocket = false;
};

// Steps 3, 5 and 6: the broadcaster's adapter records and the adapter list control (1001).
class IAdapterList {
 public:
  virtual ~IAdapterList() = default;
  virtual std::vector<AdapterInfo> Records() = 0;
  virtual int ShownRowCount() = 0;
  // Appends a row with image 0: column 0 the name, column 1 the address.
  virtual void AppendShownRow(const std::string& name, const std::string& address) = 0;
  // Column 2 ("Port") of every row.
  virtual void SetShownPorts(const std::string& port) = 0;
};

// Steps 4 and 5: the simulator-link server and the client server.
class IServerStep {
 public:
  virtual ~IServerStep() = default;
  virtual bool IsRunning() = 0;
  // Binds the first free port of 9100 to 9110; false when none is free.
  virtual bool StartOnFreePort() = 0;
  virtual uint16_t Port() = 0;
};

// Step 9: the virtual joystick.
class IJoystickStep {
 public:
  virtual ~IJoystickStep() = default;
  // Gives the joystick the main window for its removal messages.
  virtual void SetNotifyWindow() = 0;
  // vJoyEnabled; the window keeps the result as its joystick-ready flag.
  virtual bool EnableJoystick() = 0;
  // The driver's manufacturer text; empty when it gives none.
  virtual std::string ManufacturerString() = 0;
};

// Step 10: the ICP panel's serial port.
class IIcpStep {
 public:
  virtual ~IIcpStep() = default;
  // The display name of the port when it is open already.
  virtual std::optional<std::string> OpenPortName() = 0;
  // Fills the window's COM-port list; returns the number of ports.
  virtual int EnumerateComPorts() = 0;
  // The serial setting: "Off", "Auto" or a port's display name.
  virtual std::string SerialSetting() = 0;
  // The Arduino Due's port, by its display name.
  virtual std::optional<std::string> FindArduinoDuePort() = 0;
  // Sends WM_ICP_PORT with 1 (the port handler opens the port of the setting); true when it is open afterwards.
  virtual bool OpenPort() = 0;
};

struct ChecklistSteps {
  IFirewallStep& firewall;
  IAdapterList& adapters;
  IServerStep& udpServer;
  IServerStep& tcpServer;
  SimulatorWatch& watch;
  IScriptInstaller& scripts;
  IJoystickStep& joystick;
  IIcpStep& icp;
};

inline constexpr std::string_view kSerialOff = "Off";
inline constexpr std::string_view kSerialAuto = "Auto";

class StartupChecklist {
 public:
  static constexpr int kPauseAfterStepMs = 100;
  static constexpr int kStepTwoDelayMs = 300;
  static constexpr uint32_t kRandomDelayRange = 300;  // steps 3 to 10 wait 0 to 299 ms

  StartupChecklist(ChecklistSteps steps, StatusRows& rows, const ITextSource& texts, IWindowTimers& timers,
                   IDelaySource& delays);

  // Arms timer 1 (50 ms): the first run from OnInitDialog, and a re-run after a language switch. Step timers of
  // a run that has not finished are killed.
  void Start();
  // Runs the step of a timer id from 1 to 10; other ids do nothing.
  void OnTimer(int timerId);

  // Set once the firewall step has run, whatever its result: the rules are removed at exit.
  bool FirewallStepRan() const { return firewallResult_.has_value(); }

 private:
  void Step1();
  void Step2Firewall();
  void Step3Adapters();
  void Step4UdpServer();
  void Step5TcpServer();
  void Step6Discovery();
  void Step7Watch();
  void Step8Script();
  void Step9Joystick();
  void Step10Icp();

  void ArmNext(int nextTimerId);
  void Row(int row, int image, std::string_view item, int statusId, std::string_view description);
  std::string Text(int id) const { return texts_.Text(id); }

  ChecklistSteps steps_;
  StatusRows& rows_;
  const ITextSource& texts_;
  IWindowTimers& timers_;
  IDelaySource& delays_;
  std::optional<bool> firewallResult_;  // the rules are added once per run of the program
};

}  // namespace kestrune
