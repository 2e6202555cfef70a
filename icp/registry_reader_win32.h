#pragma once
// IRegistryReader over HKEY_LOCAL_MACHINE, read-only.
#include "icp/com_ports.h"

namespace kestrune {

class Win32RegistryReader final : public IRegistryReader {
 public:
  std::vector<std::string> ValueTexts(const std::string& key) override;
  std::vector<std::string> SubKeyNames(const std::string& key) override;
  bool ReadText(const std::string& key, const std::string& name, std::string& text) override;
};

}  // namespace kestrune
