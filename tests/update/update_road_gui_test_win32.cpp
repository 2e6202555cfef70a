// The whole update road through Kestrune.exe under wine: a copy of the program signed at test time (publisher A)
// in a folder with blanks, started without arguments with AutoUpdate 1 and Settings\UpdateServer pointing at a
// local HTTP server; the update dialog is driven from outside with the probe.
#include <windows.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "resources/resource_ids.h"
#include "support/program_test_win32.h"
#include "tests/update/signed_files_win32.h"
#include "tools/updateserver/test_http_server.h"

namespace kestrune::probe {
namespace {

constexpr char kInfoPath[] = "/mobile/Kestrunex64.txt";
constexpr char kDownloadPath[] = "/mobile/Kestrune.exe";
constexpr wchar_t kNoInstallation[] = L"Could not found installed game";

std::string ReadBytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class UpdateRoad : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    SetProfileInt(L"Settings", L"AutoUpdate", 1);
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH + 1, temp);
    folder_ = std::wstring(temp) + L"road test " + std::to_wstring(::GetTickCount64()) + L"\\";
    ::CreateDirectoryW(folder_.c_str(), nullptr);
    program_path_ = folder_ + L"Kestrune.exe";
    ASSERT_TRUE(::CopyFileW(signed_files::Path(L"kestrune-signed-a.exe").c_str(), program_path_.c_str(), FALSE));
  }
  void TearDown() override {
    ProgramTest::TearDown();
    SetProfileInt(L"Settings", L"AutoUpdate", 0);
  }

  void Offer(TestHttpServer& server, const std::string& version, const std::wstring& file) {
    const std::string bytes = ReadBytes(file);
    server.Set(kInfoPath, OkReply("date: 2026-12-14\r\nname: " + server.BaseUrl() + kDownloadPath + "\r\nsize: " +
                                  std::to_string(bytes.size()) + "\r\nversion: " + version + "\r\n"));
    server.Set(kDownloadPath, OkReply(bytes));
  }

  // Starts the signed copy without arguments against the server and waits for its update dialog.
  HWND StartToUpdateDialog(const std::string& serverBase) {
    SetProfileText(L"Settings", L"UpdateServer", std::wstring(serverBase.begin(), serverBase.end()));
    auto started = Start(program_path_);
    if (!started) return nullptr;
    program_ = *started;
    started_.push_back(program_);
    return WaitForWindow(
        program_.id, [](HWND hwnd) { return ::GetDlgItem(hwnd, IDC_UPDATE_STATUS) != nullptr; }, kWaitMs);
  }
  // Offers the file as version 3.2.0.0, starts the program and presses Update once the offer shows.
  HWND StartAndUpdate(TestHttpServer& server, const std::wstring& file) {
    Offer(server, "3.2.0.0", file);
    const HWND dialog = StartToUpdateDialog(server.BaseUrl());
    if (dialog == nullptr || !WaitForStatus(dialog, L"New version [3.2.0.0] found. Update now?")) return nullptr;
    Click(dialog, IDC_UPDATE_BUTTON);
    return dialog;
  }
  static std::wstring Status(HWND dialog) { return TextOf(::GetDlgItem(dialog, IDC_UPDATE_STATUS)); }
  static bool WaitForStatus(HWND dialog, const std::wstring& text) {
    return WaitUntil([&] { return Status(dialog) == text; }, kWaitMs);
  }
  // The dialog waits for Ok once its Update button is hidden.
  static bool WaitForOk(HWND dialog) {
    return WaitUntil([&] { return !::IsWindowVisible(::GetDlgItem(dialog, IDC_UPDATE_BUTTON)); }, kWaitMs);
  }
  // The start goes on to the main window: the warning about missing installations, then the window.
  HWND ContinueToMainWindow() {
    const HWND box = WaitForMessageBox(program_.id, kNoInstallation, kWaitMs);
    if (box == nullptr) return nullptr;
    Click(box, IDOK);
    return WaitForMainWindow(program_.id, kWaitMs);
  }

  std::wstring folder_;
  std::wstring program_path_;
};

