#include "icp/com_ports.h"

namespace kestrune {
namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// Gives the friendly name to the first entry whose port it names in parentheses.
void ApplyFriendlyName(const std::string& friendlyName, std::vector<ComPortEntry>& ports) {
  for (ComPortEntry& entry : ports) {
    if (friendlyName.find("(" + entry.port + ")") != std::string::npos) {
      entry.displayName = friendlyName;
      return;
    }
  }
}

}  // namespace

int ComPortNumber(std::string_view port) {
  if (port.size() < 3) return 0;
  port.remove_prefix(3);
  size_t i = 0;
  while (i < port.size() && IsSpace(port[i])) ++i;
  bool negative = false;
  if (i < port.size() && (port[i] == '+' || port[i] == '-')) negative = port[i++] == '-';
  long long value = 0;
  for (; i < port.size() && port[i] >= '0' && port[i] <= '9' && value < 1'000'000'000; ++i) {
    value = value * 10 + (port[i] - '0');
  }
  return static_cast<int>(negative ? -value : value);
}

bool IsComPortName(std::string_view port) {
  if (port.size() < 4 || port.size() > 8 || port.substr(0, 3) != "COM") return false;
  for (char c : port.substr(3)) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string ComPortDevicePath(std::string_view port) { return "\\\\.\\" + std::string(port); }

int EnumerateComPorts(IRegistryReader& registry, std::vector<ComPortEntry>& ports) {
  ports.clear();
  for (const std::string& port : registry.ValueTexts(kSerialCommKey)) {
    ports.push_back({ComPortNumber(port), port, "Communications Port (" + port + ")"});
  }
  // Every instance of every USB device: a board that was plugged into several sockets has one instance key for
  // each, and the one that holds the port now need not be the first.
  const std::string usbKey = kUsbEnumKey;
  for (const std::string& device : registry.SubKeyNames(usbKey)) {
    const std::string deviceKey = usbKey + "\\" + device;
    for (const std::string& instance : registry.SubKeyNames(deviceKey)) {
      std::string friendlyName;
      if (registry.ReadText(deviceKey + "\\" + instance, "FriendlyName", friendlyName)) {
        ApplyFriendlyName(friendlyName, ports);
      }
    }
  }
  return static_cast<int>(ports.size());
}

std::string FindArduinoDuePort(const std::vector<ComPortEntry>& ports, std::string& displayName) {
  for (const ComPortEntry& entry : ports) {
    const size_t p = entry.displayName.find("(COM");
    if (p == std::string::npos || p == 0) continue;
    if (EqualsIgnoringCase(Trim(std::string_view(entry.displayName).substr(0, p)), "Arduino Due")) {
      displayName = entry.displayName;
      return entry.port;
    }
  }
  return {};
}

std::string PortNameFromSetting(std::string_view setting) {
  const size_t p = setting.find("(COM");
  if (p != std::string_view::npos) setting.remove_prefix(p);
  std::string name;
  for (char c : setting) {
    if (c != '(' && c != ')') name += c;
  }
  return std::string(Trim(name));
}

}  // namespace kestrune
