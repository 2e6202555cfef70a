// CDialogSetup: the export-settings dialog (146) over the layout canvas.
#include <windows.h>
#include <commctrl.h>

#include "layout/monitor_names_win32.h"
#include "layout/setup_dialogs_win32.h"
#include "resources/resource_ids.h"
#include "ui/dpi.h"
#include "ui/strings.h"

namespace kestrune {
namespace {

constexpr UINT kHelpTimer = 1005;
constexpr UINT_PTR kHelpToolId = 1024;
constexpr COLORREF kRedText = 0x0000FF;
constexpr COLORREF kBlueFace = 0xFF0000;

// Texts of the string table.
constexpr UINT kNameTitle = 137;
constexpr UINT kPrimaryTitle = 172;
constexpr UINT kPositionTitle = 173;
constexpr UINT kNumberTitle = 174;
constexpr UINT kYesText = 175;
constexpr UINT kNoText = 176;
constexpr UINT kOkText = 192;
constexpr UINT kCancelText = 193;
constexpr UINT kCaptionText = 195;
constexpr UINT kHeadingText = 196;
constexpr UINT kMonitorLabelText = 197;
constexpr UINT kResetText = 199;
constexpr UINT kKneeboardText = 202;
constexpr UINT kUseMfcd1Text = 207;
constexpr UINT kUseMfcd2Text = 208;
constexpr UINT kAdvancedText = 210;
constexpr UINT kApplyChangesTip = 229;

// The caller's width scaled by the primary monitor's DPI percent, truncated.
int ScaleByPrimaryDpi(int x) {
  return static_cast<int>(static_cast<double>(x) * ui::GetPrimaryMonitorScalePercent() / 100.0);
}

bool Checked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

}  // namespace

CDialogSetup::CDialogSetup(const InstallationList* installations, HWND parent, int advanced)
    : ui::Dialog(IDD_EXPORT_SETTINGS), installations_(installations), parent_(parent), advanced_(advanced) {}

const ui::MessageMap* CDialogSetup::Messages() const {
  static const ui::MessageEntry entries[] = {
      ui::OnNotify(LVN_ITEMCHANGED, IDC_SETUP_MONITOR_LIST, &CDialogSetup::OnLvnItemchangedMonitorList),
      ui::OnNotify(LVN_ITEMCHANGED, IDC_SETUP_PANEL_LIST, &CDialogSetup::OnLvnItemchangedPanelList),
      ui::OnMessage(WM_SETUP_CHANGED, &CDialogSetup::OnSetupChanged),
      ui::OnCommand(BN_CLICKED, IDC_SETUP_OK, &CDialogSetup::OnBnClickedOk),
      ui::OnCommand(BN_CLICKED, IDC_SETUP_RESET, &CDialogSetup::OnBnClickedResetPosition),
      ui::OnMessage(WM_TIMER, &CDialogSetup::OnTimer),
      ui::OnCommand(BN_CLICKED, IDC_SETUP_KNEEBOARD, &CDialogSetup::OnBnClickedCustomKneeBoard),
      ui::OnCommand(BN_CLICKED, IDC_SETUP_USE_MFCD1, &CDialogSetup::OnBnClickedUseMfcd1),
      ui::OnCommand(BN_CLICKED, IDC_SETUP_USE_MFCD2, &CDialogSetup::OnBnClickedUseMfcd2),
      ui::OnCommand(BN_CLICKED, IDC_SETUP_ADVANCED, &CDialogSetup::OnBnClickedAdvancedOptions),
  };
  static const ui::MessageMap map{ui::Dialog::Messages(), entries};
  return &map;
}

void CDialogSetup::DoDataExchange(ui::DataExchange& dx) {
  dx.Control(IDC_SETUP_MONITOR_LIST, monitorList_);
  dx.Control(IDC_SETUP_PANEL_LIST, panelList_);
}

ExportSettingsResult CDialogSetup::Result() const {
  return {installationIndex_, layout_, options_, customViewports_};
}

bool CDialogSetup::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  okButton_.Bind(Handle(), IDC_SETUP_OK);
  advancedButton_.Bind(Handle(), IDC_SETUP_ADVANCED);

