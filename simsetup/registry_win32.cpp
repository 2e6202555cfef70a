#include <windows.h>

#include "simsetup/platform_win32.h"
#include "base/text_convert.h"

namespace kestrune {
namespace {

HKEY HiveKey(RegistryHive hive) { return hive == RegistryHive::kLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

class Key {
 public:
  Key() = default;
  ~Key() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  bool Open(RegistryHive hive, const std::string& path, REGSAM access) {
    return RegOpenKeyExW(HiveKey(hive), Widen(path).c_str(), 0, access, &key_) == ERROR_SUCCESS;
  }
  bool Create(RegistryHive hive, const std::string& path) {
    return RegCreateKeyExW(HiveKey(hive), Widen(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                           nullptr, &key_, nullptr) == ERROR_SUCCESS;
  }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// A REG_SZ value of at most kMaxRegistryTextBytes, by name.
std::optional<std::string> QueryText(HKEY key, const std::wstring& name) {
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  if (type != REG_SZ || size > kMaxRegistryTextBytes) return std::nullopt;
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  DWORD read = size;
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &read) !=
          ERROR_SUCCESS ||
      type != REG_SZ) {
    return std::nullopt;
  }
  // The stored text need not end in a terminator; it ends at the first one or at the data's end.
  text.resize(std::min<size_t>(read / sizeof(wchar_t), text.size()));
  const size_t end = text.find(L'\0');
  if (end != std::wstring::npos) text.resize(end);
  return Narrow(text);
}

class Win32Registry final : public IRegistry {
 public:
  std::optional<std::vector<std::string>> ListSubKeys(RegistryHive hive, const std::string& path) override {
    Key key;
    if (!key.Open(hive, path, KEY_ENUMERATE_SUB_KEYS)) return std::nullopt;
    std::vector<std::string> names;
    for (DWORD index = 0;; ++index) {
      wchar_t name[1025];
      DWORD length = static_cast<DWORD>(std::size(name));
      const LSTATUS status = RegEnumKeyExW(key.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
      if (status == ERROR_NO_MORE_ITEMS) break;
      if (status != ERROR_SUCCESS) continue;  // a longer name is skipped
      names.push_back(Narrow(std::wstring_view(name, length)));
    }
    return names;
  }

  std::optional<std::string> ReadString(RegistryHive hive, const std::string& path, const std::string& name) override {
    Key key;
    if (!key.Open(hive, path, KEY_QUERY_VALUE)) return std::nullopt;
    return QueryText(key.Get(), Widen(name));
  }

  std::optional<std::vector<RegistryStringValue>> ListValues(RegistryHive hive, const std::string& path) override {
    Key key;
    if (!key.Open(hive, path, KEY_QUERY_VALUE)) return std::nullopt;
    std::vector<RegistryStringValue> values;
    for (DWORD index = 0;; ++index) {
      wchar_t name[16384];
      DWORD length = static_cast<DWORD>(std::size(name));
      const LSTATUS status = RegEnumValueW(key.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
      if (status == ERROR_NO_MORE_ITEMS) break;
      if (status != ERROR_SUCCESS) continue;
      const std::wstring wideName(name, length);
      values.push_back({Narrow(wideName), QueryText(key.Get(), wideName)});
    }
    return values;
  }

  bool WriteString(RegistryHive hive, const std::string& path, const std::string& name,
                   const std::string& text) override {
    Key key;
    if (!key.Create(hive, path)) return false;
    const std::wstring wide = Widen(text);
    const DWORD size = static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.Get(), Widen(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                          size) == ERROR_SUCCESS;
  }

  bool DeleteValue(RegistryHive hive, const std::string& path, const std::string& name) override {
    Key key;
    if (!key.Open(hive, path, KEY_SET_VALUE)) return false;
    return RegDeleteValueW(key.Get(), Widen(name).c_str()) == ERROR_SUCCESS;
  }
};

}  // namespace

std::unique_ptr<IRegistry> CreateWin32Registry() { return std::make_unique<Win32Registry>(); }

}  // namespace kestrune
