// Under wine: the signature check on files signed at test time, the WinINet fetch against a local HTTP server,
// and the update dialog driven from a second thread through whole downloads.
//
// Tests named SignedProgram.* need a running program signed by publisher A: they run in the signed copy of this
// program (ctest's test_update_signed); the plain run (test_update) leaves them out.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/text_convert.h"
#include "resources/resource_ids.h"
#include "tests/update/signed_files_win32.h"
#include "tools/probe/probe_win32.h"
#include "tools/updateserver/test_http_server.h"
#include "ui/profile.h"
#include "update/authenticode_win32.h"
#include "update/update_dialog_win32.h"
#include "update/update_source_win32.h"

namespace kestrune {
namespace {

using namespace signed_files;

constexpr char kInfoPath[] = "/mobile/Kestrunex64.txt";
constexpr char kDownloadPath[] = "/mobile/Kestrune.exe";

std::string ReadBytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string InfoText(const std::string& base, int64_t size, const std::string& version) {
  return "date: 2026-12-14\r\nname: " + base + kDownloadPath + "\r\nsize: " + std::to_string(size) +
         "\r\nversion: " + version + "\r\n";
}

// The download folders that exist now in the user's temporary folder.
std::set<std::wstring> DownloadFolders() {
  wchar_t temp[MAX_PATH + 1] = {};
  ::GetTempPathW(MAX_PATH + 1, temp);
  std::set<std::wstring> found;
  WIN32_FIND_DATAW data{};
  const HANDLE find = ::FindFirstFileW((std::wstring(temp) + L"Kestrune-update-*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return found;
  do found.insert(data.cFileName); while (::FindNextFileW(find, &data));
  ::FindClose(find);
  return found;
}

TEST(Signatures, WinVerifyTrustTellsSignedTamperedAndUnsigned) {
  EXPECT_EQ(VerifyEmbeddedSignature(kNewSignedA), 0);
  EXPECT_EQ(static_cast<DWORD>(VerifyEmbeddedSignature(kNewTampered)), 0x80096010u);
  EXPECT_EQ(static_cast<DWORD>(VerifyEmbeddedSignature(kNewUnsigned)), 0x800B0100u);
  const auto a = SignerCertificate(kNewSignedA);
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(SignerCertificate(kOldSignedA), a);
  EXPECT_NE(SignerCertificate(kNewSignedB), a);
  EXPECT_TRUE(SignerCertificate(kNewUnsigned).empty());
  EXPECT_EQ(ReadProductVersionText(kNewSignedA), "3.2.0.0");
  EXPECT_EQ(ReadProductVersionText(kOldUnsigned), "3.1.1.1");
}

TEST(Signatures, OnlyANewerVersionOfTheSamePublisherReplaces) {
  struct Case {
    const char* name;
    const std::wstring& candidate;
    const std::wstring& reference;
    const char* offered;
    bool trusted;
  } const cases[] = {
      {"same publisher, newer", kNewSignedA, kOldSignedA, "3.2.0.0", true},
      {"any newer version (the updater's check)", kNewSignedA, kOldSignedA, "", true},
      {"another publisher", kNewSignedB, kOldSignedA, "3.2.0.0", false},
      {"tampered", kNewTampered, kOldSignedA, "3.2.0.0", false},
      {"unsigned", kNewUnsigned, kOldSignedA, "3.2.0.0", false},
      {"not the offered version", kNewSignedA, kOldSignedA, "3.3.0.0", false},
      {"back to an older version", kOldSignedA, kNewSignedA, "3.1.1.1", false},
      {"the same version", kOldSignedA, kOldSignedA, "", false},
      {"unsigned reference lets nothing pass", kNewSignedA, kOldUnsigned, "3.2.0.0", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsTrustedReplacement(c.candidate, c.reference, c.offered), c.trusted) << c.name;
  }
}

// --- the fetch ---------------------------------------------------------------------------------------------

TEST(FetchUpdateInfo, ReadsAFileThatArrivesInPieces) {
  TestHttpServer server;
  ASSERT_TRUE(server.Listening());
  server.Set(kInfoPath, OkReply(InfoText(server.BaseUrl(), 123, "3.2.0.0"), 7));
  const auto info = WinInetUpdateSource(UpdateInfoUrl(server.BaseUrl())).FetchUpdateInfo();
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(*info, (UpdateInfo{"2026-12-14", server.BaseUrl() + kDownloadPath, 123, "3.2.0.0"}));
}

TEST(FetchUpdateInfo, FailsOnErrorsOversizeAndNoServer) {
  TestHttpServer server;
  ASSERT_TRUE(server.Listening());
  WinInetUpdateSource source(UpdateInfoUrl(server.BaseUrl()));
  EXPECT_FALSE(source.FetchUpdateInfo().has_value());  // 404
  server.Set(kInfoPath, OkReply("date: d\nname: n\nsize: 1\nversion: " + std::string(4100, '1') + "\n"));
  EXPECT_FALSE(source.FetchUpdateInfo().has_value());  // the fourth LF lies beyond 4096 bytes
  EXPECT_EQ(server.Requests(kInfoPath), 2);  // one request each, no retries

  std::string closedBase;
  {
    TestHttpServer gone;
    closedBase = gone.BaseUrl();
  }
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(WinInetUpdateSource(UpdateInfoUrl(closedBase)).FetchUpdateInfo().has_value());
  EXPECT_FALSE(WinInetUpdateSource(UpdateInfoUrl(std::string(kDefaultUpdateServer))).FetchUpdateInfo().has_value());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
}

// --- the dialog, driven from a second thread ---------------------------------------------------------------

class MemorySetting : public IAutoUpdateSetting {
 public:
  int Get() override { return 1; }
  void Set(int) override {}
};

struct DialogRun {
  std::vector<std::string> statuses;  // every status text seen, in order, each once
  std::optional<std::wstring> download;
  int cutOffEnabled = 0;  // times a button below the window's edge was seen enabled
  int keyPresses = 0;     // Tab and Space presses made while the window was collapsed
};

std::wstring ItemText(HWND dialog, int id) {
  wchar_t text[1100] = {};
  ::GetDlgItemTextW(dialog, id, text, 1100);
  return text;
}

// A shown button whose place lies below the dialog's client area: the collapsed window cuts it off.
bool CutOff(HWND dialog, HWND button) {
  RECT client{}, place{};
  ::GetClientRect(dialog, &client);
  ::MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
  ::GetWindowRect(button, &place);
  return ::IsWindowVisible(button) && place.bottom > client.bottom;
}

// A button counts as enabled while cut off only when it is enabled both before and after its place is read, so
// that a change of state between the reads is never taken for one.
int CountCutOffEnabled(HWND dialog) {
  int count = 0;
  for (const int id : {IDC_UPDATE_BUTTON, IDC_LATER, IDC_UPDATE_OK}) {
    const HWND button = ::GetDlgItem(dialog, id);
    if (::IsWindowEnabled(button) && CutOff(dialog, button) && ::IsWindowEnabled(button)) ++count;
  }
  return count;
}

HWND FocusOf(HWND dialog) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(dialog, nullptr), &info) || info.hwndFocus == nullptr) {
    return dialog;
  }
  return info.hwndFocus;
}

// Tab to the next control, then Space on the one that has the focus, as a user's keyboard would.
void PressTabThenSpace(HWND dialog) {
  probe::PostKey(FocusOf(dialog), VK_TAB);
  ::Sleep(100);
  probe::PostKey(FocusOf(dialog), VK_SPACE);
}

// Runs the update dialog against the server: Update when a version is offered, Ok when it waits at the end.
// With pressKeys, Tab and Space are pressed once while it checks the server and once while it shows "Download
// complete.", both times collapsed.
DialogRun RunDialog(const std::string& serverBase, bool pressKeys = false) {
  ui::RegistryProfile().WriteString(L"Settings", L"UpdateServer", Widen(serverBase));
  DialogRun run;
  std::atomic<bool> done{false};
  std::thread driver([&] {
    HWND dialog = nullptr;
    bool clickedUpdate = false;
    bool pressedWhileChecking = false;
    bool pressedWhileDownloaded = false;
    while (!done) {
      ::Sleep(20);
      if (dialog == nullptr || !::IsWindow(dialog)) {
        dialog = nullptr;
        HWND candidate = nullptr;
        while ((candidate = ::FindWindowExW(nullptr, candidate, L"#32770", nullptr)) != nullptr) {
          DWORD pid = 0;
          ::GetWindowThreadProcessId(candidate, &pid);
          if (pid == ::GetCurrentProcessId() && ::GetDlgItem(candidate, IDC_UPDATE_STATUS) != nullptr) dialog = candidate;
        }
        continue;
      }
      if (::IsWindowVisible(dialog)) run.cutOffEnabled += CountCutOffEnabled(dialog);
      const std::string status = Narrow(ItemText(dialog, IDC_UPDATE_STATUS));
      if (run.statuses.empty() || run.statuses.back() != status) run.statuses.push_back(status);
      const bool checking = status.rfind("Check update server", 0) == 0;
      const bool downloaded = status == "Download complete.";
      if (pressKeys && ((checking && !pressedWhileChecking) || (downloaded && !pressedWhileDownloaded))) {
        (checking ? pressedWhileChecking : pressedWhileDownloaded) = true;
        PressTabThenSpace(dialog);
        ++run.keyPresses;
      }
      if (status.rfind("New version", 0) == 0 && !clickedUpdate) {
        clickedUpdate = true;
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_UPDATE_BUTTON, BN_CLICKED), 0);
      }
      const bool waitsForOk = !::IsWindowVisible(::GetDlgItem(dialog, IDC_UPDATE_BUTTON)) &&
                              (status == "Update complete." || status == "Download failed." ||
                               status == "Connect failed.");
      if (waitsForOk) ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_UPDATE_OK, BN_CLICKED), 0);
    }
  });
  MemorySetting setting;
  run.download = RunUpdateDialog(0x03010101, setting);
  done = true;
  driver.join();
  return run;
}

