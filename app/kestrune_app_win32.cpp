#include "app/kestrune_app_win32.h"

#include <winsock2.h>
#include <commctrl.h>
#include <ole2.h>
#include <psapi.h>
#include <shellapi.h>

#include <cstdio>

#include "app/app_info_win32.h"
#include "app/app_start.h"
#include "mainwnd/kestrune_dlg_win32.h"
#include "ui/gdi.h"
#include "ui/profile.h"
#include "ui/shell.h"
#include "ui/strings.h"

namespace kestrune {
namespace {

constexpr wchar_t kInstanceMutexName[] = L"Global\\Kestrune";
constexpr UINT kAlreadyRunningText = 188;
constexpr UINT kWarningCaption = 186;
constexpr int kUpdaterResource = 171;

std::wstring FileNameOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring ProcessImagePath(DWORD processId) {
  const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (process == nullptr) return {};
  std::wstring path(1024, L'\0');
  DWORD size = static_cast<DWORD>(path.size());
  const BOOL ok = ::QueryFullProcessImageNameW(process, 0, path.data(), &size);
  ::CloseHandle(process);
  if (!ok) return {};
  path.resize(size);
  return path;
}

// Before the profile's language is applied by the main window, texts come in the system's choice of language.
void UseSystemLanguage() {
  const LANGID system = ::GetUserDefaultUILanguage();
  ui::SetLanguage(PRIMARYLANGID(system) == LANG_KOREAN ? ui::kKorean : ui::kEnglish);
}

}  // namespace

// --- Mutex -------------------------------------------------------------------------------------------------

bool Mutex::Create(SECURITY_ATTRIBUTES* attributes, bool initialOwner, const wchar_t* name) {
  Close();
  handle_ = ::CreateMutexW(attributes, initialOwner ? TRUE : FALSE, name);
  return handle_ != nullptr;
}

bool Mutex::Open(DWORD access, bool inherit, const wchar_t* name) {
  Close();
  handle_ = ::OpenMutexW(access, inherit ? TRUE : FALSE, name);
  return handle_ != nullptr;
}

void Mutex::Close() {
  if (handle_ != nullptr) ::CloseHandle(handle_);
  handle_ = nullptr;
}

// --- CKestruneApp ------------------------------------------------------------------------------------------

CKestruneApp::CKestruneApp() {
  executablePath_ = ExecutablePath();
  executableFolder_ = ui::Widen(ExecutableFolder(ui::Narrow(executablePath_)));
  updaterPath_ = executableFolder_ + L"Updater.exe";
  // An updater that replaced this executable has just started it: give it time to end, then remove it.
  ::Sleep(500);
  ::DeleteFileW(updaterPath_.c_str());
}

bool IsKestruneMainWindow(HWND hwnd) {
  if (hwnd == nullptr || !::IsWindow(hwnd)) return false;
  wchar_t className[16] = {};
  ::GetClassNameW(hwnd, className, 16);
  if (std::wstring_view(className) != L"#32770") return false;
  const std::wstring title = LoadAppTitle();
  wchar_t text[256] = {};
  ::GetWindowTextW(hwnd, text, 256);
  if (title.empty() || std::wstring_view(text).substr(0, title.size()) != title) return false;
  DWORD processId = 0;
  ::GetWindowThreadProcessId(hwnd, &processId);
  if (processId == 0 || processId == ::GetCurrentProcessId()) return false;
  const std::wstring image = ProcessImagePath(processId);
  return !image.empty() && ::lstrcmpiW(FileNameOf(image).c_str(), FileNameOf(ExecutablePath()).c_str()) == 0;
}

int CKestruneApp::CheckSingleInstance() {
  const std::wstring stored = ui::RegistryProfile().GetString(L"MainWindow", L"HWND", L"0");
  const HWND running = reinterpret_cast<HWND>(static_cast<intptr_t>(ParseWindowHandleText(ui::Narrow(stored))));

  // One call both creates and detects: a separate open-then-create would let two starts both pass.
  const bool created = Create(nullptr, false, kInstanceMutexName);
  if (!created || ::GetLastError() == ERROR_ALREADY_EXISTS) {
    if (created) Close();
    WarnAndSignal(running);
    return 1;
  }
  return 0;
}

void CKestruneApp::WarnAndSignal(HWND running) {
  ui::MessageBoxText(nullptr, ui::LoadText(kAlreadyRunningText), ui::LoadText(kWarningCaption),
                     MB_OK | MB_ICONEXCLAMATION);
  // The handle in the profile may be stale or reused by another program's window: only our own main window is
  // asked to come to the front.
  if (!IsKestruneMainWindow(running)) return;
  DWORD processId = 0;
  ::GetWindowThreadProcessId(running, &processId);
  ::AllowSetForegroundWindow(processId);
  ::PostMessageW(running, WM_SHOW_INSTANCE, 0, 0);
}

bool CKestruneApp::InitInstance(const std::vector<std::wstring>& arguments) {
  ui::GdiplusSession gdiplus;
  if (!gdiplus.Ok()) return false;

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&controls);
  const HRESULT ole = ::OleInitialize(nullptr);
  WSADATA wsa{};
  const bool winsock = ::WSAStartup(MAKEWORD(1, 1), &wsa) == 0;
  UseSystemLanguage();

