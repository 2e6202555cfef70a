#include "ui/shell.h"

#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>

#include "ui/wnd.h"

namespace kestrune::ui {
namespace {

// A movable, zero-filled block of global memory with a copy of the bytes, as the clipboard takes it; null when it
// cannot be made.
HGLOBAL CopyToClipboardMemory(GlobalAllocFunction allocate, const void* data, size_t size) {
  const HGLOBAL memory = allocate(GMEM_MOVEABLE | GMEM_ZEROINIT, size == 0 ? 1 : size);
  if (memory == nullptr) return nullptr;
  void* target = ::GlobalLock(memory);
  if (target == nullptr) {
    ::GlobalFree(memory);
    return nullptr;
  }
  if (size != 0) std::memcpy(target, data, size);
  ::GlobalUnlock(memory);
  return memory;
}

std::wstring& Title() {
  static std::wstring title = L"Kestrune";
  return title;
}

std::optional<FileChoice> RunFileDialog(const FileDialogOptions& options, bool save) {
  // The filter is a list of zero-terminated pairs closed by an extra zero.
  std::wstring filter;
  for (const auto& [description, pattern] : options.filters) {
    filter += description;
    filter += L'\0';
    filter += pattern;
    filter += L'\0';
  }
  filter += L'\0';
  std::wstring path(512, L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = options.owner;
  ofn.lpstrFilter = options.filters.empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = path.data();
  ofn.nMaxFile = static_cast<DWORD>(path.size());
  ofn.lpstrTitle = options.title.empty() ? nullptr : options.title.c_str();
  ofn.lpstrDefExt = options.defaultExtension.empty() ? nullptr : options.defaultExtension.c_str();
  ofn.Flags = OFN_EXPLORER | options.flags;
  const BOOL chosen = save ? ::GetSaveFileNameW(&ofn) : ::GetOpenFileNameW(&ofn);
  if (!chosen) return std::nullopt;
  path.resize(std::wcslen(path.c_str()));
  return FileChoice{path, static_cast<int>(ofn.nFilterIndex)};
}

}  // namespace

int MessageBoxText(HWND owner, std::wstring_view text, std::wstring_view caption, UINT flags) {
  return ::MessageBoxW(owner, std::wstring(text).c_str(), std::wstring(caption).c_str(), flags);
}

int ShowMessage(HWND owner, std::wstring_view text, UINT flags) {
  return MessageBoxText(owner, text, Title(), flags);
}

const std::wstring& MessageTitle() { return Title(); }
void SetMessageTitle(std::wstring title) { Title() = std::move(title); }

bool SetMenuItemText(HMENU menu, int position, std::wstring_view text) {
  std::wstring copy(text);
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING;
  info.dwTypeData = copy.data();
  return ::SetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info) != FALSE;
}

bool ReplaceMenuItem(HMENU menu, int position, UINT command, std::wstring_view text, bool checked) {
  const UINT flags = MF_BYPOSITION | MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED);
  return ::ModifyMenuW(menu, static_cast<UINT>(position), flags, command, std::wstring(text).c_str()) != FALSE;
}

bool InsertMenuSeparator(HMENU menu, int position) {
  return ::InsertMenuW(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr) != FALSE;
}

PopupMenu::~PopupMenu() {
  if (menu_ != nullptr) ::DestroyMenu(menu_);
}

bool PopupMenu::Create() {
  if (menu_ != nullptr) return false;
  menu_ = popup_ = ::CreatePopupMenu();
  return menu_ != nullptr;
}

bool PopupMenu::Load(UINT menuId) {
  if (menu_ != nullptr) return false;
  menu_ = ::LoadMenuW(ResourceModule(), MAKEINTRESOURCEW(menuId));
  if (menu_ == nullptr) return false;
  popup_ = ::GetSubMenu(menu_, 0);
  return popup_ != nullptr;
}

bool PopupMenu::Append(UINT command, std::wstring_view text, UINT flags) {
  return ::AppendMenuW(popup_, MF_STRING | flags, command, std::wstring(text).c_str()) != FALSE;
}

bool PopupMenu::AppendSeparator() { return ::AppendMenuW(popup_, MF_SEPARATOR, 0, nullptr) != FALSE; }

bool PopupMenu::SetItemBitmap(int position, HBITMAP bitmap) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_BITMAP;
  info.hbmpItem = bitmap;
  return ::SetMenuItemInfoW(popup_, static_cast<UINT>(position), TRUE, &info) != FALSE;
}

