#include <windows.h>

#include <atomic>
#include <fstream>
#include <string>

#include "base/text_convert.h"
#include "child_process.h"

namespace kestrune::testing {
namespace {

// Under wine a program of the host system (lua5.1) runs as a host process: the process handle CreateProcess gives
// ends at once, while the program goes on. So the program is started through a small shell script that records its
// host process id in a file, and the test watches /proc (through wine's Z: drive) for the process to end.
constexpr char kRecordPid[] = KESTRUNE_SOURCE_DIR "/tests/support/record_pid.sh";
constexpr int kPollMs = 20;

std::wstring WindowsPathOfHostPath(const std::string& path) {
  std::wstring windows = L"Z:" + Widen(path);
  for (wchar_t& c : windows) {
    if (c == L'/') c = L'\\';
  }
  return windows;
}

bool RunHostProgram(const std::string& program, const std::vector<std::string>& args) {
  std::wstring commandLine = L"\"" + WindowsPathOfHostPath(program) + L"\"";
  for (const std::string& arg : args) commandLine += L" \"" + Widen(arg) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

bool HostProcessExists(long long pid) {
  return GetFileAttributesW(WindowsPathOfHostPath("/proc/" + std::to_string(pid)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The recorded host process id; 0 while the file is not written yet.
long long ReadPid(const std::string& pidFile) {
  std::ifstream in(WindowsPathOfHostPath(pidFile).c_str());
  long long pid = 0;
  in >> pid;
  return in ? pid : 0;
}

}  // namespace

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args) {
  static std::atomic<int> serial{0};
  pidFile_ = "/tmp/kestrune-child-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial) + ".pid";
  DeleteFileW(WindowsPathOfHostPath(pidFile_).c_str());
  std::vector<std::string> wrapped{kRecordPid, pidFile_, program};
  wrapped.insert(wrapped.end(), args.begin(), args.end());
  if (!RunHostProgram("/bin/sh", wrapped)) return false;
  // The process id is known once the script has written it.
  for (int waited = 0; waited < 10000; waited += kPollMs) {
    id_ = ReadPid(pidFile_);
    if (id_ != 0) return true;
    Sleep(kPollMs);
  }
  return false;
}

bool ChildProcess::Wait(int waitMs) {
  if (id_ == 0) return true;
  for (int waited = 0; HostProcessExists(id_); waited += kPollMs) {
    if (waited >= waitMs) return false;
    Sleep(kPollMs);
  }
  DeleteFileW(WindowsPathOfHostPath(pidFile_).c_str());
  id_ = 0;
  return true;
}

void ChildProcess::Stop() {
  if (id_ == 0) return;
  RunHostProgram("/bin/kill", {std::to_string(id_)});
  Wait(5000);
  id_ = 0;
}

}  // namespace kestrune::testing
