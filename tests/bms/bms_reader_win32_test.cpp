// The reader against the stand-in "Falcon BMS.exe" from tools/bms, a real second process with real named areas.
#include "icp/bms/bms_reader_win32.h"
#include "bms/bms_test_support.h"
#include "icp/icp_fakes.h"
#include "icp/icp_frame_handler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kestrune {
namespace {

using testing::RecordingPlaneSink;
using testing::RowText;

constexpr wchar_t kStandIn[] = L"" KESTRUNE_BINARY_DIR "/tools/bms/Falcon BMS.exe";

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 10000) {
  for (int waited = 0; waited < timeoutMs; waited += 20) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

// The stand-in process, told to exit through its own named event.
class StandIn {
 public:
  StandIn() : eventName_(L"Local\\KestruneBmsStandInExit-" + std::to_wstring(GetCurrentProcessId())) {
    exitEvent_ = CreateEventW(nullptr, TRUE, FALSE, eventName_.c_str());
  }
  ~StandIn() {
    Exit();
    if (exitEvent_) CloseHandle(exitEvent_);
  }
  bool Start() {
    std::wstring commandLine = L"\"" + std::wstring(kStandIn) + L"\" --event \"" + eventName_ + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &info)) {
      return false;
    }
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    return true;
  }
  // Asks the stand-in to exit and waits for it; true when it has ended.
  bool Exit() {
    if (!process_) return true;
    SetEvent(exitEvent_);
    const bool ended = WaitForSingleObject(process_, 10000) == WAIT_OBJECT_0;
    CloseHandle(process_);
    process_ = nullptr;
    return ended;
  }

 private:
  std::wstring eventName_;
  HANDLE exitEvent_ = nullptr;
  HANDLE process_ = nullptr;
};

// A panel line: 24 LCD codes, blank-padded.
std::string Padded(std::string text) {
  text.resize(24, ' ');
  return text;
}

std::wstring OwnExecutableName() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring full(path);
  return full.substr(full.find_last_of(L"\\/") + 1);
}

TEST(SharedMemoryView, MissingMappingGivesTheSystemErrorAndNoView) {
  CSharedMemoryView view;
  EXPECT_EQ(view.Open(L"KestruneNoSuchSharedArea", FILE_MAP_READ), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(view.GetView(), nullptr);
  EXPECT_EQ(view.Close(7), 7u);
}

TEST(SharedMemoryView, FalconAreaIsMappedReadOnly) {
  const HANDLE area = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, kFalconAreaName);
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(OpenFalconArea());
  ASSERT_TRUE(IsFalconAreaMapped());
  MEMORY_BASIC_INFORMATION region{};
  ASSERT_NE(VirtualQuery(FalconArea.GetView(), &region, sizeof(region)), 0u);
  EXPECT_EQ(region.Protect, static_cast<DWORD>(PAGE_READONLY));
  EXPECT_GE(FalconArea.GetViewSize(), kBmsAreaMinimumSize);
  FalconArea.Close(0);
  EXPECT_FALSE(IsFalconAreaMapped());
  CloseHandle(area);
}

TEST(BmsProcessTest, ThisProgramNeverCountsAsRunning) {
  EXPECT_FALSE(IsProcessRunning(OwnExecutableName()));
  EXPECT_EQ(EnablePrivilege(L"SeDebugPrivilege", true), 0u);
  EXPECT_NE(EnablePrivilege(L"KestruneNoSuchPrivilege", true), 0u);
}

TEST(BmsReaderWin32, FollowsTheStandInProcessAndCopiesItsDed) {
  StandIn standIn;
  ASSERT_TRUE(standIn.Start());
  ASSERT_TRUE(WaitUntil([] { return IsProcessRunning(L"falcon bms.EXE"); }));

  RecordingPlaneSink sink;
  BmsDedBuffer buffer;
  ASSERT_TRUE(StartBmsReader(sink, buffer));
  EXPECT_FALSE(IsBmsReaderStopped());
  ASSERT_TRUE(WaitUntil([&] { return RowText(buffer, 4) == "ABCDEFGHIJKLMNOPQRSTUVWXYZ"; }));
  EXPECT_EQ(sink.Planes(), (std::vector<int64_t>{7}));
  EXPECT_EQ(RowText(buffer, 0), "COM1 \"305.00\"             ");
  EXPECT_EQ(RowText(buffer, 1), "STPT  8 *AUTO             ");
  EXPECT_EQ(RowText(buffer, 2), "BMS STAND-IN              ");
  EXPECT_EQ(RowText(buffer, 3), "                          ");
  BmsDedRow row;
  buffer.CopyRow(1, row);
  const std::array<uint8_t, 26> flags = {2, 2, 2, 2};
  EXPECT_EQ(row.inverse, flags);

  // The panel asks for all five lines and gets the copy in LCD codes: the double quote is the up arrow (code 64)
  // and inverse letters are the lower-case codes.
  std::vector<uint8_t> display(480, 0);
  DisplayDedLineSource source(display, buffer);
  testing::RecordingScriptLink script;
  testing::RecordingKeyboard keyboard;
  IcpFrameHandler handler(sink.current, source, script, keyboard);
  const std::string request = "@4LCD6";
  testing::RecordingPanelPort port;
  handler.OnIcpFrame(reinterpret_cast<const uint8_t*>(request.data()), request.size(), port);
  const std::vector<std::string> bmsLines = {Padded("COM1 @305.00@"), Padded("stpt  8 *AUTO"),
                                             Padded("BMS STAND-IN"), Padded(""), "ABCDEFGHIJKLMNOPQRSTUVWX"};
  EXPECT_EQ(port.lines, bmsLines);

  ASSERT_TRUE(standIn.Exit());
  ASSERT_TRUE(WaitUntil([&] { return sink.Planes().size() >= 2; }));
  EXPECT_EQ(sink.Planes(), (std::vector<int64_t>{7, 0}));

  testing::RecordingPanelPort afterExit;
  handler.OnIcpFrame(reinterpret_cast<const uint8_t*>(request.data()), request.size(), afterExit);
  ASSERT_EQ(afterExit.lines.size(), 5u);
  EXPECT_EQ(afterExit.lines[1], Padded("   UNSUPPORTED PLANE"));

  StopBmsReader();
  EXPECT_TRUE(IsBmsReaderStopped());
  EXPECT_FALSE(IsFalconAreaMapped());
}

}  // namespace
}  // namespace kestrune
