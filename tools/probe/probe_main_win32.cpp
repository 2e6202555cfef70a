// kestrune-probe: drives a running Kestrune.exe from outside, for the screenshot script and the soak tool.
//
//   kestrune-probe show <Kestrune.exe>   start it, answer the start-up warning about missing installations, wait
//                                        for the main window and the first checklist rows; prints
//                                        "<pid> <left> <top> <width> <height>" of the main window
//   kestrune-probe list <pid> <id> <n>   prints the rows of list view <id> of the main window, n columns, tab-separated
//   kestrune-probe debug <pid> <en|ko>   poses the debug dialog of a shown program: plays the export script on
//                                        loopback, shows the dialog with Ctrl+Shift+D, feeds it a display export
//                                        (Korean element names with ko), shows the hex view from the list's menu,
//                                        changes one value (its row turns red) and selects an element; prints
//                                        "<left> <top> <width> <height>" of the dialog
//   kestrune-probe quit <pid>            Esc, answer the exit question with OK, wait for the end; prints the exit code
//   kestrune-probe memory <pid>          prints "gdi <n> handles <n> heap_bytes <n> heap_blocks <n> allocations <n>":
//                                        the process's GDI objects and handles, and its own heap as a counting build
//                                        (KESTRUNE_HEAP_COUNT) publishes it; "-" for what cannot be read
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "base/heap_count_win32.h"
#include "base/text_convert.h"
#include "tools/probe/gdi_objects_win32.h"
#include "tools/probe/probe_win32.h"
#include "tools/probe/script_peer_win32.h"

