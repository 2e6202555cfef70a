#pragma once
// The registry seam of the installation discovery: the uninstall list (HKLM) and the per-user ManualPath key
// (HKCU). Key paths and texts are UTF-8; the Win32 implementation converts them at its boundary. The test fake
// keeps the same data in memory.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kestrune {

enum class RegistryHive { kLocalMachine, kCurrentUser };

// String values longer than this (as stored, UTF-16 terminator included) are not read.
inline constexpr size_t kMaxRegistryTextBytes = 1024;

struct RegistryStringValue {
  std::string name;
  // Nothing when the value is not a string (REG_SZ) or longer than kMaxRegistryTextBytes.
  std::optional<std::string> text;
};

class IRegistry {
 public:
  virtual ~IRegistry() = default;

  // The names of the key's sub-keys in enumeration order; nothing when the key cannot be opened.
  virtual std::optional<std::vector<std::string>> ListSubKeys(RegistryHive hive, const std::string& key) = 0;
  // A REG_SZ value of at most kMaxRegistryTextBytes; nothing when it is missing, of another type or longer.
  virtual std::optional<std::string> ReadString(RegistryHive hive, const std::string& key,
                                                const std::string& name) = 0;
  // Every value of the key in enumeration order; nothing when the key cannot be opened.
  virtual std::optional<std::vector<RegistryStringValue>> ListValues(RegistryHive hive, const std::string& key) = 0;
  // Creates the key when it is missing and writes a REG_SZ value. False when either fails.
  virtual bool WriteString(RegistryHive hive, const std::string& key, const std::string& name,
                           const std::string& text) = 0;
  virtual bool DeleteValue(RegistryHive hive, const std::string& key, const std::string& name) = 0;
};

}  // namespace kestrune