  bool runMainWindow = CheckSingleInstance() == 0;
  if (runMainWindow) {
    std::vector<std::string> utf8Arguments;
    for (const std::wstring& argument : arguments) utf8Arguments.push_back(ui::Narrow(argument));
    const StartDecision decision = DecideStart(utf8Arguments, GetAutoUpdateSetting());
    startedWithSkip_ = decision.startedWithSkip ? 1 : 0;
    ui::SetMessageTitle(LoadAppTitle());
    // A verified download from the check at start: no main window, the exit hands it to the updater.
    if (decision.runUpdateDialog) {
      if (auto download = RunUpdateCheck()) {
        pendingUpdateFile_ = std::move(*download);
        runMainWindow = false;
      }
    }
  }
  if (runMainWindow) {
    CKestruneDlg dialog(startedWithSkip_ != 0);
    dialog.DoModal(nullptr);
    if (!dialog.PendingUpdateFile().empty()) pendingUpdateFile_ = dialog.PendingUpdateFile();
  }

  if (winsock) ::WSACleanup();
  if (SUCCEEDED(ole)) ::OleUninitialize();
  return false;
}

void CKestruneApp::WriteUpdater(const std::wstring& path) {
  ::DeleteFileW(path.c_str());
  const HRSRC resource = ::FindResourceW(nullptr, MAKEINTRESOURCEW(kUpdaterResource), RT_RCDATA);
  const HGLOBAL loaded = resource ? ::LoadResource(nullptr, resource) : nullptr;
  const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
  if (bytes == nullptr) return;
  const DWORD size = ::SizeofResource(nullptr, resource);
  if (FILE* file = ::_wfopen(path.c_str(), L"wb")) {
    const bool whole = std::fwrite(bytes, 1, size, file) == size;
    const bool closed = std::fclose(file) == 0;
    if (!whole || !closed) {
      ::DeleteFileW(path.c_str());  // a cut program must never be started
      return;
    }
    ::Sleep(100);
  }
  ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
}

int CKestruneApp::ExitInstance() {
  if (pendingUpdateFile_.empty()) return 0;
  WriteUpdater(updaterPath_);
  ::Sleep(100);
  const auto line = BuildUpdaterCommandLine(ui::Narrow(updaterPath_), ::GetCurrentProcessId(),
                                            ui::Narrow(pendingUpdateFile_), ui::Narrow(executablePath_));
  if (!line) return 0;
  std::wstring commandLine = ui::Widen(*line);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // The updater inherits no handle of the server (sockets, the instance mutex, files).
  if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                       &startup, &process)) {
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  return 0;
}

CKestruneApp theApp;

}  // namespace kestrune

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int count = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::wstring> arguments;
  for (int i = 1; argv != nullptr && i < count; ++i) arguments.emplace_back(argv[i]);
  if (argv != nullptr) ::LocalFree(argv);

  kestrune::theApp.InitInstance(arguments);
  const int exitCode = kestrune::theApp.ExitInstance();
  return exitCode;
}
