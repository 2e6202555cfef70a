#pragma once
// CHexEditBase: the hex view control. It draws a HexViewModel (address, hexadecimal and ASCII columns), places the
// caret, runs the scroll bars and the automatic scroll timer, and copies and pastes through the clipboard in its
// own "BinaryData" format beside a plain-text dump. Every decision is the model's; this class measures, draws and
// forwards input.
//
// Two window classes: "CHexEditBase", whose windows Create makes for an existing object, and "CHexEditBase_SC",
// which makes its own object for any window created by naming the class (a dialog template, say) and deletes it
// with the window.
#include <windows.h>

#include <cstdint>

#include "debugview/hex_view_model.h"
#include "ui/gdi.h"
#include "ui/shell.h"
#include "ui/wnd.h"

namespace kestrune::debugview {

inline constexpr wchar_t kHexEditClass[] = L"CHexEditBase";
inline constexpr wchar_t kHexEditSelfCreateClass[] = L"CHexEditBase_SC";
inline constexpr UINT WM_HEX_UPDATE_SCROLL = 0x5400;
inline constexpr UINT_PTR kAutoScrollTimer = 1024;

class CHexEditBase : public ui::Wnd {
 public:
  // Registers the window classes and the clipboard format; throws std::runtime_error when a class cannot be
  // registered or the stock fixed font cannot be had.
  CHexEditBase();
  ~CHexEditBase() override;

  static void RegisterWindowClasses();
  // The registered clipboard format "BinaryData".
  static UINT ClipboardFormat();

  // ES_MULTILINE in style makes the control multi-line.
  bool Create(const wchar_t* windowName, DWORD style, const RECT& rect, HWND parent, UINT id);

  void SetData(const uint8_t* bytes, uint32_t length, bool repaint);
  void SetSelection(uint32_t start, uint32_t end, bool makeVisible, bool repaint);
  bool HasSelection() const { return model_.HasSelection(); }
  void SetShowAddress(bool show, bool repaint);
  void SetShowAscii(bool show, bool repaint);
  virtual void SetReadOnly(bool readOnly, bool repaint);
  // Called with the context menu just before it is shown; a derived control may change its items.
  virtual void PrepareContextMenu(HMENU /*menu*/) {}
  void SetEditCaretPos(uint32_t index, bool highNibble);
  const HexViewModel& Model() const { return model_; }
  // Where the copy's clipboard blocks get their memory (tests make it fail).
  void SetClipboardAllocator(ui::GlobalAllocFunction allocate) { clipboardAllocate_ = allocate; }

  bool PreTranslateMessage(MSG& msg) override;

 protected:
  const ui::MessageMap* Messages() const override;
  void OnFinalMessage() override;

 private:
  static LRESULT CALLBACK SelfCreateWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  void EnsureLayout();
  void PlaceCaret();
  void DestroyEditCaret();
  void UpdateScrollBars();
  void Repaint();
  void AfterInput();  // caret, scroll bars and a repaint after the model moved
  void AfterColumnChange(bool repaint);
  void NotifyParent(WORD code);
  void SyncAutoScrollTimer();
  HexPoint ClientPoint(LPARAM lParam) const;
  void PaintColumns(HDC dc);

  void OnUpdateScroll(ui::Message& m);
  void OnChar(ui::Message& m);
  void OnSetFont(ui::Message& m);
  void OnGetFont(ui::Message& m);
  void OnTimer(ui::Message& m);
  void OnSetFocus(ui::Message& m);
  void OnKillFocus(ui::Message& m);
  void OnPaint(ui::Message& m);
  void OnSize(ui::Message& m);
  void OnVScroll(ui::Message& m);
  void OnHScroll(ui::Message& m);
  void OnGetDlgCode(ui::Message& m);
  void OnEraseBkgndNoErase(ui::Message& m);
  void OnLButtonDown(ui::Message& m);
  void OnMouseMove(ui::Message& m);
  void OnLButtonUp(ui::Message& m);
  void OnLButtonDblClk(ui::Message& m);
  void OnKeyDown(ui::Message& m);
  void OnMouseWheel(ui::Message& m);
  void OnContextMenu(ui::Message& m);
  void OnEditCopy(ui::Message& m);
  void OnEditPaste(ui::Message& m);
  void OnEditSelectAll(ui::Message& m);

  HexViewModel model_;
  ui::GlobalAllocFunction clipboardAllocate_ = &::GlobalAlloc;
  bool selfCreated_ = false;
  ui::Font font_;
  bool caretExists_ = false;
  int caretWidth_ = 0;
  int caretHeight_ = 0;
  bool timerSet_ = false;
  COLORREF windowText_;
  COLORREF buttonFace_;
  COLORREF highlightText_;
  COLORREF highlight_;
};

}  // namespace kestrune::debugview