namespace {

using namespace kestrune::probe;

constexpr DWORD kWaitMs = 15000;

void PrintUtf8(const std::wstring& text) { std::fputs(kestrune::Narrow(text).c_str(), stdout); }

int Show(const std::wstring& executable) {
  auto program = Start(executable);
  if (!program) return 2;
  // The warning about missing installations comes before the main window is shown; either may come first.
  HWND main = nullptr;
  WaitUntil(
      [&] {
        for (HWND hwnd : TopWindowsOf(program->id)) {
          if (IsMainWindow(hwnd)) main = hwnd;
          if (::IsWindowVisible(hwnd) && ClassOf(hwnd) == L"#32770" && !MessageBoxTextOf(hwnd).empty()) {
            Click(hwnd, IDOK);
          }
        }
        return main != nullptr;
      },
      kWaitMs);
  if (main == nullptr) return 3;
  const HWND status = ::GetDlgItem(main, 1000);
  WaitUntil([&] { return ReadListView(status, 3).size() >= 9; }, kWaitMs);
  ::Sleep(300);  // the last rows paint
  RECT r{};
  ::GetWindowRect(main, &r);
  std::printf("%lu %ld %ld %ld %ld\n", program->id, r.left, r.top, r.right - r.left, r.bottom - r.top);
  ::CloseHandle(program->process);
  return 0;
}

int List(DWORD pid, int id, int columns) {
  const HWND main = WaitForMainWindow(pid, kWaitMs);
  if (main == nullptr) return 3;
  for (const auto& row : ReadListView(::GetDlgItem(main, id), columns)) {
    std::wstring line;
    for (size_t i = 0; i < row.size(); ++i) line += (i ? L"\t" : L"") + row[i];
    PrintUtf8(line + L"\n");
  }
  return 0;
}

// The element list (1000) and the hex view (1019) of the debug dialog.
constexpr int kElementList = 1000;
constexpr int kHexView = 1019;

int PoseDebugDialog(DWORD pid, const std::wstring& language) {
  const HWND main = WaitForMainWindow(pid, kWaitMs);
  if (main == nullptr) return 3;
  int linkPort = 0;
  if (!WaitUntil([&] { return (linkPort = LinkPortOf(pid)) != 0; }, kWaitMs)) return 4;
  // The program takes this socket as the export script once it pings; the A-10C's plane brings the registrations.
  ScriptPeer script(linkPort);
  script.Ping(2);
  if (!script.WaitForLine("dcsworld,2,0,2,7,1,3,1,1", kWaitMs)) return 4;
  const HWND dialog = ShowDebugDialog(pid, main, kWaitMs);
  if (dialog == nullptr) return 5;
  ::SetWindowPos(dialog, nullptr, 20, 20, 1240, 700, SWP_NOZORDER);

  const std::string text =
      language == L"ko"
          ? "-----\n제목\n비행 계획\n-----\n모드\nNAV\n-----\n목록\nchildren are {\n-----\n항목\n1\n2\n}\n"
          : "-----\nTitle\nFLIGHT PLAN\n-----\nMode\nNAV\n-----\nList\nchildren are {\n-----\nItem\n1\n2\n}\n";
  const HWND list = ::GetDlgItem(dialog, kElementList);
  // Sends the export until the list shows it (an export that changes the plane is dropped, so the first may be).
  const auto fed = [&](const std::string& display, const std::wstring& mode) {
    return WaitUntil(
        [&] {
          script.SendDisplay(2, 3, display);
          const auto rows = ReadListView(list, 3);
          return rows.size() >= 4 && rows[1][2] == mode;
        },
        kWaitMs);
  };
  if (!fed(text, L"NAV")) return 6;

  // "Show/Hide Hexa view", the last item of the element list's menu: a right click below the rows, then End and
  // Enter in the menu.
  RECT client{};
  ::GetClientRect(list, &client);
  POINT at{60, client.bottom - 20};
  POINT screen = at;
  ::ClientToScreen(list, &screen);
  ::SetCursorPos(screen.x, screen.y);  // the menu opens at the cursor
  ::PostMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
  ::PostMessageW(list, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  const HWND menu =
      WaitForWindow(pid, [](HWND hwnd) { return ::IsWindowVisible(hwnd) && ClassOf(hwnd) == L"#32768"; }, kWaitMs);
  if (menu == nullptr) return 7;
  PostKey(menu, VK_END);
  PostKey(menu, VK_RETURN);
  const HWND hexView = ::GetDlgItem(dialog, kHexView);
  if (!WaitUntil([&] { return hexView != nullptr && ::IsWindowVisible(hexView); }, kWaitMs)) return 7;

  // The next export, which changes a value (its row turns red), gives the hex view its bytes.
  std::string changed = text;
  changed.replace(changed.find("NAV"), 3, "ALN");
  if (!fed(changed, L"ALN")) return 6;
  // The selected element's name is found in the hex view.
  if (!SelectListItem(list, 3)) return 8;
  ::Sleep(500);  // the last paint of the dialog's controls
  RECT r{};
  ::GetWindowRect(dialog, &r);
  std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
  return 0;
}

int Quit(DWORD pid) {
  const HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  const HWND main = WaitForMainWindow(pid, kWaitMs);
  if (process == nullptr || main == nullptr) return 3;
  // The exit question is the dialog that was not there before Esc (a shown debug dialog is one too).
  std::set<HWND> before;
  for (HWND hwnd : TopWindowsOf(pid)) before.insert(hwnd);
  PostKey(main, VK_ESCAPE);
  const HWND question = WaitForWindow(
      pid,
      [&](HWND hwnd) { return !before.contains(hwnd) && ::IsWindowVisible(hwnd) && ClassOf(hwnd) == L"#32770"; },
      kWaitMs);
  if (question == nullptr) return 4;
  Click(question, IDOK);
  if (::WaitForSingleObject(process, kWaitMs) != WAIT_OBJECT_0) return 5;
  DWORD code = 0;
  ::GetExitCodeProcess(process, &code);
  std::printf("%lu\n", code);
  ::CloseHandle(process);
  return 0;
}

template <typename Number>
std::string NumberOrDash(const std::optional<Number>& value) {
  return value ? std::to_string(*value) : "-";
}

int Memory(DWORD pid) {
  const HANDLE process = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  if (process == nullptr) return 3;
  const std::optional<size_t> gdi = GdiObjectCount(process);
  // wine answers 0 (every process holds some handles): unknown.
  DWORD handleCount = 0;
  const std::optional<DWORD> handles = ::GetProcessHandleCount(process, &handleCount) && handleCount != 0
                                           ? std::optional<DWORD>(handleCount)
                                           : std::nullopt;
  const std::optional<kestrune::HeapCounts> heap = kestrune::ReadHeapCounts(process, pid);
  ::CloseHandle(process);
  std::printf("gdi %s handles %s heap_bytes %s heap_blocks %s allocations %s\n", NumberOrDash(gdi).c_str(),
              NumberOrDash(handles).c_str(),
              NumberOrDash(heap ? std::optional<int64_t>(heap->liveBytes) : std::nullopt).c_str(),
              NumberOrDash(heap ? std::optional<int64_t>(heap->liveBlocks) : std::nullopt).c_str(),
              NumberOrDash(heap ? std::optional<uint64_t>(heap->allocations) : std::nullopt).c_str());
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"show" && argc == 3) return Show(argv[2]);
  if (command == L"list" && argc == 5) return List(std::wcstoul(argv[2], nullptr, 10), _wtoi(argv[3]), _wtoi(argv[4]));
  if (command == L"debug" && argc == 4) return PoseDebugDialog(std::wcstoul(argv[2], nullptr, 10), argv[3]);
  if (command == L"quit" && argc == 3) return Quit(std::wcstoul(argv[2], nullptr, 10));
  if (command == L"memory" && argc == 3) return Memory(std::wcstoul(argv[2], nullptr, 10));
  std::fputs("usage: kestrune-probe show <exe> | list <pid> <id> <columns> | debug <pid> <en|ko> | quit <pid> | "
             "memory <pid>\n",
             stderr);
  return 2;
}
