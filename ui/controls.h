#pragma once
// Thin wrappers of the common controls, bound to dialog items (DataExchange::Control) or created as children.
// A wrapper subclasses its control, so the control's own messages and the notifications that its parent
// reflects to it (OnReflected entries) reach the wrapper's message table.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <string_view>

#include "ui/wnd.h"

namespace kestrune::ui {

// An image list that this object owns.
class ImageList {
 public:
  ImageList() = default;
  ~ImageList();
  ImageList(const ImageList&) = delete;
  ImageList& operator=(const ImageList&) = delete;
  ImageList(ImageList&& other) noexcept;
  ImageList& operator=(ImageList&& other) noexcept;

  // Cuts a bitmap resource into images of cx pixels wide (as high as the bitmap); pixels of the mask colour
  // are transparent. colorFlags: ILC_COLOR24, ILC_COLOR32, ...
  bool LoadBitmap(UINT bitmapId, int cx, UINT colorFlags, int initial, int grow,
                  COLORREF maskColor = RGB(255, 0, 255));
  int AddIcon(HICON icon);
  int Count() const;
  // A new icon of image i, owned by the caller (DestroyIcon).
  HICON Icon(int i) const;
  void Destroy();
  HIMAGELIST Handle() const { return list_; }

 private:
  HIMAGELIST list_ = nullptr;
};

// The extended styles of every report list of the program: grid lines, whole-row selection, info tips and
// double-buffered drawing.
inline constexpr DWORD kReportListStyles =
    LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | LVS_EX_DOUBLEBUFFER;

class ListView : public Wnd {
 public:
  int InsertColumn(int column, std::wstring_view title, int width, int format = LVCFMT_LEFT);
  // Sets the title of a column that exists; false when it does not.
  bool SetColumnTitle(int column, std::wstring_view title);
  int ColumnCount() const;
  int ColumnWidth(int column) const;
  void SetExtendedStyle(DWORD styles);
  void SetImageList(HIMAGELIST list, int which);  // LVSIL_SMALL, LVSIL_NORMAL
  HIMAGELIST ImageListOf(int which) const;

  int ItemCount() const;
  int InsertItem(int item, std::wstring_view text, int image = -1);
  bool SetItemText(int item, int column, std::wstring_view text);
  std::wstring ItemText(int item, int column) const;
  bool SetItemImage(int item, int image);
  bool SetItemIndent(int item, int indent);
  bool SetItemData(int item, LPARAM data);
  LPARAM ItemData(int item) const;
  bool DeleteItem(int item);
  bool DeleteAllItems();
  bool SetItemState(int item, UINT state, UINT mask);
  UINT ItemState(int item, UINT mask) const;
  int NextItem(int start, UINT flags) const;  // LVNI_SELECTED, ...
  bool EnsureVisible(int item);
  bool ItemRect(int item, RECT& rect, int code = LVIR_BOUNDS) const;
  // Item and column under a client point; item -1 when none.
  int SubItemHitTest(POINT client, int* column) const;
  HWND Header() const;

  // Owner-data lists: the number of rows, set without invalidating every item.
  void SetItemCount(int count, DWORD flags = LVSICF_NOINVALIDATEALL);
  void RedrawItems(int first, int last);

  bool SetView(DWORD view);  // LV_VIEW_DETAILS, LV_VIEW_TILE, ...; false when the list lacks the view
  bool SetTileView(int tileWidth, int lines);
  // Which columns a tile shows under its title.
  bool SetTileColumns(int item, std::initializer_list<UINT> columns);
};

class ComboBox : public Wnd {
 public:
  int AddString(std::wstring_view text);
  void ResetContent();
  int Count() const;
  int Selection() const;
  void SetSelection(int index);
};

class ToolTip : public Wnd {
 public:
  // A tooltip owned by parent; TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON and the like.
  bool Create(HWND parent, DWORD styles);
  void SetMaxTipWidth(int pixels);
  void SetDelayTime(DWORD which, int milliseconds);  // TTDT_AUTOPOP, TTDT_AUTOMATIC, ...
  // A tool over a rectangle of window (client coordinates), or over the whole window when rect is null.
  bool AddTool(HWND window, UINT_PTR id, std::wstring_view text, const RECT* rect, UINT flags = TTF_SUBCLASS);
  void DelTool(HWND window, UINT_PTR id);
  // Hands a message of the owner's loop to the tooltip (from PreTranslateMessage).
  void RelayEvent(const MSG& msg);
};

// A push button that draws itself in a face colour and a text colour, with a hand cursor on request.
class ColorButton : public Wnd {
 public:
  // Binds the dialog item and makes it owner-drawn.
  bool Bind(HWND dialog, int id);
  void SetColors(COLORREF text, COLORREF face, bool redraw = true);
  void SetHandCursor(bool on) { hand_ = on; }
  void SetTooltip(std::wstring_view text);

 protected:
  const MessageMap* Messages() const override;

 private:
  void OnDrawItem(Message& m);
  void OnSetCursor(Message& m);
  COLORREF text_ = ::GetSysColor(COLOR_BTNTEXT);
  COLORREF face_ = ::GetSysColor(COLOR_BTNFACE);
  bool hand_ = false;
  ToolTip tip_;
};

}  // namespace kestrune::ui
