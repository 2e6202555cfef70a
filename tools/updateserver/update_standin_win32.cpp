// A stand-in for Kestrune.exe in the update tests: a small program with a version resource (3.1.1.1 or 3.2.0.0)
// that appends its version and its arguments to "<its own path>.args.txt", one line per start. Started with the
// single argument "wait", it waits (up to a minute) to be ended, as a running server would.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "base/text_convert.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  wchar_t self[MAX_PATH * 4] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
  int count = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::wstring line = L"" KESTRUNE_STANDIN_VERSION;
  for (int i = 1; i < count; ++i) line += L" " + std::wstring(argv[i]);
  const bool wait = count == 2 && std::wstring(argv[1]) == L"wait";
  if (argv != nullptr) ::LocalFree(argv);
  line += L"\r\n";

  const std::wstring record = std::wstring(self) + L".args.txt";
  const HANDLE file = ::CreateFileW(record.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    const std::string bytes = kestrune::Narrow(line);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
  }
  if (wait) ::Sleep(60000);
  return 0;
}
