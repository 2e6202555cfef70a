#include "simsetup/platform_win32.h"

#include <windows.h>
#include <shlobj.h>
#include <knownfolders.h>

#include "ui/strings.h"

namespace kestrune {
namespace {

class Win32KnownFolders final : public IKnownFolders {
 public:
  std::string GetSavedGamesRoot() override {
    PWSTR path = nullptr;
    std::string root;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_SavedGames, 0, nullptr, &path)) && path != nullptr) {
      root = ui::Narrow(path);
    }
    CoTaskMemFree(path);
    return root;
  }
};

class Win32ProgramResources final : public IProgramResources {
 public:
  std::optional<std::string> LoadRcData(int id) const override {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    if (found == nullptr) return std::nullopt;
    HGLOBAL loaded = LoadResource(nullptr, found);
    const DWORD size = SizeofResource(nullptr, found);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) return std::nullopt;
    return std::string(static_cast<const char*>(bytes), size);
  }
};

IntRect ToIntRect(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

BOOL CALLBACK AppendMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  auto& list = *reinterpret_cast<std::vector<MonitorRecord>*>(data);
  MONITORINFOEXW info{};
  info.cbSize = sizeof(info);
  MonitorRecord record;
  if (GetMonitorInfoW(monitor, &info)) {
    record.monitor = ToIntRect(info.rcMonitor);
    record.workArea = ToIntRect(info.rcWork);
    record.flags = info.dwFlags;
    record.deviceName = ui::Narrow(info.szDevice);
    record.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0 ? 1 : 0;
  }
  list.push_back(record);
  return TRUE;
}

class Win32MonitorList final : public IMonitorList {
 public:
  std::vector<MonitorRecord> EnumerateMonitors() override {
    std::vector<MonitorRecord> list;
    EnumDisplayMonitors(nullptr, nullptr, AppendMonitor, reinterpret_cast<LPARAM>(&list));
    for (size_t i = 0; i < list.size(); ++i) list[i].index = static_cast<int>(i);
    return list;
  }
};

}  // namespace

std::unique_ptr<IKnownFolders> CreateWin32KnownFolders() { return std::make_unique<Win32KnownFolders>(); }
std::unique_ptr<IProgramResources> CreateWin32ProgramResources() { return std::make_unique<Win32ProgramResources>(); }
std::unique_ptr<IMonitorList> CreateWin32MonitorList() { return std::make_unique<Win32MonitorList>(); }

}  // namespace kestrune
