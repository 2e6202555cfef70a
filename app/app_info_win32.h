#pragma once
// What the application knows about itself: its title, its version and its settings in the registry profile.
// The main window uses these for its title and the notification-area tip.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace kestrune {

// String 130 of the string table ("Kestrune" in both languages).
std::wstring LoadAppTitle();
// The running executable's product version packed into four bytes (PackProductVersion); 0 when unreadable.
uint32_t GetFileVersionNumber();
// "Kestrune v3.1.1.1": LoadAppTitle and the four bytes of GetFileVersionNumber.
std::wstring FormatTitle();

// The profile value Settings\AutoUpdate, default 1.
int GetAutoUpdateSetting();
void SetAutoUpdateSetting(int value);

// Runs the update check (the update dialog) for the running program, with its version and the AutoUpdate
// setting. The verified download when the dialog ended with IDOK: the caller makes it the pending update file.
std::optional<std::wstring> RunUpdateCheck();

// The module file name of the running executable; empty on failure.
std::wstring ExecutablePath();

}  // namespace kestrune
