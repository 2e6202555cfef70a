#include "app/app_info_win32.h"

#include <vector>

#include "app/app_start.h"
#include "ui/profile.h"
#include "ui/strings.h"

namespace kestrune {

namespace {
constexpr UINT kAppTitleString = 130;
}

std::wstring LoadAppTitle() { return ui::LoadText(kAppTitleString); }

std::wstring ExecutablePath() {
  std::wstring path(512, L'\0');
  const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  if (n == 0 || n >= path.size()) return {};
  path.resize(n);
  return path;
}

uint32_t GetFileVersionNumber() {
  const std::wstring path = ExecutablePath();
  if (path.empty()) return 0;
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return 0;
  std::vector<unsigned char> info(size, 0);
  if (!::GetFileVersionInfoW(path.c_str(), 0, size, info.data())) return 0;

  struct Translation {
    WORD language;
    WORD codePage;
  };
  Translation* translation = nullptr;
  UINT length = 0;
  if (!::VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                        &length) ||
      translation == nullptr || length < sizeof(Translation)) {
    return 0;
  }
  wchar_t query[64];
  ::swprintf(query, 64, L"\\StringFileInfo\\%04X%04X\\ProductVersion", translation->language,
             translation->codePage);
  wchar_t* text = nullptr;
  if (!::VerQueryValueW(info.data(), query, reinterpret_cast<void**>(&text), &length) || text == nullptr ||
      length == 0 || text[0] == L'\0') {
    return 0;
  }
  return PackProductVersion(ui::Narrow(text));
}

std::wstring FormatTitle() {
  return ui::Widen(FormatVersionTitle(ui::Narrow(LoadAppTitle()), GetFileVersionNumber()));
}

int GetAutoUpdateSetting() { return ui::RegistryProfile().GetInt(L"Settings", L"AutoUpdate", 1); }

void SetAutoUpdateSetting(int value) { ui::RegistryProfile().WriteInt(L"Settings", L"AutoUpdate", value); }

}  // namespace kestrune
