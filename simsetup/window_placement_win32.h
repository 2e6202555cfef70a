#pragma once
// The Win32 side of the simulator-window placement: the window calls over user32 and the CAPTION_LESS values in
// the per-user registry profile.
#include <windows.h>

#include <memory>

#include "simsetup/window_placement.h"

namespace kestrune {

inline HWND ToHwnd(WindowId window) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(window)); }
inline WindowId ToWindowId(HWND window) { return static_cast<WindowId>(reinterpret_cast<uintptr_t>(window)); }

std::unique_ptr<IGameWindowSystem> CreateWin32GameWindowSystem();
// The profile under HKCU\Software\Trovanel\Kestrune (or another application key, for tests).
std::unique_ptr<IProfileStore> CreateRegistryProfileStore();
std::unique_ptr<IProfileStore> CreateRegistryProfileStore(const std::wstring& appKey);

}  // namespace kestrune