  RECT holder{};
  ::GetWindowRect(Item(IDC_SETUP_CANVAS_HOLDER), &holder);
  ::MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&holder), 2);
  canvas_.Create(Handle(), kCanvasControlId, IDB_BEZEL_SELECTED, IDB_BEZEL,
                 CFloatRect(IntRect{holder.left, holder.top, holder.right, holder.bottom}));

  tip_.Create(Handle(), TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON);
  tip_.SetMaxTipWidth(300);
  tip_.SetDelayTime(TTDT_AUTOPOP, 3000);

  for (int i = 0; i < canvas_.GetMonitorCount(); ++i) canvas_.SetMonitorSelected(i, 0);
  canvas_.Redraw();

  if (installations_ == nullptr || installations_->empty()) {
    EndDialog(IDCANCEL);
    return true;
  }
  if (installations_->size() >= 2) {
    const std::optional<int> picked = PickInstallation(*installations_);
    if (!picked) {
      EndDialog(IDCANCEL);
      return true;
    }
    installationIndex_ = *picked;
  }
  CDCSInstallation* installation = (*installations_)[static_cast<size_t>(installationIndex_)];
  if (installation == nullptr) {
    EndDialog(IDCANCEL);
    return true;
  }

  layout_ = MonitorLayoutBlock{};
  options_ = MonitorOptionsBlock{};
  options_.mfcd1On = 0;
  options_.mfcd2On = 0;
  options_.initialised = 0;

  canvas_.ImportSettings(&installation->monitor.layout, &installation->monitor.options);
  customViewports_ = installation->monitor.viewports;

  monitorList_.InsertColumn(0, ui::LoadText(kNumberTitle), 40);
  monitorList_.InsertColumn(1, ui::LoadText(kNameTitle), ScaleByPrimaryDpi(130));
  monitorList_.InsertColumn(2, ui::LoadText(kPrimaryTitle), 80);
  monitorList_.InsertColumn(3, ui::LoadText(kPositionTitle), 300);
  monitorList_.SetExtendedStyle(ui::kReportListStyles);
  panelList_.InsertColumn(0, ui::LoadText(kNameTitle), 100);
  panelList_.InsertColumn(1, ui::LoadText(kPositionTitle), 300);
  panelList_.SetExtendedStyle(ui::kReportListStyles);

  FillMonitorList();

  const MonitorOptionsBlock& saved = installation->monitor.options;
  if (saved.kneeboardOn != 0) ::CheckDlgButton(Handle(), IDC_SETUP_KNEEBOARD, BST_CHECKED);
  if (saved.mfcd1On != 0) {
    ::CheckDlgButton(Handle(), IDC_SETUP_USE_MFCD1, BST_CHECKED);
    options_.mfcd1On = 1;
    options_.initialised = 1;
  }
  if (saved.mfcd2On != 0) {
    ::CheckDlgButton(Handle(), IDC_SETUP_USE_MFCD2, BST_CHECKED);
    options_.mfcd2On = 1;
    options_.initialised = 1;
  }

  FillPanelList();

  SetText(ui::LoadText(kCaptionText));
  const std::pair<int, UINT> texts[] = {
      {IDC_SETUP_HEADING, kHeadingText},       {IDC_SETUP_MONITOR_LABEL, kMonitorLabelText},
      {IDC_SETUP_KNEEBOARD, kKneeboardText},   {IDC_SETUP_USE_MFCD1, kUseMfcd1Text},
      {IDC_SETUP_USE_MFCD2, kUseMfcd2Text},    {IDC_SETUP_RESET, kResetText},
      {IDC_SETUP_OK, kOkText},                 {IDCANCEL, kCancelText},
  };
  for (const auto& [id, text] : texts) SetItemText(id, ui::LoadText(text));
  if (advanced_ != 0) {
    ::ShowWindow(Item(IDC_SETUP_ADVANCED), SW_SHOW);
    SetItemText(IDC_SETUP_ADVANCED, ui::LoadText(kAdvancedText));
  }
  advancedButton_.SetColors(kRedText, kBlueFace, true);
  advancedButton_.SetHandCursor(true);
  return true;
}

void CDialogSetup::FillMonitorList() {
  const std::string yes = ui::LoadTextUtf8(kYesText);
  const std::string no = ui::LoadTextUtf8(kNoText);
  for (int i = 0; i < canvas_.GetMonitorCount(); ++i) {
    const MonitorRecord* monitor = canvas_.GetMonitor(i);
    if (monitor == nullptr) break;
    std::string name = monitor->deviceName;
    GetMonitorFriendlyName(name);  // keeps the device name when no friendly name is found
    const std::array<std::string, 4> texts = MonitorRowTexts(*monitor, name, yes, no);
    const int item = monitorList_.InsertItem(monitorList_.ItemCount(), ui::Widen(texts[0]));
    for (int column = 1; column < 4; ++column) {
      monitorList_.SetItemText(item, column, ui::Widen(texts[static_cast<size_t>(column)]));
    }
  }
}

void CDialogSetup::FillPanelList() {
  canvas_.ExportSettings(&layout_, &options_);
  if (panelList_.ItemCount() == 0) {
    for (const int nameId : kPanelRowNameIds) {
      panelList_.InsertItem(panelList_.ItemCount(), ui::LoadText(static_cast<UINT>(nameId)));
    }
  }
  const std::array<std::string, 5> texts = PanelListTexts(layout_, options_);
  for (size_t row = 0; row < texts.size(); ++row) panelList_.SetItemText(static_cast<int>(row), 1, ui::Widen(texts[row]));
}