UINT PopupMenu::Track(HWND owner, POINT screen, UINT flags) {
  if (popup_ == nullptr) return 0;
  return static_cast<UINT>(
      ::TrackPopupMenu(popup_, flags | TPM_RETURNCMD | TPM_NONOTIFY, screen.x, screen.y, 0, owner, nullptr));
}

bool UpdateTrayIcon(DWORD request, const TrayIcon& icon) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = icon.owner;
  data.uID = icon.id;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.hIcon = icon.icon;
  const size_t tipLength = std::min(icon.tip.size(), static_cast<size_t>(127));
  std::memcpy(data.szTip, icon.tip.data(), tipLength * sizeof(wchar_t));
  data.szTip[tipLength] = L'\0';
  if (request == NIM_ADD) data.uCallbackMessage = icon.callbackMessage;
  return ::Shell_NotifyIconW(request, &data) != FALSE;
}

Clipboard::Clipboard(HWND owner) : open_(::OpenClipboard(owner) != FALSE) {}

Clipboard::~Clipboard() {
  if (open_) ::CloseClipboard();
}

bool Clipboard::Empty() { return open_ && ::EmptyClipboard() != FALSE; }

bool Clipboard::PutBytes(UINT format, const void* data, size_t size) {
  if (!open_) return false;
  const HGLOBAL memory = CopyToClipboardMemory(&::GlobalAlloc, data, size);
  if (memory == nullptr) return false;
  if (::SetClipboardData(format, memory) == nullptr) {
    ::GlobalFree(memory);
    return false;
  }
  return true;
}

bool Clipboard::PutText(std::wstring_view text) {
  std::wstring copy(text);  // with its terminating zero
  return PutBytes(CF_UNICODETEXT, copy.c_str(), (copy.size() + 1) * sizeof(wchar_t));
}

std::optional<std::vector<unsigned char>> Clipboard::GetBytes(UINT format) const {
  if (!open_) return std::nullopt;
  const HANDLE memory = ::GetClipboardData(format);
  if (memory == nullptr) return std::nullopt;
  const auto* p = static_cast<const unsigned char*>(::GlobalLock(memory));
  if (p == nullptr) return std::nullopt;
  std::vector<unsigned char> bytes(p, p + ::GlobalSize(memory));
  ::GlobalUnlock(memory);
  return bytes;
}

std::optional<std::wstring> Clipboard::GetText() const {
  const auto bytes = GetBytes(CF_UNICODETEXT);
  if (!bytes) return std::nullopt;
  std::wstring text(bytes->size() / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), bytes->data(), text.size() * sizeof(wchar_t));
  text.resize(std::wcslen(text.c_str()));
  return text;
}

bool SetClipboardText(std::wstring_view text, GlobalAllocFunction allocate) {
  const std::wstring copy(text);  // with its terminating zero
  ClipboardBlocks blocks(allocate);
  return blocks.Add(CF_UNICODETEXT, copy.c_str(), (copy.size() + 1) * sizeof(wchar_t)) && blocks.PutOn(nullptr);
}

ClipboardBlocks::~ClipboardBlocks() {
  for (const auto& [format, memory] : blocks_) ::GlobalFree(memory);
}

bool ClipboardBlocks::Add(UINT format, const void* data, size_t size) {
  const HGLOBAL memory = CopyToClipboardMemory(allocate_, data, size);
  if (memory == nullptr) return false;
  blocks_.emplace_back(format, memory);
  return true;
}

bool ClipboardBlocks::PutOn(HWND owner) {
  Clipboard clipboard(owner);
  if (!clipboard.Empty()) return false;
  while (!blocks_.empty()) {
    const auto [format, memory] = blocks_.front();
    blocks_.erase(blocks_.begin());
    if (::SetClipboardData(format, memory) == nullptr) {
      ::GlobalFree(memory);
      clipboard.Empty();
      return false;
    }
  }
  return true;
}

std::optional<FileChoice> SaveFileDialog(const FileDialogOptions& options) { return RunFileDialog(options, true); }
std::optional<FileChoice> OpenFileDialog(const FileDialogOptions& options) { return RunFileDialog(options, false); }

HCURSOR LoadCursorResource(UINT id) {
  return static_cast<HCURSOR>(::LoadImageW(ResourceModule(), MAKEINTRESOURCEW(id), IMAGE_CURSOR, 0, 0,
                                           LR_DEFAULTSIZE | LR_SHARED));
}

HCURSOR SystemCursor(LPCWSTR id) { return ::LoadCursorW(nullptr, id); }

}  // namespace kestrune::ui
