#include "simsetup/window_placement_win32.h"

#include "base/text_convert.h"
#include "ui/profile.h"

namespace kestrune {
namespace {

constexpr UINT kResponsiveTimeoutMs = 500;

CFloatRect ToFloatRect(const RECT& rect) {
  return CFloatRect(IntRect{rect.left, rect.top, rect.right, rect.bottom});
}

class Win32GameWindowSystem final : public IGameWindowSystem {
 public:
  WindowId FindGameWindow() override {
    return ToWindowId(::FindWindowW(nullptr, Widen(kGameWindowTitle).c_str()));
  }
  bool GetWindowRectF(WindowId window, CFloatRect& rect) override {
    RECT r{};
    if (!::GetWindowRect(ToHwnd(window), &r)) return false;
    rect = ToFloatRect(r);
    return true;
  }
  bool GetClientRectF(WindowId window, CFloatRect& rect) override {
    RECT r{};
    if (!::GetClientRect(ToHwnd(window), &r)) return false;
    rect = ToFloatRect(r);
    return true;
  }
  bool HasCaption(WindowId window) override {
    return (::GetWindowLongPtrW(ToHwnd(window), GWL_STYLE) & (WS_BORDER | WS_DLGFRAME)) != 0;
  }
  bool IsWindowResponsive(WindowId window) override {
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutW(ToHwnd(window), WM_PAINT, 0, 0, SMTO_ABORTIFHUNG, kResponsiveTimeoutMs, &result) != 0;
  }
  void SetCaptionStyle(WindowId window, bool caption) override {
    LONG_PTR style = ::GetWindowLongPtrW(ToHwnd(window), GWL_STYLE);
    style = caption ? (style | WS_CAPTION) : (style & ~static_cast<LONG_PTR>(WS_CAPTION));
    ::SetWindowLongPtrW(ToHwnd(window), GWL_STYLE, style);
  }
  void MoveWindow(WindowId window, const WindowMove& move) override {
    ::SetWindowPos(ToHwnd(window), HWND_TOP, move.x, move.y, move.width, move.height,
                   SWP_FRAMECHANGED | SWP_NOREDRAW);
  }
};

class RegistryProfileStore final : public IProfileStore {
 public:
  explicit RegistryProfileStore(ui::RegistryProfile profile) : profile_(std::move(profile)) {}
  std::string GetString(std::string_view section, std::string_view name, std::string_view fallback) override {
    return Narrow(profile_.GetString(Widen(section), Widen(name), Widen(fallback)));
  }
  bool WriteString(std::string_view section, std::string_view name, std::string_view value) override {
    return profile_.WriteString(Widen(section), Widen(name), Widen(value));
  }
  int GetInt(std::string_view section, std::string_view name, int fallback) override {
    return profile_.GetInt(Widen(section), Widen(name), fallback);
  }
  bool WriteInt(std::string_view section, std::string_view name, int value) override {
    return profile_.WriteInt(Widen(section), Widen(name), value);
  }

 private:
  ui::RegistryProfile profile_;
};

}  // namespace

std::unique_ptr<IGameWindowSystem> CreateWin32GameWindowSystem() { return std::make_unique<Win32GameWindowSystem>(); }

std::unique_ptr<IProfileStore> CreateRegistryProfileStore() {
  return std::make_unique<RegistryProfileStore>(ui::RegistryProfile());
}

std::unique_ptr<IProfileStore> CreateRegistryProfileStore(const std::wstring& appKey) {
  return std::make_unique<RegistryProfileStore>(ui::RegistryProfile(appKey));
}

}  // namespace kestrune
