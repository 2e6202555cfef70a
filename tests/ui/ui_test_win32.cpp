// In-process self-test of the window framework: real windows, dialogs and controls under wine with Xvfb.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "resources/resource_ids.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/dpi.h"
#include "ui/gdi.h"
#include "ui/profile.h"
#include "ui/shell.h"
#include "ui/strings.h"
#include "ui/thread.h"
#include "ui/wnd.h"
#include "ui_test_ids.h"

namespace kestrune::ui {
namespace {

constexpr wchar_t kTestClass[] = L"KestruneUiTestWindow";
constexpr UINT WM_TEST_END = WM_APP + 1;

// Handles messages (posted ones included) until the condition holds or the time is up.
template <class Condition>
bool PumpUntil(Condition done, DWORD timeoutMs = 2000) {
  const ULONGLONG start = ::GetTickCount64();
  while (!done()) {
    if (::GetTickCount64() - start > timeoutMs) return false;
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

// A plain top-level window that records the keys that reach its PreTranslateMessage and consumes F2.
class MainWindowProbe : public Wnd {
 public:
  bool Create() {
    RegisterWindowClass(kTestClass, 0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    return Wnd::Create(kTestClass, L"main", WS_OVERLAPPEDWINDOW, 0, RECT{0, 0, 300, 200}, nullptr, 0);
  }
  bool PreTranslateMessage(MSG& msg) override {
    if (msg.message != WM_KEYDOWN || trace == nullptr) return false;
    trace->push_back(L"main");
    return msg.wParam == VK_F2;
  }
  std::vector<std::wstring>* trace = nullptr;
};

// An edit control wrapper that records keys and consumes F3.
class EditProbe : public Wnd {
 public:
  bool PreTranslateMessage(MSG& msg) override {
    if (msg.message != WM_KEYDOWN || trace == nullptr) return false;
    trace->push_back(L"edit");
    return msg.wParam == VK_F3;
  }
  std::vector<std::wstring>* trace = nullptr;
};

// An owner-data list whose rows come from its own reflected LVN_GETDISPINFO.
class RowsList : public ListView {
 protected:
  const MessageMap* Messages() const override {
    static const MessageEntry entries[] = {OnReflected(WM_NOTIFY, LVN_GETDISPINFOW, &RowsList::OnGetDispInfo)};
    static const MessageMap map{ListView::Messages(), entries};
    return &map;
  }

 private:
  void OnGetDispInfo(Message& m) {
    auto* info = m.Notify<NMLVDISPINFOW>();
    if (info->item.mask & LVIF_TEXT) {
      text_ = L"row " + std::to_wstring(info->item.iItem) + L" col " + std::to_wstring(info->item.iSubItem);
      lstrcpynW(info->item.pszText, text_.c_str(), info->item.cchTextMax);
    }
    m.result = 0;
  }
  std::wstring text_;
};

// A list that answers its own custom-draw notifications: it asks for item notifications and counts them.
class DrawnList : public ListView {
 public:
  int itemPrepaints = 0;

 protected:
  const MessageMap* Messages() const override {
    static const MessageEntry entries[] = {OnReflected(WM_NOTIFY, NM_CUSTOMDRAW, &DrawnList::OnCustomDraw)};
    static const MessageMap map{ListView::Messages(), entries};
    return &map;
  }

 private:
  void OnCustomDraw(Message& m) {
    const auto* draw = m.Notify<NMLVCUSTOMDRAW>();
    m.result = CDRF_DODEFAULT;
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) m.result = CDRF_NOTIFYITEMDRAW;
    if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) ++itemPrepaints;
  }
};

class TestDialog : public Dialog {
 public:
  TestDialog() : Dialog(IDD_TEST) {}

  std::wstring text;
  int number = 0;
  int comboIndex = -1;
  RowsList rows;
  DrawnList drawn;
  EditProbe edit;
  ColorButton button;
  std::vector<std::wstring>* trace = nullptr;
  bool initRan = false;
  bool ownerWasDisabled = false;
  int dialogCustomDraws = 0;
  int postOnInit = 0;  // a key to post to the text field at initialisation, then end

  bool PreTranslateMessage(MSG& msg) override {
    if (msg.message == WM_KEYDOWN && trace != nullptr) {
      trace->push_back(L"dialog");
      if (msg.wParam == VK_F2 || msg.wParam == VK_F3) return false;  // let the walk go on
    }
    return Dialog::PreTranslateMessage(msg);
  }

 protected:
  const MessageMap* Messages() const override {
    static const MessageEntry entries[] = {
        OnMessage(WM_TEST_END, &TestDialog::OnTestEnd),
        OnNotify(NM_CUSTOMDRAW, IDC_TEST_DRAWN, &TestDialog::OnDrawnCustomDraw),
        OnNotify(NM_RCLICK, IDC_TEST_DRAWN, &TestDialog::OnDrawnRightClick),
    };
    static const MessageMap map{Dialog::Messages(), entries};
    return &map;
  }

  bool OnInitDialog() override {
    initRan = true;
    ComboBox combo;
    combo.Attach(Item(IDC_TEST_COMBO));
    combo.AddString(L"FALSE");
    combo.AddString(L"TRUE");
    combo.Detach();
    Dialog::OnInitDialog();
    if (trace != nullptr) edit.trace = trace;
    if (postOnInit != 0) {
      ::PostMessageW(Item(IDC_TEST_TEXT), WM_KEYDOWN, static_cast<WPARAM>(postOnInit), 0);
      Post(WM_TEST_END, 77);
    }
    return true;
  }

  void DoDataExchange(DataExchange& dx) override {
    dx.Control(IDC_TEST_ROWS, rows);
    dx.Control(IDC_TEST_DRAWN, drawn);
    dx.Control(IDC_TEST_TEXT, edit);
    dx.Text(IDC_TEST_TEXT, text);
    dx.Int(IDC_TEST_NUMBER, number);
    dx.ComboIndex(IDC_TEST_COMBO, comboIndex);
  }

 private:
  void OnTestEnd(Message& m) {
    ownerWasDisabled = ::GetWindow(Handle(), GW_OWNER) != nullptr && !::IsWindowEnabled(::GetWindow(Handle(), GW_OWNER));
    EndDialog(static_cast<INT_PTR>(m.wParam));
  }
  void OnDrawnCustomDraw(Message& m) {
    ++dialogCustomDraws;
    m.result = CDRF_DODEFAULT;
  }
  void OnDrawnRightClick(Message& m) { m.result = 7; }
};

class UiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
  }
  void TearDown() override { SetMainWindow(nullptr); }
};

TEST_F(UiTest, ModalLoopRunsInitDisablesOwnerAndReturnsTheEndResult) {
  MainWindowProbe owner;
  ASSERT_TRUE(owner.Create());
  TestDialog dialog;
  dialog.postOnInit = VK_F5;

  EXPECT_EQ(dialog.DoModal(owner.Handle()), 77);
  EXPECT_TRUE(dialog.initRan);
  EXPECT_TRUE(dialog.ownerWasDisabled);
  EXPECT_TRUE(::IsWindowEnabled(owner.Handle()));
  EXPECT_EQ(dialog.Handle(), nullptr);  // destroyed when the loop ended
}

TEST_F(UiTest, PostedKeysWalkFromTheTargetUpToTheMainWindow) {
  struct Case {
    int key;
    std::vector<std::wstring> expected;
  };
  const Case cases[] = {
      {VK_F3, {L"edit"}},                      // consumed by the control's own wrapper
      {VK_F2, {L"edit", L"dialog", L"main"}},  // passed up to the main window, which consumes it
      {VK_F5, {L"edit", L"dialog"}},           // the dialog manager takes it
  };
  MainWindowProbe main;
  ASSERT_TRUE(main.Create());
  SetMainWindow(main.Handle());
  for (const Case& c : cases) {
    std::vector<std::wstring> trace;
    main.trace = &trace;
    TestDialog dialog;
    dialog.trace = &trace;
    dialog.postOnInit = c.key;
    EXPECT_EQ(dialog.DoModal(), 77);  // owner: the main window
    EXPECT_EQ(trace, c.expected) << "key " << c.key;
  }
}

TEST_F(UiTest, EscapePostedToAControlEndsTheModalDialogWithCancel) {
  TestDialog dialog;
  dialog.postOnInit = VK_ESCAPE;
  // Esc reaches the dialog manager through the walk and ends the dialog before the posted end message.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(UiTest, QuitMessageEndsTheModalDialogAndReachesTheOuterLoop) {
  class QuittingDialog : public Dialog {
   public:
    QuittingDialog() : Dialog(IDD_TEST) {}

   protected:
    bool OnInitDialog() override {
      ::PostQuitMessage(3);
      return true;
    }
  };
  QuittingDialog dialog;
  EXPECT_EQ(dialog.DoModal(), -1);
  MSG msg;
  ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
}

// Closes the message box of this thread, when one is open, and keeps its text.
std::wstring g_boxText;
void CALLBACK CloseMessageBox(HWND, UINT, UINT_PTR timer, DWORD) {
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hwnd, LPARAM timerId) -> BOOL {
        wchar_t cls[32] = {};
        ::GetClassNameW(hwnd, cls, 32);
        if (std::wstring(cls) != L"#32770" || !::IsWindowVisible(hwnd) || ::GetDlgItem(hwnd, 0xFFFF) == nullptr) {
          return TRUE;
        }
        wchar_t text[256] = {};
        ::GetDlgItemTextW(hwnd, 0xFFFF, text, 256);
        g_boxText = text;
        ::KillTimer(nullptr, static_cast<UINT_PTR>(timerId));
        ::PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
        return FALSE;
      },
      static_cast<LPARAM>(timer));
}

