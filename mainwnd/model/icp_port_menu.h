#pragma once
// The menu on the status list's ICP row (row 9) that chooses the ICP panel's serial port: "Off", "Auto", a
// separator, then one command per COM port of the window's list.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

struct IcpMenuItem {
  enum class Kind { Command, Separator };
  Kind kind = Kind::Command;
  uint32_t command = 0;
  std::string text;
  bool checked = false;
  bool operator==(const IcpMenuItem&) const = default;
};

inline constexpr uint32_t kIcpCommandOff = 1;
inline constexpr uint32_t kIcpCommandAuto = 2;
inline constexpr uint32_t kIcpFirstPortCommand = 3;

// portNames: the display names of the COM-port list, in list order. The item whose text equals the serial
// setting carries the check mark.
std::vector<IcpMenuItem> BuildIcpPortMenu(std::string_view serialSetting, const std::vector<std::string>& portNames);

// What a chosen command does, against the COM-port list as it is at the moment of the choice.
struct IcpMenuChoice {
  enum class Kind {
    None,        // nothing chosen, or a port that is no longer in the list: nothing changes
    Off,         // close the port; setting and profile "Off"
    Auto,        // close the port; setting and profile "Auto"; timer 10 at 200 ms
    Port,        // close the port; setting and profile = the name; row 9 StandBy with the name; open the port
  };
  Kind kind = Kind::None;
  std::string setting;  // the new serial setting, for Off, Auto and Port
  bool operator==(const IcpMenuChoice&) const = default;
};
IcpMenuChoice DecideIcpMenuCommand(uint32_t command, const std::vector<std::string>& portNames);

// The ICP row of the status list is the only one with a menu.
constexpr bool HasIcpMenu(int statusRow) { return statusRow == 9; }
inline constexpr int kIcpAutoRetryDelayMs = 200;
inline constexpr int kIcpPortClosePauseMs = 100;

}  // namespace kestrune
