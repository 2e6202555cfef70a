#pragma once
// Dialogs from .rc templates. A modal dialog runs our own message loop (DialogBox offers no hook before
// dispatch), which walks PreTranslateMessage from the target window up to the main window; a modeless dialog is
// served by whatever loop runs. The dialog procedure dispatches through the message table; results of handled
// messages go back through DWLP_MSGRESULT.
#include <string>

#include "ui/wnd.h"

namespace kestrune::ui {

class Dialog;

// Moves values between a dialog's controls and its members. Saving reads the controls, loading writes them.
// After the first failure (a number field without a whole number) the remaining exchanges are skipped.
class DataExchange {
 public:
  DataExchange(Dialog& dialog, bool saving) : dialog_(dialog), saving_(saving) {}

  bool Saving() const { return saving_; }
  bool Failed() const { return failed_; }

  void Text(int id, std::wstring& value);
  void Text(int id, std::string& utf8);
  // A whole number in decimal. Saving text that is not one shows "Enter an integer.", puts the focus on the
  // field with its text selected, and fails the exchange.
  void Int(int id, int& value);
  // The selected index of a combo box (-1 for none).
  void ComboIndex(int id, int& index);
  // Binds a control wrapper to the dialog's item (once).
  void Control(int id, Wnd& control);

 private:
  void Fail(int id);
  Dialog& dialog_;
  bool saving_;
  bool failed_ = false;
};

// Parses a whole decimal number as the integer exchange accepts it: blanks around it, an optional sign, digits,
// within the range of int.
bool ParseWholeNumber(std::wstring_view text, int& value);

class Dialog : public Wnd {
 public:
  explicit Dialog(UINT templateId);
  ~Dialog() override;

  // Creates the dialog, disables its owner and runs the modal loop until EndDialog. A null owner means the main
  // window, when there is one. Returns the value given to EndDialog, or -1 when the dialog could not be created
  // or the loop met WM_QUIT (which is posted again for the outer loop).
  INT_PTR DoModal(HWND owner = nullptr);
  // Creates the dialog modeless as a window of parent.
  bool CreateModeless(HWND parent);
  // Ends a modal dialog with result; a modeless one is destroyed.
  void EndDialog(INT_PTR result);
  bool IsModal() const { return modal_; }

  // Runs DoDataExchange: saving reads the controls into the members. False when the exchange failed.
  bool UpdateData(bool save);

  bool PreTranslateMessage(MSG& msg) override;

 protected:
  // WM_INITDIALOG. The default loads the members into the controls. True lets the system set the focus.
  virtual bool OnInitDialog();
  virtual void DoDataExchange(DataExchange& dx);
  // IDOK and IDCANCEL, also from Enter, Esc and the close box. OK saves the members first.
  virtual void OnOK();
  virtual void OnCancel();

 private:
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT id, WPARAM wParam, LPARAM lParam);
  INT_PTR RunModalLoop();

  UINT templateId_;
  bool modal_ = false;
  bool ending_ = false;
  INT_PTR result_ = -1;
};

}  // namespace kestrune::ui
