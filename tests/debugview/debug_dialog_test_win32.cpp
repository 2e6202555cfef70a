// The debug dialog, the hex view and the table export as windows, under wine: the dialog fed from a link thread,
// its lines to the script, the clipboard in both directions, the CSV file, the workbook writer against SQLite3
// and the failure message of the Excel driver that is not there.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "debugview/debug_dialog_win32.h"
#include "debugview/hex_edit_win32.h"
#include "debugview/table_export_win32.h"
#include "indication/indication.h"
#include "resources/resource_ids.h"
#include "ui/shell.h"
#include "ui/strings.h"
#include "ui/wnd.h"

namespace kestrune::debugview {
namespace {

template <class Condition>
bool PumpUntil(Condition done, HWND preTranslateStop = nullptr, DWORD timeoutMs = 5000) {
  const ULONGLONG start = ::GetTickCount64();
  while (!done()) {
    if (::GetTickCount64() - start > timeoutMs) return false;
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (preTranslateStop != nullptr && ui::WalkPreTranslate(msg, preTranslateStop)) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

class RecordingScript final : public IScriptLink {
 public:
  bool SendLine(std::string_view line) override {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
    return true;
  }
  LinkState GetLinkState() const override { return LinkState::Sending; }
  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

std::wstring ItemText(HWND list, int item, int column) {
  wchar_t buffer[512] = {};
  LVITEMW lv{};
  lv.iSubItem = column;
  lv.pszText = buffer;
  lv.cchTextMax = 512;
  ::SendMessageW(list, LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&lv));
  return buffer;
}

int ItemCount(HWND list) { return static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

std::optional<std::vector<unsigned char>> ClipboardBytes(UINT format) {
  ui::Clipboard clipboard;
  return clipboard.GetBytes(format);
}

// Answers the next message box with the given caption from another thread and keeps its text.
class MessageBoxWatcher {
 public:
  explicit MessageBoxWatcher(const wchar_t* caption)
      : thread_([this, caption] {
          for (int i = 0; i < 1000 && !found_; ++i) {
            if (const HWND box = ::FindWindowW(L"#32770", caption)) {
              wchar_t text[2048] = {};
              ::GetDlgItemTextW(box, 0xFFFF, text, 2048);
              text_ = text;
              found_ = true;
              ::PostMessageW(box, WM_COMMAND, IDOK, 0);
              return;
            }
            ::Sleep(10);
          }
        }) {}
  ~MessageBoxWatcher() {
    if (thread_.joinable()) thread_.join();
  }
  std::wstring Text() {
    if (thread_.joinable()) thread_.join();
    return text_;
  }

 private:
  std::atomic<bool> found_{false};
  std::wstring text_;
  std::thread thread_;
};

// One export as the link thread hands it on: parsed on its own thread, the parser's zero bytes in the data.
void FeedFromLinkThread(CDialogPlaneStatusDebug& dialog, std::string text, int device = 1) {
  std::thread link([&dialog, text, device]() mutable {
    PacketHeader header{};
    header.device = static_cast<uint16_t>(device);
    header.planeId = 3;
    IndicationList list = ParseIndicationList(text.data(), static_cast<uint32_t>(text.size()));
    dialog.UpdateDebugView(header, list.get(), reinterpret_cast<const uint8_t*>(text.data()),
                           static_cast<int>(text.size()));
  });
  link.join();
}

const std::string kExport = "-----\nTitle\nAB\n-----\nMode\nNAV\n-----\nList\nO'Neil,1\n";

class DebugViewWin : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
  }
};

TEST_F(DebugViewWin, DialogFillsFromExportsSendsLinesAndFindsNamesInTheHexView) {
  RecordingScript script;
  CDialogPlaneStatusDebug dialog(&script);
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  EXPECT_FALSE(::IsWindowVisible(dialog.Handle()));
  EXPECT_FALSE(dialog.IsDebugViewVisible());
  const HWND list = dialog.Item(IDC_DEBUG_ELEMENT_LIST);

  // Hidden: the export is not taken.
  FeedFromLinkThread(dialog, kExport);
  PumpUntil([] { return false; }, nullptr, 100);
  EXPECT_EQ(ItemCount(list), 0);

  ::ShowWindow(dialog.Handle(), SW_SHOW);
  ASSERT_TRUE(dialog.IsDebugViewVisible());
  FeedFromLinkThread(dialog, kExport);
  ASSERT_TRUE(PumpUntil([&] { return ItemCount(list) == 3; }));
  EXPECT_EQ(ItemText(list, 0, 0), L"0001");
  EXPECT_EQ(ItemText(list, 0, 1), L"Title");
  EXPECT_EQ(ItemText(list, 0, 3), L"0x4142");
  EXPECT_EQ(ItemText(list, 2, 2), L"O'Neil,1");
  EXPECT_EQ(ItemText(list, 2, 4), L"1");

  // The hex view, shown from the menu's command, gets the bytes of the next export.
  dialog.RunElementListCommand(kShowHideHexView);
  ASSERT_TRUE(dialog.HexView() != nullptr);
  EXPECT_TRUE(::IsWindowVisible(dialog.HexView()->Handle()));
  EXPECT_FALSE(dialog.HexView()->Model().HasData());
  FeedFromLinkThread(dialog, kExport);
  ASSERT_TRUE(PumpUntil([&] { return dialog.HexView()->Model().HasData(); }));
  EXPECT_EQ(dialog.HexView()->Model().Length(), kExport.size());
  EXPECT_EQ(dialog.HexView()->Model().Data()[11], 0);  // "Title" ends with a zero byte

  // A click on "Mode" selects its bytes, 21 to 24.
  RECT item{};
  item.left = LVIR_BOUNDS;
  ::SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  const LPARAM at = MAKELPARAM(item.left + 20, (item.top + item.bottom) / 2);
  ::PostMessageW(list, WM_LBUTTONUP, 0, at);
  ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ASSERT_TRUE(PumpUntil([&] { return dialog.HexView()->HasSelection(); }));
  EXPECT_EQ(dialog.HexView()->Model().SelectionStart(), 21u);
  EXPECT_EQ(dialog.HexView()->Model().SelectionEnd(), 24u);

  // Device boxes, "Clear all" and "Send" with Enter write their lines to the script.
  const HWND box3 = dialog.Item(IDC_DEBUG_DEVICE_1 + 2);
  ::SendMessageW(box3, BM_CLICK, 0, 0);
  ::SendMessageW(box3, BM_CLICK, 0, 0);
  ::SendMessageW(dialog.Item(IDC_DEBUG_DEVICE_7), BM_CLICK, 0, 0);
  ::SendMessageW(dialog.Item(IDC_DEBUG_CLEAR_ALL), BM_CLICK, 0, 0);
  EXPECT_EQ(::IsDlgButtonChecked(dialog.Handle(), IDC_DEBUG_DEVICE_7), static_cast<UINT>(BST_UNCHECKED));
  const HWND edit = dialog.Item(IDC_DEBUG_SEND_TEXT);
  ::SetWindowTextW(edit, L"dcsworld,2,0,1,8,1");
  ::SetForegroundWindow(dialog.Handle());
  ::SetFocus(edit);
  ASSERT_EQ(::GetFocus(), edit);  // Enter sends only from the focused edit
  ::PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(PumpUntil([&] { return script.Lines().size() == 5; }, dialog.Handle()));
  EXPECT_EQ(script.Lines(), (std::vector<std::string>{"dcsworld,2,0,2,7,1,3,1,1", "dcsworld,2,0,2,7,1,3,1,0",
                                                      "dcsworld,2,0,2,7,1,7,1,1", "dcsworld,2,0,2,7,1,0,1,2",
                                                      "dcsworld,2,0,1,8,1"}));
  ::DestroyWindow(dialog.Handle());
}

TEST_F(DebugViewWin, ExportsOfTwoDisplaysThatArriveWhileTheWindowIsBusyBothReachTheList) {
  CDialogPlaneStatusDebug dialog(nullptr);
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  ::ShowWindow(dialog.Handle(), SW_SHOW);
  ::SendMessageW(dialog.Item(IDC_DEBUG_RECORD), BM_CLICK, 0, 0);
  const HWND history = dialog.Item(IDC_DEBUG_HISTORY_LIST);
  const HWND list = dialog.Item(IDC_DEBUG_ELEMENT_LIST);
  // The script sends every registered display back to back; this thread takes no message meanwhile.
  FeedFromLinkThread(dialog, kExport, 3);
  FeedFromLinkThread(dialog, "-----\nDED\n1\n", 6);
  PumpUntil([&] { return ItemCount(history) == 2; });
  // Each display's export was a change of the list, so each was recorded; the list shows the last one.
  EXPECT_EQ(ItemCount(history), 2);
  EXPECT_EQ(ItemText(history, 1, 0), L"2");
  ASSERT_EQ(dialog.Table().History().size(), 2u);
  EXPECT_EQ(dialog.Table().History()[0].rows.at(0).name, "Title");
  EXPECT_EQ(dialog.Table().History()[1].rows.at(0).name, "DED");
  EXPECT_EQ(ItemCount(list), 1);
  ::DestroyWindow(dialog.Handle());
}

TEST_F(DebugViewWin, LeftCtrlKeysAndTheExportsOfTheElementList) {
  CDialogPlaneStatusDebug dialog(nullptr);
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  ::ShowWindow(dialog.Handle(), SW_SHOW);
  const HWND list = dialog.Item(IDC_DEBUG_ELEMENT_LIST);
  FeedFromLinkThread(dialog, kExport);
  ASSERT_TRUE(PumpUntil([&] { return ItemCount(list) == 3; }));

  // Left Ctrl+A selects every row, Ctrl+C copies them, Ctrl+D deselects.
  BYTE keys[256] = {};
  ::GetKeyboardState(keys);
  keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
  ::SetKeyboardState(keys);
  ::SetFocus(list);
  ui::SetClipboardText(L"before");
  ::PostMessageW(list, WM_KEYDOWN, 'A', 0);
  ::PostMessageW(list, WM_KEYDOWN, 'C', 0);
  ASSERT_TRUE(PumpUntil([&] {
    const auto bytes = ClipboardBytes(CF_UNICODETEXT);
    return bytes && bytes->size() > 20;
  }, dialog.Handle()));
  {
    ui::Clipboard clipboard;
    EXPECT_EQ(clipboard.GetText(),
              L"No.\tName\tValue\tValue (Hexa)\tValue Count\tSeparator\r\n"
              L"0001\tTitle\tAB\t0x4142\t1\t\r\n"
              L"0002\tMode\tNAV\t0x4E4156\t1\t\r\n"
              L"0003\tList\tO'Neil,1\t0x4F274E65696C2C31\t1\t\r\n");
  }
  ::PostMessageW(list, WM_KEYDOWN, 'D', 0);
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0) == 0; }, dialog.Handle()));
  keys[VK_CONTROL] = keys[VK_LCONTROL] = 0;
  ::SetKeyboardState(keys);

  // "Save to CSV", comma type: UTF-16 with its byte order mark, the comma-holding value quoted.
  wchar_t temp[MAX_PATH];
  ::GetTempPathW(MAX_PATH, temp);
  const std::wstring csvPath = std::wstring(temp) + L"kestrune-debug.csv";
  ::DeleteFileW(csvPath.c_str());
  std::vector<std::pair<std::wstring, std::wstring>> offered;
  dialog.SetSaveFileChooser([&](const ui::FileDialogOptions& options) -> std::optional<ui::FileChoice> {
    offered = options.filters;
    return ui::FileChoice{csvPath, 1};
  });
  dialog.RunElementListCommand(kSaveToCsv);
  EXPECT_EQ(offered, (std::vector<std::pair<std::wstring, std::wstring>>{{L"CSV Files(Comma)", L"*.csv"},
                                                                        {L"CSV Files(TAB)", L"*.csv"}}));
  std::vector<uint8_t> bytes;
  if (FILE* file = ::_wfopen(csvPath.c_str(), L"rb")) {
    for (int c; (c = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(file);
  }
  const std::string expected =
      "No.,Name,Value,Value (Hexa),Value Count,Separator\r\n0001,Title,AB,0x4142,1,\r\n"
      "0002,Mode,NAV,0x4E4156,1,\r\n0003,List,\"O'Neil,1\",0x4F274E65696C2C31,1,\r\n";
  std::vector<uint8_t> utf16{0xFF, 0xFE};
  for (char c : expected) utf16.insert(utf16.end(), {static_cast<uint8_t>(c), 0});
  EXPECT_EQ(bytes, utf16);

  // "Save to XLS" without the Excel driver: the message says so, with the driver manager's own words.
  dialog.SetSaveFileChooser([&](const ui::FileDialogOptions& options) -> std::optional<ui::FileChoice> {
    offered = options.filters;
    return ui::FileChoice{std::wstring(temp) + L"kestrune-debug.xls", 1};
  });
  MessageBoxWatcher watcher(kExportErrorCaption);
  dialog.RunElementListCommand(kSaveToXls);
  const std::wstring message = watcher.Text();
  EXPECT_EQ(offered, (std::vector<std::pair<std::wstring, std::wstring>>{{L"XLS Files", L"*.xls"}}));
  EXPECT_EQ(message.rfind(kXlsOpenFailed, 0), 0u) << ui::Narrow(message);
  EXPECT_NE(message.find(L"Microsoft Excel Driver"), std::wstring::npos) << ui::Narrow(message);

  // "Remove all items" empties the list.
  dialog.RunElementListCommand(kRemoveAllItems);
  EXPECT_EQ(ItemCount(list), 0);
  ::DestroyWindow(dialog.Handle());
}

// A parent for self-created hex views that counts their change notifications.
class HexParent : public ui::Wnd {
 public:
  bool Create() {
    ui::RegisterWindowClass(L"KestruneHexParent", 0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    return Wnd::Create(L"KestruneHexParent", L"hex", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, RECT{0, 0, 600, 400},
                       nullptr, 0);
  }
  CHexEditBase* MakeHexView(UINT id) {
    const HWND hwnd = ::CreateWindowExW(0, kHexEditSelfCreateClass, nullptr, WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0,
                                        0, 500, 300, Handle(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                        ::GetModuleHandleW(nullptr), nullptr);
    return hwnd != nullptr ? dynamic_cast<CHexEditBase*>(Wnd::FromHandle(hwnd)) : nullptr;
  }
  int changes = 0;

 protected:
  const ui::MessageMap* Messages() const override {
    static const ui::MessageEntry entries[] = {ui::OnCommand(EN_CHANGE, 7, &HexParent::OnChange)};
    static const ui::MessageMap map{Wnd::Messages(), entries};
    return &map;
  }

 private:
  void OnChange(ui::Message&) { ++changes; }
};

TEST_F(DebugViewWin, HexViewCopiesAndPastesThroughTheClipboard) {
  CHexEditBase::RegisterWindowClasses();
  HexParent parent;
  ASSERT_TRUE(parent.Create());
  CHexEditBase* source = parent.MakeHexView(6);
  CHexEditBase* target = parent.MakeHexView(7);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(target, nullptr);
  const uint8_t sourceBytes[] = {0x01, 0xAB, 0xFF, 0x10};
  source->SetData(sourceBytes, sizeof sourceBytes, true);
  ui::SetClipboardText(L"before");
  ::SendMessageW(source->Handle(), WM_COMMAND, 0xE122, 0);  // copy without a selection: nothing
  EXPECT_FALSE(ClipboardBytes(CHexEditBase::ClipboardFormat()).has_value());

  source->SetSelection(0, 2, false, true);
  ::SendMessageW(source->Handle(), WM_COMMAND, 0xE122, 0);
  const auto block = ClipboardBytes(CHexEditBase::ClipboardFormat());
  ASSERT_TRUE(block.has_value());
  ASSERT_GE(block->size(), 7u);
  EXPECT_EQ(std::vector<unsigned char>(block->begin(), block->begin() + 7),
            (std::vector<unsigned char>{3, 0, 0, 0, 0x01, 0xAB, 0xFF}));
  const auto text = ClipboardBytes(CF_TEXT);
  ASSERT_TRUE(text.has_value());
  EXPECT_STREQ(reinterpret_cast<const char*>(text->data()), "01 AB FF\n");

  const uint8_t targetBytes[] = {0, 0, 0, 0, 0};
  target->SetData(targetBytes, sizeof targetBytes, true);
  target->SetReadOnly(true, false);
  ::SendMessageW(target->Handle(), WM_COMMAND, 0xE125, 0);
  EXPECT_EQ(parent.changes, 0);
  target->SetReadOnly(false, false);
  target->SetEditCaretPos(3, true);
  ::SendMessageW(target->Handle(), WM_COMMAND, 0xE125, 0);  // three bytes at 3: cut to the two that remain
  EXPECT_EQ(parent.changes, 1);
  EXPECT_EQ(target->Model().Data(), (std::vector<uint8_t>{0, 0, 0, 0x01, 0xAB}));

  // Typing changes nothing; the wheel and keys reach the model.
  ::SendMessageW(target->Handle(), WM_CHAR, 'x', 0);
  EXPECT_EQ(target->Model().Data(), (std::vector<uint8_t>{0, 0, 0, 0x01, 0xAB}));
  ::SendMessageW(target->Handle(), WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(target->Model().CaretIndex(), 0u);
  parent.Destroy();  // the self-created controls go with their windows
}

// An allocation of global memory that fails at the n-th call.
std::atomic<int> allocations{0};
std::atomic<int> failingAllocation{0};
HGLOBAL WINAPI FailingGlobalAlloc(UINT flags, SIZE_T bytes) {
  return ++allocations == failingAllocation ? nullptr : ::GlobalAlloc(flags, bytes);
}

TEST_F(DebugViewWin, HexViewCopyThatCannotMakeABlockLeavesTheClipboardAsItWas) {
  CHexEditBase::RegisterWindowClasses();
  HexParent parent;
  ASSERT_TRUE(parent.Create());
  CHexEditBase* source = parent.MakeHexView(6);
  ASSERT_NE(source, nullptr);
  const uint8_t bytes[] = {0x01, 0xAB, 0xFF, 0x10};
  source->SetData(bytes, sizeof bytes, true);
  source->SetSelection(0, 2, false, true);
  source->SetClipboardAllocator(&FailingGlobalAlloc);
  // The "BinaryData" block fails, or the text block after it.
  for (int fail : {1, 2}) {
    ASSERT_TRUE(ui::SetClipboardText(L"before"));
    allocations = 0;
    failingAllocation = fail;
    ::SendMessageW(source->Handle(), WM_COMMAND, 0xE122, 0);
    EXPECT_EQ(allocations.load(), fail) << fail;
    ui::Clipboard clipboard;
    EXPECT_EQ(clipboard.GetText(), std::optional<std::wstring>(L"before")) << fail;
    EXPECT_FALSE(clipboard.GetBytes(CHexEditBase::ClipboardFormat()).has_value()) << fail;
  }
  // With both blocks made, the copy replaces the text.
  failingAllocation = 0;
  ::SendMessageW(source->Handle(), WM_COMMAND, 0xE122, 0);
  EXPECT_TRUE(ClipboardBytes(CHexEditBase::ClipboardFormat()).has_value());
  const auto text = ClipboardBytes(CF_TEXT);
  ASSERT_TRUE(text.has_value());
  EXPECT_STREQ(reinterpret_cast<const char*>(text->data()), "01 AB FF\n");
  parent.Destroy();
}

// The workbook writer against the SQLite3 ODBC driver (through wine's odbc32 and unixODBC).
class SqliteWorkbook : public CExcel {
 protected:
  std::wstring ConnectionText(const std::wstring& path) const override {
    return L"DRIVER={SQLite3};Database=" + path;
  }
};

TEST_F(DebugViewWin, WorkbookWriterCreatesTheTableAndRowsAndReportsTheDriversErrors) {
  const std::string unixPath = KESTRUNE_BINARY_DIR "/tests/debugview/workbook.db";
  std::wstring dosPath = L"Z:" + ui::Widen(unixPath);
  for (auto& c : dosPath) c = c == L'/' ? L'\\' : c;
  ::DeleteFileW(dosPath.c_str());

  SqliteWorkbook book;
  ASSERT_TRUE(book.Open(ui::Widen(unixPath))) << ui::Narrow(book.LastError());
  const std::vector<ExcelColumn> columns{{0, 1}, {1, 1}};
  ASSERT_TRUE(book.CreateTable({L"No.", L"Name"}, columns, 2)) << ui::Narrow(book.LastError());
  EXPECT_TRUE(book.InsertRow(BuildValueList({L"0001", L"O'Neil"}))) << ui::Narrow(book.LastError());
  EXPECT_TRUE(book.InsertRow(BuildValueList({L"0002", L"a,b"}))) << ui::Narrow(book.LastError());
  // A failing row and a second table of the same name give the driver's message.
  EXPECT_FALSE(book.InsertRow(BuildValueList({L"only one"})));
  EXPECT_FALSE(book.LastError().empty());
  EXPECT_FALSE(book.CreateTable({L"No.", L"Name"}, columns, 2));
  EXPECT_NE(book.LastError().find(L"result"), std::wstring::npos) << ui::Narrow(book.LastError());
  EXPECT_FALSE(book.CreateTable({L"a]b", L"Name"}, columns, 2));
  book.Close();

  // The program's own connection text names the Excel driver, which this machine does not have.
  CExcel excel;
  EXPECT_FALSE(excel.Open(L"C:\\kestrune-debug.xls"));
  EXPECT_NE(excel.LastError().find(L"Microsoft Excel Driver (*.xls, *.xlsx, *.xlsm, *.xlsb)"), std::wstring::npos)
      << ui::Narrow(excel.LastError());
}

}  // namespace
}  // namespace kestrune::debugview
