#include "icp/registry_reader_win32.h"

#include <windows.h>

#include "base/text_convert.h"

namespace kestrune {
namespace {

class OpenKey {
 public:
  explicit OpenKey(const std::string& path) {
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Widen(path).c_str(), 0, KEY_READ, &key_) != ERROR_SUCCESS) {
      key_ = nullptr;
    }
  }
  ~OpenKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// A REG_SZ value's text without its terminator; the stored bytes need not end in one.
std::wstring TextOf(const std::vector<BYTE>& data, DWORD size) {
  std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), size / sizeof(wchar_t));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return text;
}

}  // namespace

std::vector<std::string> Win32RegistryReader::ValueTexts(const std::string& path) {
  std::vector<std::string> texts;
  OpenKey key(path);
  if (key.get() == nullptr) return texts;
  for (DWORD index = 0;; ++index) {
    wchar_t name[16384];
    DWORD nameLength = static_cast<DWORD>(std::size(name));
    DWORD type = 0;
    std::vector<BYTE> data(4096);
    DWORD size = static_cast<DWORD>(data.size());
    const LONG result = RegEnumValueW(key.get(), index, name, &nameLength, nullptr, &type, data.data(), &size);
    if (result == ERROR_MORE_DATA) continue;  // a value too long for a port name is skipped
    if (result != ERROR_SUCCESS) break;
    if (type == REG_SZ) texts.push_back(Narrow(TextOf(data, size)));
  }
  return texts;
}

std::vector<std::string> Win32RegistryReader::SubKeyNames(const std::string& path) {
  std::vector<std::string> names;
  OpenKey key(path);
  if (key.get() == nullptr) return names;
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    DWORD nameLength = static_cast<DWORD>(std::size(name));
    if (RegEnumKeyExW(key.get(), index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
      break;
    }
    names.push_back(Narrow(std::wstring_view(name, nameLength)));
  }
  return names;
}

bool Win32RegistryReader::ReadText(const std::string& path, const std::string& name, std::string& text) {
  OpenKey key(path);
  if (key.get() == nullptr) return false;
  std::vector<BYTE> data(4096);
  DWORD size = static_cast<DWORD>(data.size());
  DWORD type = 0;
  if (RegQueryValueExW(key.get(), Widen(name).c_str(), nullptr, &type, data.data(), &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return false;
  }
  text = Narrow(TextOf(data, size));
  return true;
}

}  // namespace kestrune
