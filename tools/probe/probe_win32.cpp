#include "tools/probe/probe_win32.h"

#include <commctrl.h>
#include <dlgs.h>

#include <iterator>

namespace kestrune::probe {
namespace {

constexpr DWORD kPollMs = 50;
constexpr int kTextCapacity = 512;  // characters per list-view text

// A block of memory in another process, freed when the object ends.
class RemoteBlock {
 public:
  RemoteBlock(HANDLE process, size_t size) : process_(process) {
    address_ = ::VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  }
  ~RemoteBlock() {
    if (address_ != nullptr) ::VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
  }
  RemoteBlock(const RemoteBlock&) = delete;
  RemoteBlock& operator=(const RemoteBlock&) = delete;
  void* Address() const { return address_; }

 private:
  HANDLE process_;
  void* address_ = nullptr;
};

class ProcessHandle {
 public:
  explicit ProcessHandle(HWND window) {
    DWORD id = 0;
    ::GetWindowThreadProcessId(window, &id);
    handle_ = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
  }
  ~ProcessHandle() {
    if (handle_ != nullptr) ::CloseHandle(handle_);
  }
  ProcessHandle(const ProcessHandle&) = delete;
  ProcessHandle& operator=(const ProcessHandle&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
};

// Fetches one text through a message that fills a structure with a text pointer (LVM_GETITEMTEXTW,
// LVM_GETCOLUMNW): the structure and the text buffer live in the other process.
template <class Struct>
std::wstring RemoteText(HWND list, HANDLE process, UINT message, WPARAM wParam, Struct local,
                        LPWSTR Struct::*textField) {
  RemoteBlock block(process, sizeof(Struct) + kTextCapacity * sizeof(wchar_t));
  if (block.Address() == nullptr) return {};
  auto* remoteStruct = static_cast<unsigned char*>(block.Address());
  auto* remoteText = reinterpret_cast<wchar_t*>(remoteStruct + sizeof(Struct));
  local.*textField = remoteText;
  const wchar_t zero = 0;
  if (!::WriteProcessMemory(process, remoteStruct, &local, sizeof local, nullptr) ||
      !::WriteProcessMemory(process, remoteText, &zero, sizeof zero, nullptr)) {
    return {};
  }
  DWORD_PTR result = 0;
  if (!::SendMessageTimeoutW(list, message, wParam, reinterpret_cast<LPARAM>(remoteStruct), SMTO_ABORTIFHUNG, 2000,
                             &result)) {
    return {};
  }
  std::wstring text(kTextCapacity, L'\0');
  if (!::ReadProcessMemory(process, remoteText, text.data(), kTextCapacity * sizeof(wchar_t), nullptr)) return {};
  text[kTextCapacity - 1] = L'\0';
  text.resize(::wcslen(text.c_str()));
  return text;
}

}  // namespace

std::optional<Program> Start(const std::wstring& executable, const std::wstring& arguments) {
  std::wstring commandLine = L"\"" + executable + L"\"";
  if (!arguments.empty()) commandLine += L" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
    return std::nullopt;
  }
  ::CloseHandle(info.hThread);
  return Program{info.hProcess, info.dwProcessId};
}

std::optional<DWORD> WaitForExit(const Program& program, DWORD timeoutMs) {
  if (program.process == nullptr || ::WaitForSingleObject(program.process, timeoutMs) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD code = 0;
  ::GetExitCodeProcess(program.process, &code);
  return code;
}

void Release(Program& program) {
  if (program.process == nullptr) return;
  if (::WaitForSingleObject(program.process, 0) == WAIT_TIMEOUT) {
    ::TerminateProcess(program.process, 99);
    ::WaitForSingleObject(program.process, 5000);
  }
  ::CloseHandle(program.process);
  program = {};
}

std::vector<HWND> TopWindowsOf(DWORD processId) {
  struct Search {
    DWORD id;
    std::vector<HWND> found;
  } search{processId, {}};
  ::EnumWindows(
      [](HWND hwnd, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<Search*>(p);
        DWORD owner = 0;
        ::GetWindowThreadProcessId(hwnd, &owner);
        if (owner == s->id) s->found.push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  ::GetClassNameW(hwnd, name, 64);
  return name;
}

std::wstring TextOf(HWND hwnd) {
  wchar_t text[1024] = {};
  DWORD_PTR copied = 0;
  if (!::SendMessageTimeoutW(hwnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                             &copied)) {
    return {};
  }
  return text;
}

bool WaitUntil(const std::function<bool()>& fn, DWORD timeoutMs) {
  const ULONGLONG start = ::GetTickCount64();
  for (;;) {
    if (fn()) return true;
    if (::GetTickCount64() - start > timeoutMs) return false;
    ::Sleep(kPollMs);
  }
}

HWND WaitForWindow(DWORD processId, const std::function<bool(HWND)>& test, DWORD timeoutMs) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        for (HWND hwnd : TopWindowsOf(processId)) {
          if (test(hwnd)) {
            found = hwnd;
            return true;
          }
        }
        return false;
      },
      timeoutMs);
  return found;
}

bool IsMainWindow(HWND hwnd) {
  return ::IsWindowVisible(hwnd) && ClassOf(hwnd) == L"#32770" && TextOf(hwnd).rfind(L"Kestrune v", 0) == 0;
}

HWND WaitForMainWindow(DWORD processId, DWORD timeoutMs) { return WaitForWindow(processId, IsMainWindow, timeoutMs); }

std::wstring MessageBoxTextOf(HWND box) {
  const HWND text = ::GetDlgItem(box, 0xFFFF);
  return text ? TextOf(text) : std::wstring();
}

HWND WaitForMessageBox(DWORD processId, const std::wstring& part, DWORD timeoutMs) {
  return WaitForWindow(
      processId,
      [&](HWND hwnd) {
        return ::IsWindowVisible(hwnd) && ClassOf(hwnd) == L"#32770" &&
               MessageBoxTextOf(hwnd).find(part) != std::wstring::npos;
      },
      timeoutMs);
}

bool Click(HWND dialog, int id) {
  return ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id))) != FALSE;
}