void CDialogSetup::OnSetupChanged(ui::Message& m) {
  FillPanelList();
  m.result = 0;
}

void CDialogSetup::OnLvnItemchangedMonitorList(ui::Message& m) {
  m.result = 0;
  const auto* change = m.Notify<NMLISTVIEW>();
  if ((change->uNewState & LVIS_SELECTED) == 0) return;
  const int index = ParseLeadingInt(ui::Narrow(monitorList_.ItemText(change->iItem, 0))) - 1;
  for (int i = 0; i < canvas_.GetMonitorCount(); ++i) {
    MonitorRecord* monitor = canvas_.GetMonitor(i);
    if (monitor != nullptr) monitor->listMark = monitor->index == index ? 1 : 0;
  }
  canvas_.Redraw();
  canvas_.Invalidate();
}

void CDialogSetup::OnLvnItemchangedPanelList(ui::Message& m) { m.result = 0; }

// Enter ends the dialog like its OK button (the owner-drawn OK is not the template's IDOK).
void CDialogSetup::OnOK() {
  canvas_.ExportSettings(&layout_, &options_);
  EndDialog(IDOK);
}

void CDialogSetup::OnBnClickedOk(ui::Message& m) {
  m.result = 0;
  OnOK();
}

void CDialogSetup::OnBnClickedResetPosition(ui::Message& m) {
  m.result = 0;
  canvas_.ResetPositions();
  canvas_.Redraw();
  canvas_.Invalidate();
  FillPanelList();
}

void CDialogSetup::OnBnClickedCustomKneeBoard(ui::Message& m) {
  m.result = 0;
  options_.kneeboardOn = Checked(Handle(), IDC_SETUP_KNEEBOARD) ? 1 : 0;
  canvas_.SetKneeboardEnabled(options_.kneeboardOn);
  FillPanelList();
  Invalidate();
  canvas_.Invalidate();
}

void CDialogSetup::MfcdBoxChanged(int index, int checkBox) {
  const int on = Checked(Handle(), checkBox) ? 1 : 0;
  (index == 0 ? options_.mfcd1On : options_.mfcd2On) = on;
  options_.initialised = 1;
  canvas_.SetMfcdEnabled(index, on);
  FillPanelList();
  Invalidate();
  canvas_.Invalidate();
}

void CDialogSetup::OnBnClickedUseMfcd1(ui::Message& m) {
  m.result = 0;
  MfcdBoxChanged(0, IDC_SETUP_USE_MFCD1);
}

void CDialogSetup::OnBnClickedUseMfcd2(ui::Message& m) {
  m.result = 0;
  MfcdBoxChanged(1, IDC_SETUP_USE_MFCD2);
}

void CDialogSetup::OnBnClickedAdvancedOptions(ui::Message& m) {
  m.result = 0;
  CDialogAdvancedOptions options(this);
  if (options.DoModal(Handle()) != IDOK) return;
  okButton_.SetColors(kRedText, kBlueFace, true);
  okButton_.SetTooltip(ui::LoadText(kApplyChangesTip));
  okButton_.SetHandCursor(true);
  RECT ok{};
  ::GetWindowRect(okButton_.Handle(), &ok);
  ::SetCursorPos((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
}

bool CDialogSetup::PreTranslateMessage(MSG& msg) {
  if (tip_.Handle() != nullptr) tip_.RelayEvent(msg);
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_F1) {
    bool removeTip = false;
    KillTimer(kHelpTimer);
    SetTimer(kHelpTimer, static_cast<UINT>(tour_.Start(&removeTip)));
    if (removeTip) tip_.DelTool(canvas_.Handle(), kHelpToolId);
    return true;
  }
  return ui::Dialog::PreTranslateMessage(msg);
}

void CDialogSetup::OnTimer(ui::Message& m) {
  if (m.wParam != kHelpTimer) {
    m.handled = false;
    return;
  }
  KillTimer(kHelpTimer);
  const HelpTourAction action = tour_.Tick([this](int region) { return canvas_.GetRegionRect(region); });
  if (action.removeTip) tip_.DelTool(canvas_.Handle(), kHelpToolId);
  if (action.showTip) {
    POINT pointer{action.pointer.x, action.pointer.y};
    ::ClientToScreen(canvas_.Handle(), &pointer);
    ::SetCursorPos(pointer.x, pointer.y);
    tip_.SetDelayTime(TTDT_AUTOMATIC, 100);
    const RECT rect{action.tipRect.left, action.tipRect.top, action.tipRect.right, action.tipRect.bottom};
    tip_.AddTool(canvas_.Handle(), kHelpToolId, ui::Widen(action.tip), &rect);
  }
  if (action.nextDelayMs) SetTimer(kHelpTimer, static_cast<UINT>(*action.nextDelayMs));
  m.result = 0;
}

}  // namespace kestrune
