#include "debugview/debug_dialog_win32.h"

#include <commctrl.h>

#include <ctime>
#include <string>

#include "base/number_format.h"
#include "indication/name_hash.h"
#include "net/packet_header.h"
#include "resources/resource_ids.h"
#include "ui/shell.h"
#include "ui/strings.h"

namespace kestrune::debugview {
namespace {

// Posted by the link thread when an export waits in the feed.
constexpr UINT WM_DEBUG_UPDATE = WM_APP + 0x126;
constexpr int kDeviceCount = 7;

struct ColumnSpec {
  const wchar_t* title;
  int width;
};
constexpr ColumnSpec kElementColumns[kDebugColumnCount] = {
    {L"No.", 40}, {L"Name", 200}, {L"Value", 150}, {L"Value (Hexa)", 150}, {L"Value Count", 80}, {L"Separator", 120},
};

int32_t SystemSecond() { return static_cast<int32_t>(std::time(nullptr)); }

bool KeyHeld(int key) { return (::GetKeyState(key) & 0x8000) != 0; }
bool LeftCtrlHeld() { return KeyHeld(VK_LCONTROL); }

}  // namespace

bool IsShowHideKeyMessage(const MSG& msg) {
  return msg.message == WM_KEYDOWN &&
         IsShowHideKey(static_cast<unsigned>(msg.wParam), KeyHeld(VK_CONTROL), KeyHeld(VK_SHIFT));
}

bool IsKeyRepeat(const MSG& msg) { return (msg.lParam & (LPARAM{1} << 30)) != 0; }

CDialogPlaneStatusDebug::CDialogPlaneStatusDebug(IScriptLink* script)
    : ui::Dialog(IDD_PLANE_STATUS_DEBUG), script_(script) {
  feed_.SetWake([this] {
    if (const HWND hwnd = window_.load()) ::PostMessageW(hwnd, WM_DEBUG_UPDATE, 0, 0);
  });
}

CDialogPlaneStatusDebug::~CDialogPlaneStatusDebug() {
  feed_.SetVisible(false);
  window_.store(nullptr);
  hexView_.reset();
  Destroy();
}

bool CDialogPlaneStatusDebug::CreateModeless(HWND parent) {
  if (!ui::Dialog::CreateModeless(parent)) return false;
  ::ShowWindow(Handle(), SW_HIDE);
  return true;
}

const ui::MessageMap* CDialogPlaneStatusDebug::Messages() const {
  using D = CDialogPlaneStatusDebug;
  static const ui::MessageEntry entries[] = {
      ui::OnMessage(WM_DEBUG_UPDATE, &D::OnDebugUpdate),
      ui::OnMessage(WM_SHOWWINDOW, &D::OnShowWindow),
      ui::OnMessage(WM_DESTROY, &D::OnDestroy),
      ui::OnMessage(WM_SIZE, &D::OnSize),
      ui::OnNotify(LVN_ITEMCHANGED, IDC_DEBUG_ELEMENT_LIST, &D::OnLvnItemchangedIndicationList),
      ui::OnNotify(NM_CUSTOMDRAW, IDC_DEBUG_ELEMENT_LIST, &D::OnNMCustomdrawIndicationList),
      ui::OnNotify(LVN_GETDISPINFOW, IDC_DEBUG_ELEMENT_LIST, &D::OnLvnGetdispinfoIndicationList),
      ui::OnNotify(NM_RCLICK, IDC_DEBUG_ELEMENT_LIST, &D::OnNMRClickIndicationList),
      ui::OnNotify(LVN_ITEMCHANGED, IDC_DEBUG_HISTORY_LIST, &D::OnLvnItemchangedHistoryList),
      ui::OnCommandRange(BN_CLICKED, IDC_DEBUG_DEVICE_1, IDC_DEBUG_DEVICE_7, &D::OnBnClickedDevice),
      ui::OnCommand(BN_CLICKED, IDC_DEBUG_CLEAR_ALL, &D::OnBnClickedClearAll),
      ui::OnCommand(BN_CLICKED, IDC_DEBUG_SEND, &D::OnBnClickedSend),
      ui::OnCommand(BN_CLICKED, IDC_DEBUG_RECORD, &D::OnBnClickedRecord),
      ui::OnCommand(BN_CLICKED, IDC_DEBUG_CLEAR_HISTORY, &D::OnBnClickedClear),
  };
  static const ui::MessageMap map{ui::Dialog::Messages(), entries};
  return &map;
}

void CDialogPlaneStatusDebug::DoDataExchange(ui::DataExchange& dx) {
  dx.Control(IDC_DEBUG_ELEMENT_LIST, elementList_);
  dx.Control(IDC_DEBUG_HISTORY_LIST, historyList_);
}

bool CDialogPlaneStatusDebug::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  window_.store(Handle());
  for (int c = 0; c < kDebugColumnCount; ++c) {
    elementList_.InsertColumn(c, kElementColumns[c].title, kElementColumns[c].width);
  }
  elementList_.SetExtendedStyle(LVS_EX_DOUBLEBUFFER | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  historyList_.InsertColumn(0, L"No.", 80);
  historyList_.SetExtendedStyle(LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);

  // The template's edit 1019 only keeps the place: the hex view takes its id.
  if (const HWND placeholder = Item(IDC_DEBUG_HEX_VIEW)) ::DestroyWindow(placeholder);
  try {
    hexView_ = std::make_unique<CHexEditBase>();
  } catch (const std::exception&) {
    return true;
  }
  if (!hexView_->Create(nullptr, WS_CHILD | WS_VISIBLE | ES_MULTILINE, RECT{0, 0, 100, 100}, Handle(),
                        IDC_DEBUG_HEX_VIEW)) {
    hexView_.reset();
    return true;
  }
  ::ShowWindow(hexView_->Handle(), SW_HIDE);
  hexView_->SetShowAddress(true, true);
  hexView_->SetShowAscii(true, true);
  RECT client{};
  ::GetClientRect(Handle(), &client);
  Layout(client.right, client.bottom);
  return true;
}

// --- updates -------------------------------------------------------------------------------------------------

void CDialogPlaneStatusDebug::OnDebugUpdate(ui::Message&) {
  // Every display's waiting export, in the order they came: each reaches the list, its marks and the recording.
  for (const DebugExport& update : feed_.TakeUpdates()) ApplyUpdate(update);
}

void CDialogPlaneStatusDebug::ApplyUpdate(const DebugExport& update) {
  const DebugUpdateResult result = table_.Update(update, SystemSecond());
  SyncItemCount();
  if (result.snapshotAdded) {
    const int count = static_cast<int>(table_.History().size());
    historyList_.InsertItem(historyList_.ItemCount(), ui::Widen(FormatInt(count)));
  }
  if (result.recordingStopped) SetItemText(IDC_DEBUG_RECORD, L"Record");
  elementList_.Invalidate(false);
  if (hexShown_) RefreshHexView();
}

void CDialogPlaneStatusDebug::SyncItemCount() {
  if (elementList_.ItemCount() != table_.ListCount()) elementList_.SetItemCount(table_.ListCount());
}

void CDialogPlaneStatusDebug::RemoveAllRows() {
  table_.RemoveAllRows();
  elementList_.SetItemCount(0);
}

void CDialogPlaneStatusDebug::RefreshHexView() {
  if (!hexView_) return;
  const std::vector<uint8_t>& raw = table_.Raw();
  if (raw.empty()) {
    lastRawHash_ = 0;
    hexView_->SetData(nullptr, 0, true);
    return;
  }
  const uint64_t hash =
      NameHash(reinterpret_cast<const char*>(raw.data()), static_cast<uint16_t>(raw.size() % 65536));
  if (hash == lastRawHash_) return;
  hexView_->SetData(raw.data(), static_cast<uint32_t>(raw.size()), true);
  lastRawHash_ = hash;
}

// --- the element list ----------------------------------------------------------------------------------------

void CDialogPlaneStatusDebug::OnLvnGetdispinfoIndicationList(ui::Message& m) {
  auto* info = m.Notify<NMLVDISPINFOW>();
  LVITEMW& item = info->item;
  if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return;
  if (item.iItem < 0 || static_cast<size_t>(item.iItem) >= kMaxDebugRows) {
    item.pszText[0] = L'\0';
    return;
  }
  const std::wstring text = ui::Widen(table_.Row(static_cast<size_t>(item.iItem)).Column(item.iSubItem));
  ::lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
}

void CDialogPlaneStatusDebug::OnNMCustomdrawIndicationList(ui::Message& m) {
  auto* draw = m.Notify<NMLVCUSTOMDRAW>();
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT: m.result = CDRF_NOTIFYITEMDRAW; return;
    case CDDS_ITEMPREPAINT: m.result = CDRF_NOTIFYSUBITEMDRAW; return;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      const auto row = static_cast<size_t>(draw->nmcd.dwItemSpec);
      if (row < kMaxDebugRows && table_.Row(row).Marked()) draw->clrText = RGB(255, 0, 0);
      m.result = CDRF_DODEFAULT;
      return;
    }
    default: m.result = CDRF_DODEFAULT; return;
  }
}