HWND WaitForDialog(DWORD processId, const std::wstring& title, DWORD timeoutMs) {
  return WaitForWindow(
      processId,
      [&](HWND hwnd) { return ::IsWindowVisible(hwnd) && ClassOf(hwnd) == L"#32770" && TextOf(hwnd) == title; },
      timeoutMs);
}

bool ChooseFile(HWND fileDialog, const std::wstring& path) {
  // The file-name field: an edit control (edt1) in older templates, or the edit inside the combo box cmb13 (a
  // ComboBoxEx32 holding a combo box that holds the edit) in the explorer-style one.
  HWND field = ::GetDlgItem(fileDialog, edt1);
  if (field == nullptr) {
    if (const HWND combo = ::GetDlgItem(fileDialog, cmb13)) {
      ::EnumChildWindows(
          combo,
          [](HWND child, LPARAM found) -> BOOL {
            if (ClassOf(child) != L"Edit") return TRUE;
            *reinterpret_cast<HWND*>(found) = child;
            return FALSE;
          },
          reinterpret_cast<LPARAM>(&field));
    }
  }
  if (field == nullptr) return false;
  DWORD_PTR result = 0;
  if (!::SendMessageTimeoutW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()), SMTO_ABORTIFHUNG, 2000,
                             &result)) {
    return false;
  }
  return Click(fileDialog, IDOK);
}

bool PostKey(HWND hwnd, UINT virtualKey) {
  const UINT scan = ::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  const LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16);
  const LPARAM up = down | (1LL << 30) | (1LL << 31);
  return ::PostMessageW(hwnd, WM_KEYDOWN, virtualKey, down) && ::PostMessageW(hwnd, WM_KEYUP, virtualKey, up);
}

void PressKeys(std::initializer_list<WORD> keys, int repeats) {
  std::vector<INPUT> input;
  const auto add = [&](WORD key, DWORD flags) {
    INPUT& event = input.emplace_back();
    event.type = INPUT_KEYBOARD;
    event.ki.wVk = key;
    event.ki.dwFlags = flags;
  };
  for (WORD key : keys) add(key, 0);
  if (keys.size() > 0) {
    for (int i = 0; i < repeats; ++i) add(*(keys.end() - 1), 0);
  }
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) add(*key, KEYEVENTF_KEYUP);
  ::SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
}

HWND DebugDialogOf(DWORD processId) {
  for (HWND hwnd : TopWindowsOf(processId)) {
    if (ClassOf(hwnd) == L"#32770" && TextOf(hwnd) == L"Plane Status Debug") return hwnd;
  }
  return nullptr;
}

void PressDebugKey() { PressKeys({VK_CONTROL, VK_SHIFT, 'D'}); }

void HoldDebugKey(int repeats) { PressKeys({VK_CONTROL, VK_SHIFT, 'D'}, repeats); }

HWND ShowDebugDialog(DWORD processId, HWND main, DWORD timeoutMs) {
  const HWND dialog = DebugDialogOf(processId);
  if (dialog == nullptr) return nullptr;
  const bool shown = WaitUntil(
      [&] {
        if (::IsWindowVisible(dialog)) return true;
        ::SetForegroundWindow(main);
        PressDebugKey();
        // One press at a time: a second press after a slow first one would hide the dialog again.
        return WaitUntil([&] { return ::IsWindowVisible(dialog) != FALSE; }, 2000);
      },
      timeoutMs);
  return shown ? dialog : nullptr;
}

std::vector<std::vector<std::wstring>> ReadListView(HWND list, int columns) {
  std::vector<std::vector<std::wstring>> rows;
  ProcessHandle process(list);
  if (process.Get() == nullptr) return rows;
  const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int item = 0; item < count; ++item) {
    std::vector<std::wstring> row;
    for (int column = 0; column < columns; ++column) {
      LVITEMW request{};
      request.iSubItem = column;
      request.cchTextMax = kTextCapacity;
      row.push_back(RemoteText(list, process.Get(), LVM_GETITEMTEXTW, static_cast<WPARAM>(item), request,
                               &LVITEMW::pszText));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::wstring> ReadColumnTitles(HWND list, int columns) {
  std::vector<std::wstring> titles;
  ProcessHandle process(list);
  if (process.Get() == nullptr) return titles;
  for (int column = 0; column < columns; ++column) {
    LVCOLUMNW request{};
    request.mask = LVCF_TEXT;
    request.cchTextMax = kTextCapacity;
    titles.push_back(RemoteText(list, process.Get(), LVM_GETCOLUMNW, static_cast<WPARAM>(column), request,
                                &LVCOLUMNW::pszText));
  }
  return titles;
}

bool SelectListItem(HWND list, int item) {
  ProcessHandle process(list);
  if (process.Get() == nullptr) return false;
  LVITEMW state{};
  state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
  RemoteBlock block(process.Get(), sizeof state);
  if (block.Address() == nullptr ||
      !::WriteProcessMemory(process.Get(), block.Address(), &state, sizeof state, nullptr)) {
    return false;
  }
  DWORD_PTR result = 0;
  return ::SendMessageTimeoutW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item),
                               reinterpret_cast<LPARAM>(block.Address()), SMTO_ABORTIFHUNG, 2000, &result) != 0 &&
         result != 0;
}

}  // namespace kestrune::probe