TEST_F(UiTest, ExchangeMovesTextNumbersAndComboIndexAndRefusesANonNumber) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  ::ShowWindow(dialog.Handle(), SW_SHOWNA);

  dialog.text = L"MFCD_LEFT 한글";
  dialog.number = -42;
  dialog.comboIndex = 1;
  ASSERT_TRUE(dialog.UpdateData(false));
  EXPECT_EQ(dialog.edit.Text(), L"MFCD_LEFT 한글");
  wchar_t shown[32] = {};
  ::GetDlgItemTextW(dialog.Handle(), IDC_TEST_NUMBER, shown, 32);
  EXPECT_STREQ(shown, L"-42");
  EXPECT_EQ(::SendDlgItemMessageW(dialog.Handle(), IDC_TEST_COMBO, CB_GETCURSEL, 0, 0), 1);

  ::SetDlgItemTextW(dialog.Handle(), IDC_TEST_TEXT, L"typed");
  ::SetDlgItemTextW(dialog.Handle(), IDC_TEST_NUMBER, L"  +1500 ");
  ::SendDlgItemMessageW(dialog.Handle(), IDC_TEST_COMBO, CB_SETCURSEL, 0, 0);
  ASSERT_TRUE(dialog.UpdateData(true));
  EXPECT_EQ(dialog.text, L"typed");
  EXPECT_EQ(dialog.number, 1500);
  EXPECT_EQ(dialog.comboIndex, 0);

  // Text that is not a whole number: the box, the focus on the field, the member unchanged.
  ::SetDlgItemTextW(dialog.Handle(), IDC_TEST_NUMBER, L"12x");
  g_boxText.clear();
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, &CloseMessageBox);
  EXPECT_FALSE(dialog.UpdateData(true));
  ::KillTimer(nullptr, timer);
  EXPECT_EQ(g_boxText, L"Enter an integer.");
  EXPECT_EQ(::GetFocus(), dialog.Item(IDC_TEST_NUMBER));
  EXPECT_EQ(dialog.number, 1500);
  dialog.Destroy();
}

