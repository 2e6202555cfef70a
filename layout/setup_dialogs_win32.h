#pragma once
// The simulator-setup dialogs: CDialogSetup, the export settings of one installation over the layout canvas
// (dialog 146); CDialogAdvancedOptions, the user's custom viewports (dialog 150); CDialogSelector, the
// installation picker (dialog 147); CDialogChangeSettings, the restart notice (dialog 145). Their decisions live
// in the portable models (setup_dialog_model.h, advanced_options_model.h, selector_model.h); these classes show
// them and forward the user's input.
#include <windows.h>

#include <optional>
#include <vector>

#include "layout/advanced_options_model.h"
#include "layout/apply_export_settings.h"
#include "layout/monitor_canvas_win32.h"
#include "layout/selector_model.h"
#include "layout/setup_dialog_model.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/gdi.h"

namespace kestrune {

// The installations the dialogs work on, in the installation list's order; not owned.
using InstallationList = std::vector<CDCSInstallation*>;

class CDialogSelector : public ui::Dialog {
 public:
  CDialogSelector(const InstallationList* installations, HWND parent);
  // The picked installation's index; read after OK.
  int Result() const { return state_.Result(); }
  INT_PTR DoModal() { return ui::Dialog::DoModal(parent_); }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  const ui::MessageMap* Messages() const override;

 private:
  void OnLvnItemchangedList(ui::Message& m);
  void ShowOkState();

  const InstallationList* installations_;
  HWND parent_;
  ui::ListView list_;
  SelectorState state_;
};

class CDialogChangeSettings : public ui::Dialog {
 public:
  explicit CDialogChangeSettings(HWND parent);
  INT_PTR DoModal() { return ui::Dialog::DoModal(parent_); }
  bool PreTranslateMessage(MSG& msg) override;

 protected:
  bool OnInitDialog() override;
  const ui::MessageMap* Messages() const override;
  // Esc, Alt+F4 and the close box: the notice stays until OK.
  void OnCancel() override {}

 private:
  void OnPaint(ui::Message& m);

  HWND parent_;
  ui::BitmapHandle banner_;
  ui::Font font_;  // created at the first paint
};

class CDialogSetup : public ui::Dialog {
 public:
  // advanced: 1 when the left Ctrl key was held at the click that opens the dialog.
  CDialogSetup(const InstallationList* installations, HWND parent, int advanced);
  INT_PTR DoModal() { return ui::Dialog::DoModal(parent_); }

  // After OK: the chosen installation, both blocks as the canvas left them, and the custom viewports.
  ExportSettingsResult Result() const;
  // The list that the advanced options rebuild.
  std::vector<CustomViewportItem>& CustomViewports() { return customViewports_; }
  // The canvas's model: where its regions are (the help tour, and tests that drag them).
  const LayoutCanvas& CanvasModel() const { return canvas_.Canvas(); }

  bool PreTranslateMessage(MSG& msg) override;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  const ui::MessageMap* Messages() const override;
  void OnOK() override;

 private:
  void FillMonitorList();
  void FillPanelList();
  void OnSetupChanged(ui::Message& m);
  void OnLvnItemchangedMonitorList(ui::Message& m);
  void OnLvnItemchangedPanelList(ui::Message& m);
  void OnBnClickedOk(ui::Message& m);
  void OnBnClickedResetPosition(ui::Message& m);
  void OnBnClickedCustomKneeBoard(ui::Message& m);
  void OnBnClickedUseMfcd1(ui::Message& m);
  void OnBnClickedUseMfcd2(ui::Message& m);
  void OnBnClickedAdvancedOptions(ui::Message& m);
  void OnTimer(ui::Message& m);
  void MfcdBoxChanged(int index, int checkBox);

  CMonitorDCS canvas_;
  ui::ToolTip tip_;
  HelpTour tour_;
  const InstallationList* installations_;
  HWND parent_;
  ui::ListView monitorList_;
  ui::ListView panelList_;
  int installationIndex_ = 0;
  MonitorLayoutBlock layout_;
  MonitorOptionsBlock options_;
  std::vector<CustomViewportItem> customViewports_;
  int advanced_;
  ui::ColorButton okButton_;
  ui::ColorButton advancedButton_;
};

class CDialogAdvancedOptions : public ui::Dialog {
 public:
  explicit CDialogAdvancedOptions(CDialogSetup* owner);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  const ui::MessageMap* Messages() const override;
  void OnOK() override;

 private:
  void OnLvnItemchangedItemList(ui::Message& m);
  void OnBnClickedAdd(ui::Message& m);
  void OnBnClickedModify(ui::Message& m);
  void OnBnClickedDelete(ui::Message& m);
  void OnDeltapos(ui::Message& m);
  void OnCtlColor(ui::Message& m);
  bool ValidateInput(int row);
  std::vector<ViewportRow> ReadRows() const;
  void WriteRow(int item, const ViewportRow& row);
  void SelectRow(int item);
  void EnableRowButtons(bool on);

  CDialogSetup* owner_;
  ui::ListView list_;
  int enabledIndex_ = 1;
  std::string name_;
  int x_ = 0;
  int y_ = 0;
  int width_ = 100;
  int height_ = 100;
};

// The picker over the installations, without a parent: the chosen index, or nothing for any end but OK.
std::optional<int> PickInstallation(const InstallationList& installations);
// The restart notice, modal, without a parent.
void ShowRestartNotice();

}  // namespace kestrune
