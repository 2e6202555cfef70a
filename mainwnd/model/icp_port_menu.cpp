#include "mainwnd/model/icp_port_menu.h"

#include "mainwnd/model/startup_checklist.h"

namespace kestrune {

std::vector<IcpMenuItem> BuildIcpPortMenu(std::string_view serialSetting, const std::vector<std::string>& portNames) {
  std::vector<IcpMenuItem> items;
  items.reserve(portNames.size() + 3);
  items.push_back({IcpMenuItem::Kind::Command, kIcpCommandOff, std::string(kSerialOff), serialSetting == kSerialOff});
  items.push_back({IcpMenuItem::Kind::Command, kIcpCommandAuto, std::string(kSerialAuto), serialSetting == kSerialAuto});
  items.push_back({IcpMenuItem::Kind::Separator, 0, {}, false});
  uint32_t command = kIcpFirstPortCommand;
  for (const std::string& name : portNames) {
    items.push_back({IcpMenuItem::Kind::Command, command++, name, name == serialSetting});
  }
  return items;
}

IcpMenuChoice DecideIcpMenuCommand(uint32_t command, const std::vector<std::string>& portNames) {
  if (command == kIcpCommandOff) return {IcpMenuChoice::Kind::Off, std::string(kSerialOff)};
  if (command == kIcpCommandAuto) return {IcpMenuChoice::Kind::Auto, std::string(kSerialAuto)};
  if (command < kIcpFirstPortCommand) return {};
  const size_t index = command - kIcpFirstPortCommand;
  if (index >= portNames.size()) return {};
  return {IcpMenuChoice::Kind::Port, portNames[index]};
}

}  // namespace kestrune
