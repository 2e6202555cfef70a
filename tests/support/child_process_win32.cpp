#include <windows.h>

#include "base/text_convert.h"
#include "child_process.h"

namespace kestrune::testing {

// Under wine a Unix program (lua5.1) is started like any other: wine runs it as a process of the host system.
bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args) {
  std::wstring commandLine = L"\"" + Widen(program) + L"\"";
  for (const std::string& arg : args) commandLine += L" \"" + Widen(arg) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  id_ = reinterpret_cast<long long>(process.hProcess);
  return true;
}

bool ChildProcess::Wait(int waitMs) {
  if (id_ == 0) return true;
  const HANDLE process = reinterpret_cast<HANDLE>(id_);
  if (WaitForSingleObject(process, static_cast<DWORD>(waitMs)) != WAIT_OBJECT_0) return false;
  CloseHandle(process);
  id_ = 0;
  return true;
}

void ChildProcess::Stop() {
  if (id_ == 0) return;
  const HANDLE process = reinterpret_cast<HANDLE>(id_);
  TerminateProcess(process, 1);
  WaitForSingleObject(process, 5000);
  CloseHandle(process);
  id_ = 0;
}

}  // namespace kestrune::testing