TEST_F(UiTest, WholeNumbersParseAsTheExchangeAcceptsThem) {
  struct Case {
    const wchar_t* text;
    bool ok;
    int value;
  };
  const Case cases[] = {
      {L"0", true, 0},          {L" -7 ", true, -7},           {L"2147483647", true, 2147483647},
      {L"-2147483648", true, INT_MIN}, {L"2147483648", false, 0}, {L"", false, 0},
      {L"-", false, 0},         {L"1.5", false, 0},            {L"1 2", false, 0},
  };
  for (const Case& c : cases) {
    int value = 0;
    EXPECT_EQ(ParseWholeNumber(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST_F(UiTest, FileDialogCancelledGivesNoChoice) {
  FileDialogOptions options;
  options.title = L"Select dcs.exe file";
  options.filters = {{L"DCS.exe(DCS.exe)", L"DCS.exe"}};
  options.flags = OFN_FILEMUSTEXIST;
  // Closes the dialog once it shows, as a user pressing Cancel.
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
    const HWND dialog = ::FindWindowW(L"#32770", L"Select dcs.exe file");
    if (dialog != nullptr) ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_FALSE(OpenFileDialog(options).has_value());
  ::KillTimer(nullptr, timer);
}

TEST_F(UiTest, NotificationsGoToTheChildsWrapperFirstWithResultsThroughTheDialog) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  ::ShowWindow(dialog.Handle(), SW_SHOWNA);
  dialog.drawn.InsertColumn(0, L"Name", 100);
  for (int i = 0; i < 3; ++i) dialog.drawn.InsertItem(i, L"item " + std::to_wstring(i));

  NMLVCUSTOMDRAW draw{};
  draw.nmcd.hdr = {dialog.drawn.Handle(), IDC_TEST_DRAWN, static_cast<UINT>(NM_CUSTOMDRAW)};
  draw.nmcd.dwDrawStage = CDDS_PREPAINT;
  EXPECT_EQ(::SendMessageW(dialog.Handle(), WM_NOTIFY, IDC_TEST_DRAWN, reinterpret_cast<LPARAM>(&draw)),
            CDRF_NOTIFYITEMDRAW);

  // The list's real painting asks for item notifications through the same path.
  dialog.drawn.Invalidate();
  ::UpdateWindow(dialog.drawn.Handle());
  EXPECT_GE(dialog.drawn.itemPrepaints, 1);
  EXPECT_EQ(dialog.dialogCustomDraws, 0);

  // A notification the wrapper does not handle reaches the dialog's own table.
  NMHDR click{dialog.drawn.Handle(), IDC_TEST_DRAWN, static_cast<UINT>(NM_RCLICK)};
  EXPECT_EQ(::SendMessageW(dialog.Handle(), WM_NOTIFY, IDC_TEST_DRAWN, reinterpret_cast<LPARAM>(&click)), 7);
  dialog.Destroy();
}

TEST_F(UiTest, OwnerDataListAsksItsWrapperForEveryText) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  for (int c = 0; c < 3; ++c) dialog.rows.InsertColumn(c, L"c" + std::to_wstring(c), 60);
  dialog.rows.SetItemCount(1000);
  EXPECT_EQ(dialog.rows.ItemCount(), 1000);
  EXPECT_EQ(dialog.rows.ItemText(517, 1), L"row 517 col 1");
  EXPECT_EQ(dialog.rows.ItemText(999, 2), L"row 999 col 2");
  dialog.rows.SetItemCount(2);
  EXPECT_EQ(dialog.rows.ItemCount(), 2);
  dialog.Destroy();
}

TEST_F(UiTest, ListSwitchesToTilesWithColumnsUnderTheTitle) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  ListView& list = dialog.drawn;
  for (int c = 0; c < 3; ++c) list.InsertColumn(c, L"c" + std::to_wstring(c), 80);
  ASSERT_EQ(list.InsertItem(0, L"DCS.openbeta", -1), 0);
  list.SetItemText(0, 1, L"C:\\Saved Games\\DCS.openbeta");
  if (!list.SetView(LV_VIEW_TILE)) {
    dialog.Destroy();
    GTEST_SKIP() << "this list view control has no tile view (wine 8 lacks it)";
  }
  EXPECT_EQ(list.Send(LVM_GETVIEW), static_cast<LRESULT>(LV_VIEW_TILE));
  EXPECT_TRUE(list.SetTileView(500, 3));
  EXPECT_TRUE(list.SetTileColumns(0, {1, 2}));
  EXPECT_EQ(list.ItemText(0, 1), L"C:\\Saved Games\\DCS.openbeta");
  dialog.Destroy();
}

TEST_F(UiTest, BalloonToolTipTakesAndDropsTools) {
  MainWindowProbe window;
  ASSERT_TRUE(window.Create());
  ToolTip tip;
  ASSERT_TRUE(tip.Create(window.Handle(), TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON));
  EXPECT_TRUE(::GetWindowLongW(tip.Handle(), GWL_STYLE) & TTS_BALLOON);
  tip.SetMaxTipWidth(300);
  tip.SetDelayTime(TTDT_AUTOPOP, 3000);
  EXPECT_EQ(tip.Send(TTM_GETDELAYTIME, TTDT_AUTOPOP), 3000);
  const RECT gear{6, 6, 46, 46};
  ASSERT_TRUE(tip.AddTool(window.Handle(), 1024, L"Export setting", &gear));
  EXPECT_EQ(tip.Send(TTM_GETTOOLCOUNT), 1);
  MSG move{};
  move.hwnd = window.Handle();
  move.message = WM_MOUSEMOVE;
  move.lParam = MAKELPARAM(10, 10);
  tip.RelayEvent(move);
  tip.DelTool(window.Handle(), 1024);
  EXPECT_EQ(tip.Send(TTM_GETTOOLCOUNT), 0);
  window.Destroy();
}

TEST_F(UiTest, StringTableSwitchesBetweenEnglishAndKoreanAtRunTime) {
  struct Case {
    UINT id;
    const wchar_t* english;
    const wchar_t* korean;
  };
  const Case cases[] = {
      {130, L"Kestrune", L"Kestrune"},
      {131, L"Are you sure you want to exit?", L"응용 프로그램을 종료 하시겠습니까?"},
      {140, L"Description", L"설명"},
      {184, L"Plane type", L"비행기 종류"},
      {187, L"Do you want to restore the original 'options.lua' file?\nThis is reflected when you apply and exit the "
            L"program.",
       L"원본 'options.lua' 파일로 복원하시겠습니까?\n프로그램을 적용하고 종료할 때 반영됩니다."},
      {230, L"Virtual joystick <%s> is ready for use.", L"가상 조이스틱 <%s> 사용 준비."},
  };
  SetLanguage(kKorean);
  EXPECT_EQ(Language(), kKorean);
  for (const Case& c : cases) EXPECT_EQ(LoadText(c.id), c.korean) << c.id;
  EXPECT_EQ(LoadTextUtf8(186), "경고");
  SetLanguage(kEnglish);
  for (const Case& c : cases) EXPECT_EQ(LoadText(c.id), c.english) << c.id;
  EXPECT_EQ(LoadText(189), L"");  // no such string
}

TEST_F(UiTest, InvokeRunsOnTheWindowThreadWhileItWaitsForTheWorker) {
  MainWindowProbe window;
  ASSERT_TRUE(window.Create());
  const DWORD uiThread = ::GetCurrentThreadId();
  std::atomic<DWORD> ranOn{0};
  std::atomic<bool> invoked{false};
  std::thread worker([&] { invoked = Invoke(window.Handle(), [&] { ranOn = ::GetCurrentThreadId(); }); });
  EXPECT_TRUE(JoinDispatching(worker, 5000));
  EXPECT_TRUE(invoked);
  EXPECT_EQ(ranOn, uiThread);

  bool direct = false;
  EXPECT_TRUE(Invoke(window.Handle(), [&] { direct = true; }));
  EXPECT_TRUE(direct);
  // The message alone, with a closure that no Invoke waits on, runs nothing.
  std::function<void()> stray = [&] { direct = false; };
  EXPECT_EQ(window.Send(InvokeMessage(), 0, reinterpret_cast<LPARAM>(&stray)), 0);
  EXPECT_TRUE(direct);
  window.Destroy();
  EXPECT_FALSE(Invoke(window.Handle(), [] {}));
}

TEST_F(UiTest, WaitDispatchingTimesOutAndSeesSignals) {
  const HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  const HANDLE handles[] = {event};
  EXPECT_EQ(WaitDispatching(handles, 20), static_cast<DWORD>(WAIT_TIMEOUT));
  ::SetEvent(event);
  EXPECT_EQ(WaitDispatching(handles, 1000), WAIT_OBJECT_0);
  ::CloseHandle(event);
}

TEST_F(UiTest, ImageListsOfTheArtworkHaveTheirFramesAndAMagentaMask) {
  struct Case {
    UINT bitmap;
    int size;
    UINT color;
    int frames;
  };
  const Case cases[] = {
      {IDB_STATUS_IMAGES, 16, ILC_COLOR24, 20},
      {IDB_ADAPTER_IMAGES, 16, ILC_COLOR24, 11},
      {IDB_LINK_ICONS, 64, ILC_COLOR32, 5},
      {IDB_MENU_PICTURES, 16, ILC_COLOR24, 4},
  };
  for (const Case& c : cases) {
    ImageList list;
    ASSERT_TRUE(list.LoadBitmap(c.bitmap, c.size, c.color, 10, 10)) << c.bitmap;
    EXPECT_EQ(list.Count(), c.frames) << c.bitmap;
  }

  // Status image 16 is empty (all magenta): drawn transparently it leaves the background; image 1 does not.
  ImageList status;
  ASSERT_TRUE(status.LoadBitmap(IDB_STATUS_IMAGES, 16, ILC_COLOR24, 10, 10));
  const HDC screen = ::GetDC(nullptr);
  MemoryDc dc(screen, 32, 16);
  ::ReleaseDC(nullptr, screen);
  ASSERT_TRUE(dc.Ok());
  const RECT all{0, 0, 32, 16};
  const HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  ::FillRect(dc.Dc(), &all, white);
  ::ImageList_Draw(status.Handle(), 16, dc.Dc(), 0, 0, ILD_TRANSPARENT);
  ::ImageList_Draw(status.Handle(), 1, dc.Dc(), 16, 0, ILD_TRANSPARENT);
  int changedEmpty = 0;
  int changedTick = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      changedEmpty += ::GetPixel(dc.Dc(), x, y) != RGB(255, 255, 255);
      changedTick += ::GetPixel(dc.Dc(), 16 + x, y) != RGB(255, 255, 255);
    }
  }
  EXPECT_EQ(changedEmpty, 0);
  EXPECT_GT(changedTick, 10);
  EXPECT_LT(changedTick, 16 * 16);
}

