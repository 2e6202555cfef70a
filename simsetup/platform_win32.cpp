#include "simsetup/platform_win32.h"

#include <windows.h>
#include <shlobj.h>
#include <knownfolders.h>

#include "base/text_convert.h"
#include "simsetup/monitor_list_win32.h"

namespace kestrune {
namespace {

class Win32KnownFolders final : public IKnownFolders {
 public:
  std::string GetSavedGamesRoot() override {
    PWSTR path = nullptr;
    std::string root;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_SavedGames, 0, nullptr, &path)) && path != nullptr) {
      root = Narrow(path);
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

class Win32MonitorList final : public IMonitorList {
 public:
  std::vector<MonitorRecord> EnumerateMonitors() override { return EnumerateDisplayMonitors(MonitorScale::kLeaveOut); }
};

}  // namespace

std::unique_ptr<IKnownFolders> CreateWin32KnownFolders() { return std::make_unique<Win32KnownFolders>(); }
std::unique_ptr<IProgramResources> CreateWin32ProgramResources() { return std::make_unique<Win32ProgramResources>(); }
std::unique_ptr<IMonitorList> CreateWin32MonitorList() { return std::make_unique<Win32MonitorList>(); }

}  // namespace kestrune
