#include "app/app_info_win32.h"

#include <vector>

#include "app/app_start.h"
#include "update/authenticode_win32.h"
#include "update/update_dialog_win32.h"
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
  const std::optional<std::string> text = ReadProductVersionText(path);
  return text && !text->empty() ? PackProductVersion(*text) : 0;
}

std::wstring FormatTitle() {
  return ui::Widen(FormatVersionTitle(ui::Narrow(LoadAppTitle()), GetFileVersionNumber()));
}

int GetAutoUpdateSetting() { return ui::RegistryProfile().GetInt(L"Settings", L"AutoUpdate", 1); }

void SetAutoUpdateSetting(int value) { ui::RegistryProfile().WriteInt(L"Settings", L"AutoUpdate", value); }

std::optional<std::wstring> RunUpdateCheck() {
  class ProfileSetting : public IAutoUpdateSetting {
   public:
    int Get() override { return GetAutoUpdateSetting(); }
    void Set(int value) override { SetAutoUpdateSetting(value); }
  } setting;
  return RunUpdateDialog(GetFileVersionNumber(), setting);
}

}  // namespace kestrune
