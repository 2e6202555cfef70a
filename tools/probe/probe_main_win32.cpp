// kestrune-probe: drives a running Kestrune.exe from outside, for the screenshot script.
//
//   kestrune-probe show <Kestrune.exe>   start it, answer the start-up warning about missing installations, wait
//                                        for the main window and the first checklist rows; prints
//                                        "<pid> <left> <top> <width> <height>" of the main window
//   kestrune-probe list <pid> <id> <n>   prints the rows of list view <id> of the main window, n columns, tab-separated
//   kestrune-probe quit <pid>            Esc, answer the exit question with OK, wait for the end; prints the exit code
#include <windows.h>

#include <cstdio>
#include <string>

#include "base/text_convert.h"
#include "tools/probe/probe_win32.h"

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

int Quit(DWORD pid) {
  const HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  const HWND main = WaitForMainWindow(pid, kWaitMs);
  if (process == nullptr || main == nullptr) return 3;
  PostKey(main, VK_ESCAPE);
  const HWND question = WaitForWindow(
      pid, [&](HWND hwnd) { return hwnd != main && ::IsWindowVisible(hwnd) && ClassOf(hwnd) == L"#32770"; }, kWaitMs);
  if (question == nullptr) return 4;
  Click(question, IDOK);
  if (::WaitForSingleObject(process, kWaitMs) != WAIT_OBJECT_0) return 5;
  DWORD code = 0;
  ::GetExitCodeProcess(process, &code);
  std::printf("%lu\n", code);
  ::CloseHandle(process);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"show" && argc == 3) return Show(argv[2]);
  if (command == L"list" && argc == 5) return List(std::wcstoul(argv[2], nullptr, 10), _wtoi(argv[3]), _wtoi(argv[4]));
  if (command == L"quit" && argc == 3) return Quit(std::wcstoul(argv[2], nullptr, 10));
  std::fputs("usage: kestrune-probe show <exe> | list <pid> <id> <columns> | quit <pid>\n", stderr);
  return 2;
}
