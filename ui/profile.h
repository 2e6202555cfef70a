#pragma once
// The per-user registry profile: values in sections (sub-keys) under HKCU\Software\Trovanel\Kestrune.
// Whole numbers are REG_DWORD, texts REG_SZ; a value that is absent or of another type reads as the default.
#include <windows.h>

#include <string>
#include <string_view>

namespace kestrune::ui {

class RegistryProfile {
 public:
  explicit RegistryProfile(std::wstring appKey = L"Software\\Trovanel\\Kestrune");

  int GetInt(std::wstring_view section, std::wstring_view name, int defaultValue) const;
  bool WriteInt(std::wstring_view section, std::wstring_view name, int value) const;
  std::wstring GetString(std::wstring_view section, std::wstring_view name, std::wstring_view defaultValue) const;
  bool WriteString(std::wstring_view section, std::wstring_view name, std::wstring_view value) const;
  const std::wstring& AppKey() const { return appKey_; }

 private:
  std::wstring SectionKey(std::wstring_view section) const;
  std::wstring appKey_;
};

}  // namespace kestrune::ui