bool Saw(const DialogRun& run, const std::string& status) {
  return std::find(run.statuses.begin(), run.statuses.end(), status) != run.statuses.end();
}

TEST(UpdateDialog, NothingListeningGivesConnectFailed) {
  std::string closedBase;
  {
    TestHttpServer gone;
    closedBase = gone.BaseUrl();
  }
  const auto start = std::chrono::steady_clock::now();
  const DialogRun run = RunDialog(closedBase);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
  EXPECT_TRUE(Saw(run, "Connect failed.")) << run.statuses.back();
  EXPECT_FALSE(run.download.has_value());
}

// A program without a valid signature takes no download, however good it is.
TEST(UpdateDialog, AnUnsignedProgramTakesNoDownload) {
  ASSERT_NE(VerifyEmbeddedSignature(RunningExecutablePath()), 0);
  TestHttpServer server;
  const std::string file = ReadBytes(kNewSignedA);
  server.Set(kInfoPath, OkReply(InfoText(server.BaseUrl(), static_cast<int64_t>(file.size()), "3.2.0.0")));
  server.Set(kDownloadPath, OkReply(file));
  const auto before = DownloadFolders();
  const DialogRun run = RunDialog(server.BaseUrl());
  EXPECT_TRUE(Saw(run, "New version [3.2.0.0] found. Update now?"));
  EXPECT_TRUE(Saw(run, "Download failed."));
  EXPECT_FALSE(run.download.has_value());
  EXPECT_EQ(DownloadFolders(), before);
}