TEST_F(UpdateRoad, NothingListeningGivesConnectFailedAndTheMainWindowFollows) {
  std::string closedBase;
  {
    TestHttpServer gone;
    closedBase = gone.BaseUrl();
  }
  const auto start = std::chrono::steady_clock::now();
  const HWND dialog = StartToUpdateDialog(closedBase);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(WaitForStatus(dialog, L"Connect failed.")) << Status(dialog);
  // Four passes of dots (0.65 s), the fetch that fails at once, and the start of the program under wine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
  ASSERT_TRUE(WaitForOk(dialog));
  Click(dialog, IDC_UPDATE_OK);
  const HWND main = ContinueToMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(ExitByQuestion(main).has_value());
}

TEST_F(UpdateRoad, AVersionThatIsNotNewerClosesByItself) {
  TestHttpServer server;
  Offer(server, "3.1.1.1", signed_files::kOldSignedA);
  const HWND dialog = StartToUpdateDialog(server.BaseUrl());
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(WaitForStatus(dialog, L"The latest version.")) << Status(dialog);
  const HWND main = ContinueToMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(server.Requests(kDownloadPath), 0);
  EXPECT_TRUE(ExitByQuestion(main).has_value());
}

TEST_F(UpdateRoad, AVerifiedDownloadReplacesTheProgramWhichStartsAgainWithSkip) {
  TestHttpServer server;
  const HWND dialog = StartAndUpdate(server, signed_files::kNewSignedA);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(WaitForStatus(dialog, L"Update complete.")) << Status(dialog);
  ASSERT_TRUE(WaitForOk(dialog));
  Click(dialog, IDC_UPDATE_OK);
  // No main window: the program ends and its updater puts the new version in its place.
  EXPECT_TRUE(WaitForExit(program_, kWaitMs).has_value());
  // The new version (the stand-in) records that it was started with "skip".
  const std::wstring record = program_path_ + L".args.txt";
  EXPECT_TRUE(WaitUntil([&] { return ReadBytes(record).find("3.2.0.0 skip") != std::string::npos; }, kWaitMs))
      << ReadBytes(record);
  EXPECT_EQ(ReadBytes(program_path_), ReadBytes(signed_files::kNewSignedA));
}

TEST_F(UpdateRoad, ADownloadOfAnotherPublisherFailsAndNothingIsPending) {
  TestHttpServer server;
  const HWND dialog = StartAndUpdate(server, signed_files::kNewSignedB);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(WaitForStatus(dialog, L"Download failed.")) << Status(dialog);
  ASSERT_TRUE(WaitForOk(dialog));
  Click(dialog, IDC_UPDATE_OK);
  const HWND main = ContinueToMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(ExitByQuestion(main).has_value());
  EXPECT_FALSE(Exists(folder_ + L"Updater.exe"));  // nothing was pending at exit
  EXPECT_EQ(ReadBytes(program_path_), ReadBytes(signed_files::Path(L"kestrune-signed-a.exe")));
}

TEST_F(UpdateRoad, AStartWithSkipShowsTheChangeHistoryOnce) {
  auto started = Start(program_path_, L"skip");
  ASSERT_TRUE(started.has_value());
  program_ = *started;
  started_.push_back(program_);
  // The warning about missing installations and the notice may come in either order.
  HWND notice = nullptr;
  WaitUntil(
      [&] {
        for (HWND hwnd : TopWindowsOf(program_.id)) {
          if (!::IsWindowVisible(hwnd)) continue;
          if (MessageBoxTextOf(hwnd).find(kNoInstallation) != std::wstring::npos) Click(hwnd, IDOK);
          if (TextOf(hwnd) == L"New version notification") notice = hwnd;
        }
        return notice != nullptr;
      },
      kWaitMs);
  ASSERT_NE(notice, nullptr);
  EXPECT_NE(TextOf(::GetDlgItem(notice, IDC_NOTIFY_TEXT)).find(L"v3.1.1.1"), std::wstring::npos);
  Click(notice, IDOK);
  const HWND main = WaitForMainWindow(program_.id, kWaitMs);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(ExitByQuestion(main).has_value());
}

}  // namespace
}  // namespace kestrune::probe
