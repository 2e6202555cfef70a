// kestrune-update-demo: shows the update dialog or the change-history notice on its own, for screenshots.
//
//   kestrune-update-demo update <rect file>    the update dialog against a local server that offers 3.2.0.0
//   kestrune-update-demo history <rect file>   the change-history notice in the profile's language
//
// Once the window shows what is wanted (the offer, or the notice), "<left> <top> <width> <height>" of the window
// is written to the rect file; the program ends when that file is deleted.
#include <windows.h>
#include <commctrl.h>

#include <fstream>
#include <string>
#include <thread>

#include "resources/resource_ids.h"
#include "tools/updateserver/test_http_server.h"
#include "ui/profile.h"
#include "ui/strings.h"
#include "update/update_dialog_win32.h"

namespace {

using namespace kestrune;

class MemorySetting : public IAutoUpdateSetting {
 public:
  int Get() override { return value_; }
  void Set(int value) override { value_ = value; }

 private:
  int value_ = 1;
};

std::wstring ItemText(HWND dialog, int id) {
  wchar_t text[1024] = {};
  ::GetDlgItemTextW(dialog, id, text, 1024);
  return text;
}

// Waits (on a worker) for this process's dialog to reach the wanted state, reports its rectangle, waits for the
// file to go and ends the dialog with the given command.
std::thread WatchDialog(std::wstring rectFile, bool update) {
  return std::thread([rectFile, update] {
    HWND dialog = nullptr;
    for (int i = 0; i < 600 && dialog == nullptr; ++i, ::Sleep(50)) {
      HWND candidate = nullptr;
      while ((candidate = ::FindWindowExW(nullptr, candidate, L"#32770", nullptr)) != nullptr) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(candidate, &pid);
        if (pid != ::GetCurrentProcessId() || !::IsWindowVisible(candidate)) continue;
        if (!update || ItemText(candidate, IDC_UPDATE_STATUS).rfind(L"New version", 0) == 0) dialog = candidate;
      }
    }
    if (dialog == nullptr) return;
    ::Sleep(300);  // the expanded window paints
    RECT r{};
    ::GetWindowRect(dialog, &r);
    {
      std::ofstream out(rectFile.c_str());
      out << r.left << ' ' << r.top << ' ' << (r.right - r.left) << ' ' << (r.bottom - r.top) << '\n';
    }
    while (::GetFileAttributesW(rectFile.c_str()) != INVALID_FILE_ATTRIBUTES) ::Sleep(100);
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(update ? IDC_LATER : IDOK, BN_CLICKED), 0);
  });
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  const std::wstring mode = argv[1];
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&controls);
  ui::SetLanguage(ui::RegistryProfile().GetInt(L"LANGUAGE", L"MENU", 0) != 0 ? ui::kKorean : ui::kEnglish);

  std::thread watcher = WatchDialog(argv[2], mode == L"update");
  if (mode == L"update") {
    TestHttpServer server;
    server.Set("/mobile/Kestrunex64.txt",
               OkReply("date: 2026-12-14\nname: " + server.BaseUrl() + "/mobile/Kestrune.exe\nsize: 1\nversion: 3.2.0.0\n"));
    ui::RegistryProfile().WriteString(L"Settings", L"UpdateServer", ui::Widen(server.BaseUrl()));
    MemorySetting setting;
    RunUpdateDialog(0x03010101, setting);
  } else {
    ShowChangeHistory();
  }
  watcher.join();
  return 0;
}