struct DownloadCase {
  const char* name;
  const std::wstring* file;
  int64_t sizeLineDelta;  // the size line minus the file's size
  size_t cutBy;           // bytes not sent although announced
  bool passes;
};

TEST(SignedProgram, OnlyAWholeDownloadOfTheSamePublisherPasses) {
  ASSERT_EQ(VerifyEmbeddedSignature(RunningExecutablePath()), 0) << "run the signed copy of this program";
  const DownloadCase cases[] = {
      {"valid", &kNewSignedA, 0, 0, true},
      {"another publisher", &kNewSignedB, 0, 0, false},
      {"tampered", &kNewTampered, 0, 0, false},
      {"unsigned", &kNewUnsigned, 0, 0, false},
      {"shorter than Content-Length", &kNewSignedA, 0, 1000, false},
      {"Content-Length differs from the size line", &kNewSignedA, 1, 0, false},
      {"an older version offered as the new one", &kOldSignedA, 0, 0, false},
  };
  for (const DownloadCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestHttpServer server;
    const std::string file = ReadBytes(*c.file);
    ASSERT_FALSE(file.empty());
    const auto size = static_cast<int64_t>(file.size());
    server.Set(kInfoPath, OkReply(InfoText(server.BaseUrl(), size + c.sizeLineDelta, "3.2.0.0")));
    HttpReply reply = OkReply(file);
    reply.sendOnly = file.size() - c.cutBy;
    server.Set(kDownloadPath, reply);
    const auto before = DownloadFolders();
    const DialogRun run = RunDialog(server.BaseUrl());
    EXPECT_TRUE(Saw(run, "New version [3.2.0.0] found. Update now?"));
    if (c.passes) {
      EXPECT_TRUE(Saw(run, "Download complete."));
      EXPECT_TRUE(Saw(run, "Update complete."));
      ASSERT_TRUE(run.download.has_value());
      EXPECT_NE(run.download->find(L"\\Kestrune-update-"), std::wstring::npos);
      EXPECT_EQ(ReadBytes(*run.download), file);
      ::DeleteFileW(run.download->c_str());
      ::RemoveDirectoryW(run.download->substr(0, run.download->find_last_of(L'\\')).c_str());
    } else {
      EXPECT_TRUE(Saw(run, "Download failed."));
      EXPECT_FALSE(Saw(run, "Download complete."));
      EXPECT_FALSE(run.download.has_value());
    }
    EXPECT_EQ(DownloadFolders(), before);  // a failed download leaves nothing behind
  }
}

