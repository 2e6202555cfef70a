#include "ui/profile.h"

#include <vector>

namespace kestrune::ui {

RegistryProfile::RegistryProfile(std::wstring appKey) : appKey_(std::move(appKey)) {}

std::wstring RegistryProfile::SectionKey(std::wstring_view section) const {
  std::wstring key = appKey_;
  key += L'\\';
  key += section;
  return key;
}

int RegistryProfile::GetInt(std::wstring_view section, std::wstring_view name, int defaultValue) const {
  DWORD value = 0;
  DWORD size = sizeof value;
  const LSTATUS status = ::RegGetValueW(HKEY_CURRENT_USER, SectionKey(section).c_str(), std::wstring(name).c_str(),
                                        RRF_RT_REG_DWORD, nullptr, &value, &size);
  return status == ERROR_SUCCESS ? static_cast<int>(value) : defaultValue;
}

bool RegistryProfile::WriteInt(std::wstring_view section, std::wstring_view name, int value) const {
  const DWORD data = static_cast<DWORD>(value);
  return ::RegSetKeyValueW(HKEY_CURRENT_USER, SectionKey(section).c_str(), std::wstring(name).c_str(), REG_DWORD,
                           &data, sizeof data) == ERROR_SUCCESS;
}

std::wstring RegistryProfile::GetString(std::wstring_view section, std::wstring_view name,
                                        std::wstring_view defaultValue) const {
  const std::wstring key = SectionKey(section);
  const std::wstring valueName(name);
  DWORD size = 0;
  if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), valueName.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
      ERROR_SUCCESS) {
    return std::wstring(defaultValue);
  }
  std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
  if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), valueName.c_str(), RRF_RT_REG_SZ, nullptr, buffer.data(),
                     &size) != ERROR_SUCCESS) {
    return std::wstring(defaultValue);
  }
  return std::wstring(buffer.data());
}

bool RegistryProfile::WriteString(std::wstring_view section, std::wstring_view name, std::wstring_view value) const {
  const std::wstring copy(value);
  return ::RegSetKeyValueW(HKEY_CURRENT_USER, SectionKey(section).c_str(), std::wstring(name).c_str(), REG_SZ,
                           copy.c_str(), static_cast<DWORD>((copy.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

}  // namespace kestrune::ui
