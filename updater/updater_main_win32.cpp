// Updater.exe: replaces the server's executable with a downloaded new version and starts it again.
//
//   Updater.exe <server process id> "<downloaded file>" "<server executable>"
//
// It waits for that process to end, up to a fixed bound, and ends it only when it runs the named executable; a
// process that it cannot identify is only waited for. Right before the replacement it checks the download once
// more: a valid signature by the signer of the executable it replaces, and a newer version. The new file is copied
// beside the target and renamed over it in one step, so a failed copy never leaves a half-written executable. The
// download is deleted and the executable is started with "skip" in every case. Nothing is shown and nothing is
// logged.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "base/text_convert.h"
#include "update/authenticode_win32.h"
#include "updater/server_end.h"
#include "updater/updater_args.h"

namespace {

using namespace kestrune;

// True when both paths name the same file (the same volume and file index), so that another spelling of the
// path (short names, another drive letter for the same folder) is still recognised.
bool IsSameFile(const std::wstring& a, const std::wstring& b) {
  auto identity = [](const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
    const HANDLE file = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool ok = ::GetFileInformationByHandle(file, &info) != FALSE;
    ::CloseHandle(file);
    return ok;
  };
  BY_HANDLE_FILE_INFORMATION first{}, second{};
  if (!identity(a, first) || !identity(b, second)) return false;
  return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

std::wstring ProcessImagePath(HANDLE process) {
  std::wstring path(32768, L'\0');
  DWORD size = static_cast<DWORD>(path.size());
  if (!::QueryFullProcessImageNameW(process, 0, path.data(), &size)) return {};
  path.resize(size);
  return path;
}

// The process with the server's id, through one handle held from the first look to the end of the wait.
class ServerProcess : public IServerProcess {
 public:
  ServerProcess(HANDLE process, std::wstring target) : process_(process), target_(std::move(target)) {}
  ~ServerProcess() override { ::CloseHandle(process_); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool WaitForEnd(uint32_t milliseconds) override {
    return ::WaitForSingleObject(process_, milliseconds) == WAIT_OBJECT_0;
  }
  bool RunsTarget() override {
    const std::wstring image = ProcessImagePath(process_);
    return !image.empty() && IsSameFile(image, target_);
  }
  void Terminate() override { ::TerminateProcess(process_, static_cast<UINT>(-1)); }

 private:
  HANDLE process_;
  std::wstring target_;
};

// Waits for the server to end, and ends it only when it runs the target executable. A process that may be
// waited for but neither queried nor ended is still waited for.
void EndServer(uint32_t processId, const std::wstring& target) {
  if (processId == 0) return;
  HANDLE process =
      ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (process == nullptr) process = ::OpenProcess(SYNCHRONIZE, FALSE, processId);
  if (process == nullptr) return;  // it has ended already
  ServerProcess server(process, target);
  // A process still running after the bound may hold the executable: the replacement then fails and leaves the
  // old one whole.
  AwaitServerEnd(server);
}

// Copies the download beside the target, checks the copy, and renames it over the target. The old executable
// stays whole when any step fails.
bool ReplaceTarget(const std::wstring& source, const std::wstring& target) {
  const std::wstring temp = Widen(ReplacementTempPath(Narrow(target)));
  ::DeleteFileW(temp.c_str());
  if (!::CopyFileW(source.c_str(), temp.c_str(), FALSE)) {
    ::DeleteFileW(temp.c_str());
    return false;
  }
  // Held for reading while it is checked and renamed: nothing can write it in between.
  const HANDLE held = ::CreateFileW(temp.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  bool replaced = false;
  if (held != INVALID_HANDLE_VALUE) {
    replaced = IsTrustedReplacement(temp, target, "") &&
               ::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    ::CloseHandle(held);
  }
  if (!replaced) ::DeleteFileW(temp.c_str());
  return replaced;
}

// Deletes the download and, when it is then empty, the program's private folder it was downloaded into.
void DeleteDownload(const std::wstring& source) {
  ::DeleteFileW(source.c_str());
  const size_t slash = source.find_last_of(L"\\/");
  if (slash == std::wstring::npos || slash == 0) return;
  const std::wstring folder = source.substr(0, slash);
  const std::wstring name = folder.substr(folder.find_last_of(L"\\/") + 1);
  if (name.rfind(L"Kestrune-update-", 0) == 0) ::RemoveDirectoryW(folder.c_str());
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int count = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; argv != nullptr && i < count; ++i) arguments.push_back(Narrow(argv[i]));
  if (argv != nullptr) ::LocalFree(argv);

  const std::optional<UpdaterArguments> parsed = ParseUpdaterArguments(arguments);
  if (!parsed) return 0;
  const std::wstring source = Widen(parsed->downloadedFile);
  const std::wstring target = Widen(parsed->targetExecutable);

  EndServer(parsed->processId, target);
  ReplaceTarget(source, target);
  DeleteDownload(source);
  ::ShellExecuteW(nullptr, L"open", target.c_str(), L"skip", nullptr, SW_SHOW);
  return 0;
}