// The buttons lie below the collapsed window's edge. Tab and Space while it checks the server, and again while it
// holds a verified download, reach nothing: one download, no other, and nothing left behind but the one handed
// over.
TEST(SignedProgram, ButtonsBelowTheCollapsedEdgeCannotBePressed) {
  ASSERT_EQ(VerifyEmbeddedSignature(RunningExecutablePath()), 0) << "run the signed copy of this program";
  TestHttpServer server;
  const std::string file = ReadBytes(kNewSignedA);
  server.Set(kInfoPath, OkReply(InfoText(server.BaseUrl(), static_cast<int64_t>(file.size()), "3.2.0.0")));
  server.Set(kDownloadPath, OkReply(file));
  const auto before = DownloadFolders();
  const DialogRun run = RunDialog(server.BaseUrl(), true);
  EXPECT_EQ(run.keyPresses, 2);
  EXPECT_EQ(run.cutOffEnabled, 0);
  EXPECT_FALSE(Saw(run, "Download failed."));
  EXPECT_TRUE(Saw(run, "Update complete."));
  EXPECT_EQ(server.Requests(kDownloadPath), 1);
  ASSERT_TRUE(run.download.has_value());
  EXPECT_EQ(ReadBytes(*run.download), file);
  ::DeleteFileW(run.download->c_str());
  ::RemoveDirectoryW(run.download->substr(0, run.download->find_last_of(L'\\')).c_str());
  EXPECT_EQ(DownloadFolders(), before);
}

}  // namespace
}  // namespace kestrune