void CDialogPlaneStatusDebug::OnLvnItemchangedIndicationList(ui::Message& m) {
  const auto* change = m.Notify<NMLISTVIEW>();
  if (change->uNewState != (LVIS_SELECTED | LVIS_FOCUSED) || !hexView_ || !hexView_->Model().HasData()) return;
  if (change->iItem < 0 || static_cast<size_t>(change->iItem) >= kMaxDebugRows) return;
  const auto found = FindNameInBytes(hexView_->Model().Data(), table_.Row(static_cast<size_t>(change->iItem)).name);
  if (!found) return;
  hexView_->SetSelection(found->first, found->last, true, false);
  hexView_->SetEditCaretPos(found->last, false);
  hexView_->Invalidate(false);
}

int CDialogPlaneStatusDebug::HeaderColumnCount() const {
  const HWND header = elementList_.Header();
  return header != nullptr ? static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

void CDialogPlaneStatusDebug::OnNMRClickIndicationList(ui::Message&) {
  if (HeaderColumnCount() < 1 || table_.RowsInUse() == 0) return;
  ui::PopupMenu menu;
  if (!menu.Create()) return;
  menu.Append(kCopyToClipboard, L"Copy to clipboard");
  menu.Append(kSaveToCsv, L"Save to CSV");
  menu.Append(kSaveToXls, L"Save to XLS");
  menu.AppendSeparator();
  menu.Append(kRemoveAllItems, L"Remove all items");
  menu.AppendSeparator();
  menu.Append(kShowHideHexView, L"Show/Hide Hexa view");
  POINT cursor{};
  ::GetCursorPos(&cursor);
  if (const UINT command = menu.Track(Handle(), cursor, TPM_LEFTALIGN | TPM_RIGHTBUTTON)) RunElementListCommand(command);
}

void CDialogPlaneStatusDebug::RunElementListCommand(UINT command) {
  const HWND list = elementList_.Handle();
  const int columns = HeaderColumnCount();
  switch (command) {
    case kCopyToClipboard: CopyListToClipboard(list, columns, table_.RowsInUse()); break;
    case kSaveToCsv: SaveListToCsv(list, columns, table_.RowsInUse(), choose_); break;
    case kSaveToXls: SaveListToXls(list, columns, table_.RowsInUse(), choose_); break;
    case kRemoveAllItems: RemoveAllRows(); break;
    case kShowHideHexView: {
      hexShown_ = !hexShown_;
      if (hexView_) ::ShowWindow(hexView_->Handle(), hexShown_ ? SW_SHOWNORMAL : SW_HIDE);
      RECT client{};
      ::GetClientRect(Handle(), &client);
      Post(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
      break;
    }
    default: break;
  }
}

// --- the history -----------------------------------------------------------------------------------------------

void CDialogPlaneStatusDebug::OnLvnItemchangedHistoryList(ui::Message& m) {
  const auto* change = m.Notify<NMLISTVIEW>();
  if (change->uNewState != (LVIS_SELECTED | LVIS_FOCUSED) || change->iItem < 0) return;
  if (!table_.ShowSnapshot(static_cast<size_t>(change->iItem), SystemSecond())) return;
  SyncItemCount();
  elementList_.Invalidate(false);
  if (hexShown_) RefreshHexView();
}

void CDialogPlaneStatusDebug::OnBnClickedRecord(ui::Message&) {
  if (!table_.Recording()) {
    table_.StartRecording();
    SetItemText(IDC_DEBUG_RECORD, L"Stop");
    historyList_.DeleteAllItems();
  } else {
    table_.StopRecording();
    SetItemText(IDC_DEBUG_RECORD, L"Record");
  }
}

void CDialogPlaneStatusDebug::OnBnClickedClear(ui::Message&) {
  table_.ClearHistory();
  historyList_.DeleteAllItems();
}

// --- lines to the export script -----------------------------------------------------------------------------

void CDialogPlaneStatusDebug::SendLine(std::string_view line) {
  if (script_ != nullptr) script_->SendLine(line);
}

void CDialogPlaneStatusDebug::OnBnClickedDevice(ui::Message& m) {
  const int id = static_cast<int>(m.ControlId());
  const int display = id - IDC_DEBUG_DEVICE_1 + 1;
  SendLine(::IsDlgButtonChecked(Handle(), id) == BST_CHECKED ? RegisterDisplayLine(display)
                                                             : StopDisplayLine(display));
}

void CDialogPlaneStatusDebug::OnBnClickedClearAll(ui::Message&) {
  SendLine(ClearAllDisplaysLine());
  for (int i = 0; i < kDeviceCount; ++i) ::CheckDlgButton(Handle(), IDC_DEBUG_DEVICE_1 + i, BST_UNCHECKED);
}

void CDialogPlaneStatusDebug::SendFreeText() {
  const HWND edit = Item(IDC_DEBUG_SEND_TEXT);
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(edit)) + 1, L'\0');
  text.resize(static_cast<size_t>(::GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
  SendLine(ui::Narrow(text));
}

void CDialogPlaneStatusDebug::OnBnClickedSend(ui::Message&) { SendFreeText(); }

// --- keys, visibility and layout ---------------------------------------------------------------------------

bool CDialogPlaneStatusDebug::PreTranslateMessage(MSG& msg) {
  if (msg.message == WM_KEYDOWN) {
    if (LeftCtrlHeld()) {
      const int rows = table_.RowsInUse();
      switch (msg.wParam) {
        case 'A':
          for (int i = 0; i < rows; ++i) elementList_.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
          break;
        case 'D':
          for (int i = 0; i < rows; ++i) elementList_.SetItemState(i, 0, LVIS_SELECTED);
          break;
        case 'C':
          if (HeaderColumnCount() > 0 && rows > 0) CopyListToClipboard(elementList_.Handle(), HeaderColumnCount(), -1);
          break;
        default: break;
      }
    } else if (msg.wParam == VK_RETURN && ::GetFocus() == Item(IDC_DEBUG_SEND_TEXT)) {
      SendFreeText();
      return true;
    }
    // The main window's show/hide key goes on up the walk to the main window, which hides this dialog; the
    // dialog's own key handling would swallow it.
    if (IsShowHideKeyMessage(msg)) return false;
  }
  return ui::Dialog::PreTranslateMessage(msg);
}

void CDialogPlaneStatusDebug::OnShowWindow(ui::Message& m) {
  feed_.SetVisible(m.wParam != FALSE);
  m.handled = false;
}

void CDialogPlaneStatusDebug::OnDestroy(ui::Message& m) {
  feed_.SetVisible(false);
  window_.store(nullptr);
  m.handled = false;
}

void CDialogPlaneStatusDebug::OnSize(ui::Message& m) {
  m.handled = false;
  Layout(LOWORD(m.lParam), HIWORD(m.lParam));
}

void CDialogPlaneStatusDebug::Layout(int cx, int cy) {
  if (!elementList_.IsWindow()) return;
  const HWND list = elementList_.Handle();
  if (!hexShown_ || !hexView_) {
    ::MoveWindow(list, 185, 26, cx - 195, cy - 36, TRUE);
    return;
  }
  const int half = (cx - 205) / 2;
  ::MoveWindow(list, 185, 26, half, cy - 36, TRUE);
  ::MoveWindow(hexView_->Handle(), half + 195, 26, half, cy - 36, TRUE);
}

}  // namespace kestrune::debugview
