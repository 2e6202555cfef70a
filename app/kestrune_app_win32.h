#pragma once
// CKestruneApp: the program's application object. It lives for the whole process as the static `theApp`: its
// constructor finds the executable's paths and removes an updater left from an earlier update, InitInstance
// makes sure only one server runs and runs the main window, and ExitInstance hands a downloaded version to the
// updater.
#include <windows.h>

#include <string>
#include <vector>

namespace kestrune {

// A named mutex handle, closed when the object ends.
class Mutex {
 public:
  Mutex() = default;
  ~Mutex() { Close(); }
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  // Creates the named mutex, or opens it when it exists (GetLastError then gives ERROR_ALREADY_EXISTS).
  bool Create(SECURITY_ATTRIBUTES* attributes, bool initialOwner, const wchar_t* name);
  bool Open(DWORD access, bool inherit, const wchar_t* name);
  void Close();
  HANDLE Handle() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
};

class CKestruneApp : public Mutex {
 public:
  CKestruneApp();
  ~CKestruneApp() = default;

  // The program's start: false ends the program (ExitInstance still runs).
  bool InitInstance(const std::vector<std::wstring>& arguments);
  // The process exit code.
  int ExitInstance();

  // 1 when another server runs (this one must end), 0 when this is the only one.
  int CheckSingleInstance();
  // Writes the updater program (RCDATA 171) to the path, hidden.
  void WriteUpdater(const std::wstring& path);

  const std::wstring& ExecutablePathText() const { return executablePath_; }
  const std::wstring& ExecutableFolderText() const { return executableFolder_; }
  const std::wstring& UpdaterPath() const { return updaterPath_; }
  bool StartedWithSkip() const { return startedWithSkip_ != 0; }
  // A downloaded and verified new executable, handed to the updater at exit.
  void SetPendingUpdateFile(std::wstring path) { pendingUpdateFile_ = std::move(path); }

 private:
  void WarnAndSignal(HWND running);

  std::wstring pendingUpdateFile_;
  std::wstring executablePath_;
  std::wstring executableFolder_;
  std::wstring updaterPath_;
  int startedWithSkip_ = 0;
};

// True when hwnd is the main window of a running Kestrune: a dialog window whose title begins with the program's
// title and whose process runs an executable of the same file name as this one.
bool IsKestruneMainWindow(HWND hwnd);

extern CKestruneApp theApp;

}  // namespace kestrune