TEST_F(UiTest, PngResourceLoadsWithItsSizeAndTransparency) {
  GdiplusSession gdiplus;
  ASSERT_TRUE(gdiplus.Ok());
  auto gear = LoadPngResource(IDP_GEAR, L"PNG");
  ASSERT_NE(gear, nullptr);
  EXPECT_EQ(gear->GetWidth(), 40u);
  EXPECT_EQ(gear->GetHeight(), 40u);
  Gdiplus::Color corner;
  gear->GetPixel(0, 0, &corner);
  EXPECT_EQ(corner.GetA(), 0);
  Gdiplus::Color tooth;
  gear->GetPixel(20, 10, &tooth);  // on the ring between the hole and the teeth
  EXPECT_EQ(tooth.GetA(), 255);
  EXPECT_EQ(LoadPngResource(9999, L"PNG"), nullptr);
}

TEST_F(UiTest, DialogTemplatesHoldTheirControls) {
  struct Case {
    UINT dialog;
    std::vector<std::pair<int, const wchar_t*>> controls;  // id, window class
  };
  const Case cases[] = {
      {IDD_MAIN,
       {{IDC_STATUS_LIST, WC_LISTVIEWW},
        {IDC_ADAPTER_LIST, WC_LISTVIEWW},
        {IDC_INSTALLED_LIST, WC_LISTVIEWW},
        {IDC_CLIENT_LIST, WC_LISTVIEWW},
        {IDC_CAPTURE_RATE, UPDOWN_CLASSW},
        {IDC_CHECK_PUBLIC_IP, L"Button"},
        {IDC_ADD_PATH, L"Button"},
        {IDC_STATUS_LABEL, L"Static"}}},
      {IDD_UPDATE,
       {{IDC_UPDATE_PROGRESS, PROGRESS_CLASSW},
        {IDC_UPDATE_STATUS, L"Static"},
        {IDC_AUTO_UPDATE, L"Button"},
        {IDC_UPDATE_BUTTON, L"Button"},
        {IDC_LATER, L"Button"},
        {IDC_UPDATE_OK, L"Button"}}},
      {IDD_NOTIFY, {{IDC_NOTIFY_TEXT, L"Edit"}, {IDOK, L"Button"}}},
  };
  for (const Case& c : cases) {
    Dialog dialog(c.dialog);
    ASSERT_TRUE(dialog.CreateModeless(nullptr)) << c.dialog;
    for (const auto& [id, expectedClass] : c.controls) {
      const HWND control = dialog.Item(id);
      ASSERT_NE(control, nullptr) << c.dialog << " " << id;
      wchar_t cls[32] = {};
      ::GetClassNameW(control, cls, 32);
      EXPECT_EQ(_wcsicmp(cls, expectedClass), 0) << c.dialog << " " << id;
    }
    dialog.Destroy();
  }

  // The main window's lists are report lists; its logo holder is hidden and holds the 680 x 80 logo.
  Dialog main(IDD_MAIN);
  ASSERT_TRUE(main.CreateModeless(nullptr));
  for (int id : {IDC_STATUS_LIST, IDC_ADAPTER_LIST, IDC_INSTALLED_LIST, IDC_CLIENT_LIST}) {
    EXPECT_EQ(::GetWindowLongW(main.Item(id), GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT) << id;
  }
  const HWND logo = main.Item(IDC_LOGO_HOLDER);
  EXPECT_FALSE(::IsWindowVisible(logo));
  const auto bitmap = reinterpret_cast<HBITMAP>(::SendMessageW(logo, STM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  ::GetObjectW(bitmap, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 680);
  EXPECT_EQ(info.bmHeight, 80);
  main.Destroy();
}

TEST_F(UiTest, ProfileReadsDefaultsAndKeepsWrittenValues) {
  const std::wstring key = L"Software\\Trovanel\\KestruneUiTest";
  ::RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
  RegistryProfile profile(key);
  EXPECT_EQ(profile.GetInt(L"Settings", L"AutoUpdate", 1), 1);
  EXPECT_EQ(profile.GetString(L"Settings", L"Serial", L"Off"), L"Off");
  EXPECT_TRUE(profile.WriteInt(L"LANGUAGE", L"MENU", 1));
  EXPECT_TRUE(profile.WriteString(L"MainWindow", L"HWND", L"18446744073709551615"));
  EXPECT_TRUE(profile.WriteString(L"Settings", L"Serial", L"Arduino Due (COM5) 한글"));
  EXPECT_EQ(profile.GetInt(L"LANGUAGE", L"MENU", 0), 1);
  EXPECT_EQ(profile.GetString(L"MainWindow", L"HWND", L"0"), L"18446744073709551615");
  EXPECT_EQ(profile.GetString(L"Settings", L"Serial", L"Off"), L"Arduino Due (COM5) 한글");
  EXPECT_EQ(profile.GetInt(L"MainWindow", L"HWND", 5), 5);  // a text is not a number
  ::RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
  EXPECT_EQ(RegistryProfile().AppKey(), L"Software\\Trovanel\\Kestrune");
}

TEST_F(UiTest, MenusEditItemsByPositionWithChecksAndPictures) {
  MainWindowProbe window;
  ASSERT_TRUE(window.Create());
  const HMENU system = ::GetSystemMenu(window.Handle(), FALSE);
  ASSERT_NE(system, nullptr);
  const int count = ::GetMenuItemCount(system);
  ASSERT_TRUE(InsertMenuSeparator(system, 2));
  EXPECT_EQ(::GetMenuItemCount(system), count + 1);
  ASSERT_TRUE(ReplaceMenuItem(system, 2, 0x9000, L"한글", true));
  EXPECT_EQ(::GetMenuItemID(system, 2), 0x9000u);
  EXPECT_TRUE(::GetMenuState(system, 2, MF_BYPOSITION) & MF_CHECKED);
  ASSERT_TRUE(SetMenuItemText(system, 2, L"English"));
  wchar_t text[32] = {};
  ::GetMenuStringW(system, 2, text, 32, MF_BYPOSITION);
  EXPECT_STREQ(text, L"English");
  EXPECT_EQ(::GetMenuItemID(system, 2), 0x9000u);

  PopupMenu popup;
  ASSERT_TRUE(popup.Create());
  ASSERT_TRUE(popup.Append(1, L"Off"));
  ASSERT_TRUE(popup.Append(2, L"Auto", MF_CHECKED));
  ASSERT_TRUE(popup.AppendSeparator());
  ImageList pictures;
  ASSERT_TRUE(pictures.LoadBitmap(IDB_MENU_PICTURES, 16, ILC_COLOR24, 10, 10));
  const HICON icon = pictures.Icon(0);
  const HBITMAP picture = IconToMenuBitmap(icon);
  ::DestroyIcon(icon);
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(popup.SetItemBitmap(0, picture));
  EXPECT_EQ(::GetMenuItemCount(popup.Popup()), 3);
  EXPECT_FALSE(::GetMenuState(popup.Popup(), 0, MF_BYPOSITION) & MF_CHECKED);
  EXPECT_TRUE(::GetMenuState(popup.Popup(), 1, MF_BYPOSITION) & MF_CHECKED);

  PopupMenu tray;
  ASSERT_TRUE(tray.Load(IDR_TRAY_MENU));
  EXPECT_EQ(::GetMenuItemID(tray.Popup(), 0), static_cast<UINT>(ID_TRAY_OPEN));
  EXPECT_EQ(::GetMenuItemID(tray.Popup(), 2), static_cast<UINT>(ID_TRAY_EXIT));
  window.Destroy();
  ::DeleteObject(picture);
}

TEST_F(UiTest, TrayIconIsAddedAndDeleted) {
  MainWindowProbe window;
  ASSERT_TRUE(window.Create());
  TrayIcon icon{window.Handle(), 10801024, ::LoadIconW(ResourceModule(), MAKEINTRESOURCEW(IDI_APP)),
                std::wstring(200, L'x'), WM_USER + 3};
  ASSERT_NE(icon.icon, nullptr);
  EXPECT_TRUE(UpdateTrayIcon(NIM_ADD, icon));
  EXPECT_TRUE(UpdateTrayIcon(NIM_DELETE, icon));
  window.Destroy();
}

TEST_F(UiTest, ClipboardCarriesTextAndOwnFormats) {
  ASSERT_TRUE(SetClipboardText(L"No.\tName\r\n0001\t한글\r\n"));
  {
    Clipboard clipboard;
    ASSERT_TRUE(clipboard.IsOpen());
    EXPECT_EQ(clipboard.GetText().value_or(L"?"), L"No.\tName\r\n0001\t한글\r\n");
  }
  const UINT format = ::RegisterClipboardFormatW(L"BinaryData");
  const unsigned char bytes[] = {0, 1, 2, 0xFF};
  {
    Clipboard clipboard;
    ASSERT_TRUE(clipboard.Empty());
    ASSERT_TRUE(clipboard.PutBytes(format, bytes, sizeof bytes));
    ASSERT_TRUE(clipboard.PutText(L"00 01 02 FF"));
  }
  Clipboard clipboard;
  const auto read = clipboard.GetBytes(format);
  ASSERT_TRUE(read.has_value());
  ASSERT_GE(read->size(), sizeof bytes);
  EXPECT_EQ(std::vector<unsigned char>(read->begin(), read->begin() + sizeof bytes),
            std::vector<unsigned char>(bytes, bytes + sizeof bytes));
  EXPECT_EQ(clipboard.GetText().value_or(L"?"), L"00 01 02 FF");
}

HGLOBAL WINAPI NoGlobalMemory(UINT, SIZE_T) { return nullptr; }

// A text whose clipboard block cannot be made leaves the user's clipboard as it was, not emptied.
TEST_F(UiTest, ClipboardTextThatCannotBeMadeLeavesTheClipboardAsItWas) {
  ASSERT_TRUE(SetClipboardText(L"before"));
  EXPECT_FALSE(SetClipboardText(L"after", &NoGlobalMemory));
  Clipboard clipboard;
  EXPECT_EQ(clipboard.GetText().value_or(L"?"), L"before");
}

TEST_F(UiTest, ColorButtonDrawsItsFaceThroughReflectedDrawItem) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  ::ShowWindow(dialog.Handle(), SW_SHOWNA);
  ASSERT_TRUE(dialog.button.Bind(dialog.Handle(), IDC_TEST_BUTTON));
  EXPECT_EQ(::GetWindowLongW(dialog.button.Handle(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
  dialog.button.SetColors(RGB(0xFF, 0, 0), RGB(0, 0, 0xFF));
  // Paint into a memory picture through the same WM_DRAWITEM path that painting takes.
  RECT rect;
  ::GetClientRect(dialog.button.Handle(), &rect);
  const HDC screen = ::GetDC(nullptr);
  MemoryDc dc(screen, rect.right, rect.bottom);
  ::ReleaseDC(nullptr, screen);
  DRAWITEMSTRUCT item{ODT_BUTTON, IDC_TEST_BUTTON, 0, ODA_DRAWENTIRE, 0, dialog.button.Handle(), dc.Dc(), rect, 0};
  EXPECT_EQ(::SendMessageW(dialog.Handle(), WM_DRAWITEM, IDC_TEST_BUTTON, reinterpret_cast<LPARAM>(&item)), TRUE);
  EXPECT_EQ(::GetPixel(dc.Dc(), 4, rect.bottom / 2), RGB(0, 0, 0xFF));
  dialog.Destroy();
}

TEST_F(UiTest, CursorsAndDpiAreAvailable) {
  EXPECT_NE(LoadCursorResource(IDC_CELL_CURSOR), nullptr);
  EXPECT_NE(SystemCursor(IDC_HAND), nullptr);
  const int percent = GetPrimaryMonitorScalePercent();
  EXPECT_GE(percent, 100);
  EXPECT_LE(percent, 500);
}

}  // namespace
}  // namespace kestrune::ui
