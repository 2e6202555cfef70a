#pragma once
// The machine's COM ports with the names the user knows them by, and the choice of the panel's port.
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

struct ComPortEntry {
  int number = 0;           // the port number (COM3 gives 3); 0 when the name has none
  std::string port;         // the port's name as the system lists it, such as COM3
  std::string displayName;  // "Communications Port (COM3)", or the friendly name of the USB device on the port
};

// The registry under HKEY_LOCAL_MACHINE, read only. Keys or values that cannot be opened or read give nothing.
class IRegistryReader {
 public:
  virtual ~IRegistryReader() = default;
  // The text (REG_SZ) values of a key, in index order; values of another type are left out.
  virtual std::vector<std::string> ValueTexts(const std::string& key) = 0;
  // The names of a key's subkeys, in index order.
  virtual std::vector<std::string> SubKeyNames(const std::string& key) = 0;
  // One text (REG_SZ) value; false when it is missing or of another type.
  virtual bool ReadText(const std::string& key, const std::string& name, std::string& text) = 0;
};

inline constexpr const char* kSerialCommKey = "HARDWARE\\DEVICEMAP\\SERIALCOMM";
inline constexpr const char* kUsbEnumKey = "SYSTEM\\CurrentControlSet\\Enum\\USB";

// The number after the first three characters of a port name (COM12 gives 12); 0 for a shorter name.
int ComPortNumber(std::string_view port);
// True for "COM" followed by one to five decimal digits: the only names the panel's port may have.
bool IsComPortName(std::string_view port);
// The name with which the system opens the port in its device namespace: "\\.\COM12".
std::string ComPortDevicePath(std::string_view port);

// Fills the list from SERIALCOMM ("Communications Port (COMn)") and renames each port that a USB device's friendly
// name holds in parentheses; returns the number of entries.
int EnumerateComPorts(IRegistryReader& registry, std::vector<ComPortEntry>& ports);

// The port of the first entry whose display name, before its first "(COM" (not at the start), reads
// "Arduino Due" trimmed and in any letter case; displayName receives the entry's display name. Empty when none fits.
std::string FindArduinoDuePort(const std::vector<ComPortEntry>& ports, std::string& displayName);

// The port name in a setting that holds a display name: the text from its first "(COM" on (all of it without one),
// without parentheses and trimmed. "Arduino Due (COM7)" gives COM7, "COM4" gives COM4.
std::string PortNameFromSetting(std::string_view setting);

}  // namespace kestrune
