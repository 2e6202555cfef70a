#pragma once
// An out-of-process probe of Kestrune.exe: starts the program, finds its windows by process, reads list views
// across the process boundary (the item texts are fetched into memory allocated in the program's process) and
// posts clicks and keys. Used by the GUI tests and by the screenshot command.
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace kestrune::probe {

struct Program {
  HANDLE process = nullptr;
  DWORD id = 0;
};

// Starts the executable with the argument text (may be empty); nothing on failure.
std::optional<Program> Start(const std::wstring& executable, const std::wstring& arguments = L"");
// Waits for the process to end; its exit code, or nothing when it still runs after the time.
std::optional<DWORD> WaitForExit(const Program& program, DWORD timeoutMs);
// Ends a process that did not end by itself (a failed test must not leave it running), and closes the handle.
void Release(Program& program);

// The top-level windows of a process, in z-order.
std::vector<HWND> TopWindowsOf(DWORD processId);
std::wstring ClassOf(HWND hwnd);
// The window's text, asked for with WM_GETTEXT (which the system carries across processes).
std::wstring TextOf(HWND hwnd);
// Polls until a top-level window of the process satisfies the test; null when the time runs out.
HWND WaitForWindow(DWORD processId, const std::function<bool(HWND)>& test, DWORD timeoutMs);

// The program's main window: a visible dialog titled "Kestrune v...".
bool IsMainWindow(HWND hwnd);
HWND WaitForMainWindow(DWORD processId, DWORD timeoutMs);
// A message box of the process (a dialog with the static text control 0xFFFF) whose text contains `part`.
HWND WaitForMessageBox(DWORD processId, const std::wstring& part, DWORD timeoutMs);
std::wstring MessageBoxTextOf(HWND box);

// Posts a button click (WM_COMMAND with BN_CLICKED) for a control id of a dialog.
bool Click(HWND dialog, int id);

// A visible dialog of the process titled exactly `title` (an open-file dialog, for instance).
HWND WaitForDialog(DWORD processId, const std::wstring& title, DWORD timeoutMs);
// Types a path into the file-name field of another process's open-file or save-file dialog and presses its OK
// button, as a user would; false when the dialog has no file-name field.
bool ChooseFile(HWND fileDialog, const std::wstring& path);
// Posts a key press and release to a window.
bool PostKey(HWND hwnd, UINT virtualKey);
// Presses the keys in order and releases them in reverse order through the input queue, as a user would: they go
// to the window that has the keyboard focus. With repeats, the last key's key-down comes that many more times
// before the release, as the keyboard's auto-repeat sends it while the keys are held.
void PressKeys(std::initializer_list<WORD> keys, int repeats = 0);

// The texts of every row of a list view in another process: rows of `columns` texts.
std::vector<std::vector<std::wstring>> ReadListView(HWND list, int columns);
// The column titles of a list view in another process.
std::vector<std::wstring> ReadColumnTitles(HWND list, int columns);
// Selects and focuses an item of a list view in another process; false when the list refused it.
bool SelectListItem(HWND list, int item);

// The program's debug dialog ("Plane Status Debug"), created hidden with the main window; null when the process
// has none.
HWND DebugDialogOf(DWORD processId);
// Ctrl+Shift+D, the key that shows and hides the debug dialog, to the window that has the focus.
void PressDebugKey();
// Ctrl+Shift+D held down: D's key-down comes `repeats` more times before the keys are released.
void HoldDebugKey(int repeats);
// Brings the main window to the front and presses Ctrl+Shift+D until the debug dialog shows (a press made before
// the window takes the keys is lost); the dialog, or null when it did not show in time.
HWND ShowDebugDialog(DWORD processId, HWND main, DWORD timeoutMs);

// Polls fn until it returns true; false when the time runs out.
bool WaitUntil(const std::function<bool()>& fn, DWORD timeoutMs);

}  // namespace kestrune::probe
