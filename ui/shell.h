#pragma once
// Thin calls around the shell and the system: message boxes, menus, the notification-area icon, the clipboard,
// the file dialogs and cursors.
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrune::ui {

// --- message boxes ---------------------------------------------------------------------------------------
int MessageBoxText(HWND owner, std::wstring_view text, std::wstring_view caption, UINT flags);
// A message box under the program's title (the caption of the framework's own messages).
int ShowMessage(HWND owner, std::wstring_view text, UINT flags);
const std::wstring& MessageTitle();
void SetMessageTitle(std::wstring title);

// --- menus ---------------------------------------------------------------------------------------------
// Sets the text of the item at a position (string mask only).
bool SetMenuItemText(HMENU menu, int position, std::wstring_view text);
// Replaces the item at a position by a command with a text and a check mark.
bool ReplaceMenuItem(HMENU menu, int position, UINT command, std::wstring_view text, bool checked);
bool InsertMenuSeparator(HMENU menu, int position);

// A popup menu that this object owns (built here or loaded from a menu resource).
class PopupMenu {
 public:
  PopupMenu() = default;
  ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  bool Create();
  // Loads a menu resource; Popup() is then its first popup.
  bool Load(UINT menuId);
  HMENU Popup() const { return popup_; }

  bool Append(UINT command, std::wstring_view text, UINT flags = 0);  // MF_CHECKED, MF_GRAYED, ...
  bool AppendSeparator();
  // Shows a bitmap beside the item at a position; the menu does not take ownership of the bitmap.
  bool SetItemBitmap(int position, HBITMAP bitmap);
  // Shows the menu at a screen point and returns the chosen command, 0 for none. A menu of the notification
  // area needs its owner made the foreground window first, or it does not close when the user clicks elsewhere.
  UINT Track(HWND owner, POINT screen, UINT flags = TPM_LEFTALIGN | TPM_RIGHTBUTTON);

 private:
  HMENU menu_ = nullptr;   // the owned menu
  HMENU popup_ = nullptr;  // the popup that is shown
};

// --- notification-area icon ------------------------------------------------------------------------------
struct TrayIcon {
  HWND owner = nullptr;
  UINT id = 0;
  HICON icon = nullptr;
  std::wstring tip;  // cut to 127 characters
  UINT callbackMessage = 0;
};
// NIM_ADD, NIM_MODIFY or NIM_DELETE; the callback message goes only with NIM_ADD.
bool UpdateTrayIcon(DWORD request, const TrayIcon& icon);

// --- clipboard ------------------------------------------------------------------------------------------
class Clipboard {
 public:
  explicit Clipboard(HWND owner = nullptr);
  ~Clipboard();
  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;

  bool IsOpen() const { return open_; }
  bool Empty();
  bool PutText(std::wstring_view text);
  bool PutBytes(UINT format, const void* data, size_t size);
  std::optional<std::wstring> GetText() const;
  std::optional<std::vector<unsigned char>> GetBytes(UINT format) const;

 private:
  bool open_;
};
// How clipboard blocks get their global memory; tests pass an allocation that fails.
using GlobalAllocFunction = HGLOBAL(WINAPI*)(UINT flags, SIZE_T bytes);

// Puts the text on the clipboard as Unicode text, in place of what was there. The block is made before the
// clipboard is emptied, so a copy that cannot be made leaves the user's clipboard as it was.
bool SetClipboardText(std::wstring_view text, GlobalAllocFunction allocate = &::GlobalAlloc);

// Blocks of several formats that go onto the clipboard together, as one copy. Every block is made before the
// clipboard is touched, so a block that cannot be made leaves the clipboard as it was. Blocks that were not handed
// to the clipboard are freed with this object.
class ClipboardBlocks {
 public:
  explicit ClipboardBlocks(GlobalAllocFunction allocate = &::GlobalAlloc) : allocate_(allocate) {}
  ~ClipboardBlocks();
  ClipboardBlocks(const ClipboardBlocks&) = delete;
  ClipboardBlocks& operator=(const ClipboardBlocks&) = delete;

  // Makes a movable, zero-filled block holding a copy of the bytes; false when it cannot be made.
  bool Add(UINT format, const void* data, size_t size);
  // Empties the clipboard and hands it every block. False when the clipboard cannot be opened or emptied (it is
  // then untouched) or refuses a block (it is then left empty rather than holding part of the copy).
  bool PutOn(HWND owner);

 private:
  GlobalAllocFunction allocate_;
  std::vector<std::pair<UINT, HGLOBAL>> blocks_;
};

// --- file dialogs ---------------------------------------------------------------------------------------
struct FileDialogOptions {
  HWND owner = nullptr;
  std::wstring title;                                          // empty: the system's
  std::vector<std::pair<std::wstring, std::wstring>> filters;  // {description, pattern}
  std::wstring defaultExtension;
  DWORD flags = 0;  // OFN_* beyond OFN_EXPLORER
};
struct FileChoice {
  std::wstring path;
  int filterIndex = 1;  // 1-based, as the dialog reports it
};
std::optional<FileChoice> SaveFileDialog(const FileDialogOptions& options);
std::optional<FileChoice> OpenFileDialog(const FileDialogOptions& options);

// --- cursors --------------------------------------------------------------------------------------------
HCURSOR LoadCursorResource(UINT id);
HCURSOR SystemCursor(LPCWSTR id);  // IDC_HAND, IDC_SIZEWE, ...

}  // namespace kestrune::ui
