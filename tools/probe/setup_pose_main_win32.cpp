// kestrune-setup-pose: shows one of the simulator-setup windows over two stand-in installations, for the
// screenshot script.
//
//   kestrune-setup-pose <window> <en|ko> <rect file>
//
// window: "setup" (the export settings of one installation, in advanced mode), "advanced" (the advanced options
// with one custom viewport), "selector" (the installation picker), "notice" (the restart notice) or "problems"
// (the message that names what the export settings could not write, with one problem of each kind). Once the
// window is up, "<left> <top> <width> <height>" of it goes into the rect file; the window is closed when the file
// is gone (or after a minute). Exit code 0 when the window was shown.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "layout/apply_export_settings_win32.h"
#include "layout/setup_dialogs_win32.h"
#include "simsetup/filesystem_std.h"
#include "tools/probe/probe_win32.h"
#include "tools/probe/setup_standin_win32.h"
#include "ui/gdi.h"
#include "ui/strings.h"

namespace {

using namespace kestrune;

constexpr DWORD kWaitMs = 10000;

// One problem of each kind, with the paths a user would see.
ApplyOutcome SampleProblems() {
  ApplyOutcome outcome;
  outcome.notWritten = {
      "C:\\Program Files\\Eagle Dynamics\\DCS World\\Mods\\aircraft\\FA-18C\\Cockpit\\Scripts\\"
      "Multipurpose_Display_Group\\MDI_IP1556A\\indicator\\MDI_right_init.lua"};
  outcome.backupsNotMade = {"C:\\users\\pilot\\Saved Games\\DCS.openbeta\\Config\\options.lua.org"};
  outcome.notFound = {"C:\\users\\pilot\\Saved Games\\DCS\\Config\\options.lua"};
  return outcome;
}

// Writes the window's screen rectangle to the file, waits until the file is gone and closes the window with the
// given button.
void PoseUntilFileIsGone(HWND window, const std::wstring& file, int closeWith) {
  ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT rect{};
  ::GetWindowRect(window, &rect);
  {
    std::ofstream out{std::filesystem::path(file)};
    out << rect.left << ' ' << rect.top << ' ' << (rect.right - rect.left) << ' ' << (rect.bottom - rect.top) << '\n';
  }
  probe::WaitUntil([&] { return !std::filesystem::exists(std::filesystem::path(file)); }, 60000);
  probe::Click(window, closeWith);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::fputs("usage: kestrune-setup-pose setup|advanced|selector|notice|problems en|ko <rect file>\n", stderr);
    return 2;
  }
  const std::wstring kind = argv[1];
  const std::wstring rectFile = argv[3];
  ui::SetLanguage(std::wstring(argv[2]) == L"ko" ? ui::kKorean : ui::kEnglish);
  ui::GdiplusSession gdiplus;

  const std::unique_ptr<IFileSystem> files = CreateStdFileSystem();
  probe::NoResources resources;
  CDCSInstallation first(*files, resources);
  CDCSInstallation second(*files, resources);
  probe::SetUpStandIn(first, InstallationKind::kUninstallList, "DCS.openbeta",
                      "C:\\Program Files\\Eagle Dynamics\\DCS World");
  probe::SetUpStandIn(second, InstallationKind::kSteam, "DCS", "C:\\Steam\\steamapps\\common\\DCSWorld");
  const InstallationList both = {&first, &second};
  const InstallationList one = {&first};

  CDialogSetup single(&one, nullptr, 1);
  CDialogSetup owner(&both, nullptr, 1);
  CustomViewportItem item;
  item.enabled = 1;
  item.name = "RIGHT_MFCD";
  item.rect.SetRect(1920, 0, 2346, 461);
  owner.CustomViewports() = {item};
  CDialogAdvancedOptions advanced(&owner);
  CDialogSelector selector(&both, nullptr);
  CDialogChangeSettings notice(nullptr);
  const ApplyOutcome problems = SampleProblems();

  // Texts are loaded here: the driver thread has a language of its own.
  std::function<void()> show;
  std::function<HWND()> find;
  int closeWith = IDCANCEL;
  const auto dialogTitled = [](UINT captionId) {
    const std::wstring caption = ui::LoadText(captionId);
    return [caption] { return probe::WaitForDialog(::GetCurrentProcessId(), caption, kWaitMs); };
  };
  if (kind == L"setup") {
    show = [&] { single.DoModal(); };
    find = dialogTitled(195);
  } else if (kind == L"advanced") {
    show = [&] { advanced.DoModal(); };
    find = dialogTitled(210);
  } else if (kind == L"selector") {
    show = [&] { selector.DoModal(); };
    find = dialogTitled(194);
  } else if (kind == L"notice") {
    show = [&] { notice.DoModal(); };
    find = dialogTitled(191);
    closeWith = IDOK;  // the notice closes only through OK
  } else if (kind == L"problems") {
    show = [&] { ShowApplyProblems(nullptr, problems); };
    const std::wstring part = ui::Widen(problems.notFound.front());
    find = [part] { return probe::WaitForMessageBox(::GetCurrentProcessId(), part, kWaitMs); };
    closeWith = IDOK;
  } else {
    std::fputs("unknown window\n", stderr);
    return 2;
  }

  bool shown = false;
  std::thread driver([&] {
    const HWND window = find();
    if (window == nullptr) return;
    shown = true;
    PoseUntilFileIsGone(window, rectFile, closeWith);
  });
  show();
  driver.join();
  return shown ? 0 : 1;
}
