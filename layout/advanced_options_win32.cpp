// CDialogAdvancedOptions: the user's custom viewports (dialog 150). The rows of its list are the truth while it
// is open; OK rebuilds the export-settings dialog's list from them.
#include <windows.h>
#include <commctrl.h>
#include <uxtheme.h>

#include "base/number_format.h"
#include "layout/setup_dialogs_win32.h"
#include "resources/resource_ids.h"
#include "ui/shell.h"
#include "ui/strings.h"

namespace kestrune {
namespace {

constexpr COLORREF kLabelColor = 0x400078;
constexpr UINT kWarningCaption = 186;
constexpr UINT kOkText = 192;
constexpr UINT kCancelText = 193;
constexpr UINT kCaptionText = 210;
constexpr UINT kTrueText = 221;
constexpr UINT kFalseText = 222;
constexpr UINT kDeleteQuestion = 228;

// Fixed texts of the dialog's controls, from the string table.
constexpr std::pair<int, UINT> kControlTexts[] = {
    {IDC_ADV_HELP_GROUP, 211},   {IDC_ADV_HELP_TEXT, 212},    {IDC_ADV_ITEMS_GROUP, 214},
    {IDC_ADV_ENABLED_LABEL, 215}, {IDC_ADV_NAME_LABEL, 216},  {IDC_ADV_X_LABEL, 217},
    {IDC_ADV_Y_LABEL, 218},      {IDC_ADV_WIDTH_LABEL, 219},  {IDC_ADV_HEIGHT_LABEL, 220},
    {IDC_ADV_ADD, 223},          {IDC_ADV_MODIFY, 224},       {IDC_ADV_DELETE, 225},
    {IDOK, kOkText},             {IDCANCEL, kCancelText},
};

// Columns of the item list: titles and widths.
constexpr std::pair<UINT, int> kColumns[] = {{215, 80}, {216, 160}, {217, 60}, {218, 60}, {219, 60}, {220, 60}};

// An up-down control, the edit it steps and that edit's range.
struct StepperField {
  int spin;
  int edit;
  int least;
  int most;
};
constexpr StepperField kSteppers[] = {
    {IDC_ADV_X_SPIN, IDC_ADV_X, kLeastCoordinate, kMostCoordinate},
    {IDC_ADV_Y_SPIN, IDC_ADV_Y, kLeastCoordinate, kMostCoordinate},
    {IDC_ADV_WIDTH_SPIN, IDC_ADV_WIDTH, kLeastExtent, kMostExtent},
    {IDC_ADV_HEIGHT_SPIN, IDC_ADV_HEIGHT, kLeastExtent, kMostExtent},
};

bool IsColouredLabel(int id) {
  return id == IDC_ADV_HELP_GROUP || (id >= IDC_ADV_ITEMS_GROUP && id <= IDC_ADV_HEIGHT_LABEL);
}

std::wstring ItemTextOf(HWND dialog, int id) {
  const HWND item = ::GetDlgItem(dialog, id);
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(item)) + 1, L'\0');
  text.resize(static_cast<size_t>(::GetWindowTextW(item, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

CDialogAdvancedOptions::CDialogAdvancedOptions(CDialogSetup* owner)
    : ui::Dialog(IDD_ADVANCED_OPTIONS), owner_(owner) {}

const ui::MessageMap* CDialogAdvancedOptions::Messages() const {
  static const ui::MessageEntry entries[] = {
      ui::OnNotify(LVN_ITEMCHANGED, IDC_ADV_ITEM_LIST, &CDialogAdvancedOptions::OnLvnItemchangedItemList),
      ui::OnCommand(BN_CLICKED, IDC_ADV_ADD, &CDialogAdvancedOptions::OnBnClickedAdd),
      ui::OnCommand(BN_CLICKED, IDC_ADV_MODIFY, &CDialogAdvancedOptions::OnBnClickedModify),
      ui::OnCommand(BN_CLICKED, IDC_ADV_DELETE, &CDialogAdvancedOptions::OnBnClickedDelete),
      ui::OnNotify(UDN_DELTAPOS, IDC_ADV_X_SPIN, &CDialogAdvancedOptions::OnDeltapos),
      ui::OnNotify(UDN_DELTAPOS, IDC_ADV_Y_SPIN, &CDialogAdvancedOptions::OnDeltapos),
      ui::OnNotify(UDN_DELTAPOS, IDC_ADV_WIDTH_SPIN, &CDialogAdvancedOptions::OnDeltapos),
      ui::OnNotify(UDN_DELTAPOS, IDC_ADV_HEIGHT_SPIN, &CDialogAdvancedOptions::OnDeltapos),
      ui::OnMessage(WM_CTLCOLORSTATIC, &CDialogAdvancedOptions::OnCtlColor),
  };
  static const ui::MessageMap map{ui::Dialog::Messages(), entries};
  return &map;
}

void CDialogAdvancedOptions::DoDataExchange(ui::DataExchange& dx) {
  dx.Control(IDC_ADV_ITEM_LIST, list_);
  dx.ComboIndex(IDC_ADV_ENABLED, enabledIndex_);
  dx.Text(IDC_ADV_NAME, name_);
  dx.Int(IDC_ADV_X, x_);
  dx.Int(IDC_ADV_Y, y_);
  dx.Int(IDC_ADV_WIDTH, width_);
  dx.Int(IDC_ADV_HEIGHT, height_);
}

bool CDialogAdvancedOptions::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  SetText(ui::LoadText(kCaptionText));
  for (const auto& [id, text] : kControlTexts) SetItemText(id, ui::LoadText(text));

  const HWND combo = Item(IDC_ADV_ENABLED);
  ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  for (const UINT text : {kFalseText, kTrueText}) {
    const std::wstring word = ui::LoadText(text);
    ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(word.c_str()));
  }

  for (size_t column = 0; column < std::size(kColumns); ++column) {
    list_.InsertColumn(static_cast<int>(column), ui::LoadText(kColumns[column].first), kColumns[column].second);
  }
  list_.SetExtendedStyle(ui::kReportListStyles);
  if (owner_ != nullptr) {
    for (const CustomViewportItem& item : owner_->CustomViewports()) {
      const int row = list_.InsertItem(list_.ItemCount(), L"");
      WriteRow(row, RowFromItem(item));
    }
  }
  UpdateData(false);
  for (const int group : {IDC_ADV_HELP_GROUP, IDC_ADV_ITEMS_GROUP}) ::SetWindowTheme(Item(group), L"", L"");
  return true;
}

std::vector<ViewportRow> CDialogAdvancedOptions::ReadRows() const {
  const std::string trueText = ui::LoadTextUtf8(kTrueText);
  std::vector<ViewportRow> rows;
  for (int item = 0; item < list_.ItemCount(); ++item) {
    ViewportRow row;
    row.enabled = EnabledFromText(ui::Narrow(list_.ItemText(item, 0)), trueText);
    row.name = ui::Narrow(list_.ItemText(item, 1));
    row.x = ParseLeadingInt(ui::Narrow(list_.ItemText(item, 2)));
    row.y = ParseLeadingInt(ui::Narrow(list_.ItemText(item, 3)));
    row.width = ParseLeadingInt(ui::Narrow(list_.ItemText(item, 4)));
    row.height = ParseLeadingInt(ui::Narrow(list_.ItemText(item, 5)));
    rows.push_back(std::move(row));
  }
  return rows;
}

void CDialogAdvancedOptions::WriteRow(int item, const ViewportRow& row) {
  list_.SetItemText(item, 0, ui::LoadText(row.enabled ? kTrueText : kFalseText));
  list_.SetItemText(item, 1, ui::Widen(row.name));
  const int numbers[] = {row.x, row.y, row.width, row.height};
  for (int i = 0; i < 4; ++i) list_.SetItemText(item, 2 + i, ui::Widen(FormatInt(numbers[i])));
}

void CDialogAdvancedOptions::EnableRowButtons(bool on) {
  ::EnableWindow(Item(IDC_ADV_MODIFY), on ? TRUE : FALSE);
  ::EnableWindow(Item(IDC_ADV_DELETE), on ? TRUE : FALSE);
}

void CDialogAdvancedOptions::SelectRow(int item) {
  list_.EnsureVisible(item);
  list_.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EnableRowButtons(true);
  ::EnableWindow(Item(IDOK), TRUE);
  ::SetFocus(list_.Handle());
}

bool CDialogAdvancedOptions::ValidateInput(int row) {
  if (!UpdateData(true)) return false;  // a number field without a whole number: the integer message
  ViewportRow fields{enabledIndex_ == 1, name_, x_, y_, width_, height_};
  const ValidationResult result = kestrune::ValidateInput(fields, ReadRows(), row);
  name_ = fields.name;
  // The cleaned, upper-case name shows once every check up to the uniqueness has passed.
  if (result.accepted || result.messageId == kSameNameText) UpdateData(false);
  if (result.focusField != 0) ::SetFocus(Item(result.focusField));
  if (result.messageId != 0) {
    ui::MessageBoxText(Handle(), ui::LoadText(static_cast<UINT>(result.messageId)), ui::LoadText(kWarningCaption),
                       MB_OK | MB_ICONWARNING);
  }
  return result.accepted;
}

void CDialogAdvancedOptions::OnBnClickedAdd(ui::Message& m) {
  m.result = 0;
  if (!ValidateInput(-1)) return;
  const int item = list_.InsertItem(list_.ItemCount(), L"");
  WriteRow(item, {enabledIndex_ == 1, name_, x_, y_, width_, height_});
  SelectRow(item);
}

void CDialogAdvancedOptions::OnBnClickedModify(ui::Message& m) {
  m.result = 0;
  const int item = list_.NextItem(-1, LVNI_SELECTED);
  if (item < 0 || !ValidateInput(item)) return;
  WriteRow(item, {enabledIndex_ == 1, name_, x_, y_, width_, height_});
  SelectRow(item);
}

void CDialogAdvancedOptions::OnBnClickedDelete(ui::Message& m) {
  m.result = 0;
  const int item = list_.NextItem(-1, LVNI_SELECTED);
  if (item < 0) return;
  if (ui::MessageBoxText(Handle(), ui::LoadText(kDeleteQuestion), ui::LoadText(kWarningCaption),
                         MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
    return;
  }
  list_.DeleteItem(item);
  EnableRowButtons(false);
  ::EnableWindow(Item(IDOK), TRUE);
}

void CDialogAdvancedOptions::OnLvnItemchangedItemList(ui::Message& m) {
  m.result = 0;
  const auto* change = m.Notify<NMLISTVIEW>();
  if ((change->uChanged & LVIF_STATE) == 0) return;  // a text change says nothing of the selection
  if (change->uNewState == 0) {
    EnableRowButtons(false);
  } else if (change->uNewState == (LVIS_SELECTED | LVIS_FOCUSED)) {
    EnableRowButtons(true);
    const std::vector<ViewportRow> rows = ReadRows();
    if (change->iItem < 0 || static_cast<size_t>(change->iItem) >= rows.size()) return;
    const ViewportRow& row = rows[static_cast<size_t>(change->iItem)];
    enabledIndex_ = row.enabled ? 1 : 0;
    name_ = row.name;
    x_ = row.x;
    y_ = row.y;
    width_ = row.width;
    height_ = row.height;
    UpdateData(false);
  }
}

void CDialogAdvancedOptions::OnDeltapos(ui::Message& m) {
  m.result = 0;
  const auto* step = m.Notify<NMUPDOWN>();
  int* const members[] = {&x_, &y_, &width_, &height_};  // in the order of kSteppers
  for (size_t i = 0; i < std::size(kSteppers); ++i) {
    const StepperField& field = kSteppers[i];
    if (static_cast<int>(step->hdr.idFrom) != field.spin) continue;
    *members[i] = StepField(ui::Narrow(ItemTextOf(Handle(), field.edit)), step->iDelta, field.least, field.most);
    UpdateData(false);
    return;
  }
}

void CDialogAdvancedOptions::OnCtlColor(ui::Message& m) {
  const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(m.lParam));
  if (!IsColouredLabel(id)) {
    m.handled = false;
    return;
  }
  const auto dc = reinterpret_cast<HDC>(m.wParam);
  ::SetTextColor(dc, kLabelColor);
  ::SetBkMode(dc, TRANSPARENT);
  m.result = reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
}

void CDialogAdvancedOptions::OnOK() {
  // OK stays disabled until the first change; Enter does not go around it.
  if (!::IsWindowEnabled(Item(IDOK))) return;
  if (owner_ != nullptr) owner_->CustomViewports() = ItemsFromRows(ReadRows());
  EndDialog(IDOK);
}

}  // namespace kestrune
