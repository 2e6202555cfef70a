// Under wine: Updater.exe alone, started as Kestrune.exe's exit starts it, with stand-in executables signed at
// test time. Every path has blanks in it, quoted on the command line as the exit quotes them.
#include <windows.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/text_convert.h"
#include "tests/update/signed_files_win32.h"

namespace kestrune {
namespace {

using namespace signed_files;

const std::wstring kUpdater = Path(L"../../../updater/Updater.exe");
constexpr DWORD kWaitMs = 20000;

std::string ReadBytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::optional<PROCESS_INFORMATION> StartProcess(const std::wstring& commandLine) {
  std::wstring line = commandLine;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return std::nullopt;
  }
  ::CloseHandle(process.hThread);
  return process;
}

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
    if (done()) return true;
    ::Sleep(50);
  }
  return done();
}

class UpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH + 1, temp);
    folder_ = std::wstring(temp) + L"updater test " + std::to_wstring(::GetTickCount64()) + L"\\";
    ::CreateDirectoryW(folder_.c_str(), nullptr);
    ::CreateDirectoryW((folder_ + L"Kestrune-update-0a1b").c_str(), nullptr);
    target_ = folder_ + L"Kestrune.exe";
    download_ = folder_ + L"Kestrune-update-0a1b\\new version.exe";
    ASSERT_TRUE(::CopyFileW(kOldSignedA.c_str(), target_.c_str(), FALSE));
    oldBytes_ = ReadBytes(target_);
  }
  void TearDown() override {
    for (HANDLE process : started_) {
      if (::WaitForSingleObject(process, 0) == WAIT_TIMEOUT) ::TerminateProcess(process, 1);
      ::WaitForSingleObject(process, 5000);
      ::CloseHandle(process);
    }
  }

  // Starts a program that waits to be ended; its process id.
  DWORD StartWaiting(const std::wstring& executable) {
    const auto process = StartProcess(L"\"" + executable + L"\" wait");
    if (!process) return 0;
    started_.push_back(process->hProcess);
    // It has started once it recorded its arguments.
    WaitUntil([&] { return ReadBytes(executable + L".args.txt").find("wait") != std::string::npos; }, kWaitMs);
    return process->dwProcessId;
  }
  // Starts another program than the target (its image is another file) that waits to be ended; its process id.
  DWORD StartOtherProgram() {
    const std::wstring other = folder_ + L"Other.exe";
    if (!::CopyFileW(kOldUnsigned.c_str(), other.c_str(), FALSE)) return 0;
    return StartWaiting(other);
  }
  // Runs Updater.exe as the exit does and waits for it to end.
  void RunUpdater(DWORD processId) {
    const auto updater = StartProcess(L"\"" + kUpdater + L"\" " + std::to_wstring(processId) + L" \"" + download_ + L"\" \"" +
                             target_ + L"\"");
    ASSERT_TRUE(updater.has_value());
    EXPECT_EQ(::WaitForSingleObject(updater->hProcess, kWaitMs), WAIT_OBJECT_0);
    ::CloseHandle(updater->hProcess);
  }
  // The line the restarted target recorded: its version and "skip".
  std::string RestartRecord(const char* version) {
    const std::string expected = std::string(version) + " skip";
    WaitUntil([&] { return ReadBytes(target_ + L".args.txt").find(expected) != std::string::npos; }, kWaitMs);
    const std::string record = ReadBytes(target_ + L".args.txt");
    return record.find(expected) != std::string::npos ? expected : record;
  }

  std::wstring folder_, target_, download_;
  std::string oldBytes_;
  std::vector<HANDLE> started_;
};

TEST_F(UpdaterTest, EndsTheServerReplacesItAndStartsTheNewVersionWithSkip) {
  ASSERT_TRUE(::CopyFileW(kNewSignedA.c_str(), download_.c_str(), FALSE));
  const DWORD server = StartWaiting(target_);
  ASSERT_NE(server, 0u);
  RunUpdater(server);
  DWORD code = 0;
  ::GetExitCodeProcess(started_.front(), &code);
  EXPECT_EQ(code, 0xFFFFFFFFu);  // ended by the updater
  EXPECT_EQ(ReadBytes(target_), ReadBytes(kNewSignedA));
  EXPECT_FALSE(Exists(download_));
  EXPECT_FALSE(Exists(folder_ + L"Kestrune-update-0a1b"));  // the emptied download folder goes too
  EXPECT_FALSE(Exists(target_ + L".update"));
  EXPECT_EQ(RestartRecord("3.2.0.0"), "3.2.0.0 skip");  // quoted paths with blanks arrived whole
}

TEST_F(UpdaterTest, AProcessIdOfAnotherProgramIsNotEnded) {
  ASSERT_TRUE(::CopyFileW(kNewSignedA.c_str(), download_.c_str(), FALSE));
  const DWORD otherId = StartOtherProgram();
  ASSERT_NE(otherId, 0u);
  RunUpdater(otherId);
  EXPECT_EQ(::WaitForSingleObject(started_.front(), 0), WAIT_TIMEOUT);  // still running
  EXPECT_EQ(ReadBytes(target_), ReadBytes(kNewSignedA));
  EXPECT_EQ(RestartRecord("3.2.0.0"), "3.2.0.0 skip");
}

// A server still shutting down whose executable the updater cannot match (its image is another file): it holds
// the executable until it ends by itself, 1.5 s after the updater started. The updater waits for it, never ends
// it, and then replaces the executable.
TEST_F(UpdaterTest, AProcessThatCannotBeIdentifiedIsWaitedForBeforeTheReplacement) {
  ASSERT_TRUE(::CopyFileW(kNewSignedA.c_str(), download_.c_str(), FALSE));
  const DWORD otherId = StartOtherProgram();
  ASSERT_NE(otherId, 0u);
  const HANDLE held = ::CreateFileW(target_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  constexpr UINT kOwnExitCode = 7;
  std::thread shutdown([&] {
    ::Sleep(1500);
    ::CloseHandle(held);
    ::TerminateProcess(started_.front(), kOwnExitCode);
  });
  RunUpdater(otherId);
  shutdown.join();
  DWORD code = 0;
  ::GetExitCodeProcess(started_.front(), &code);
  EXPECT_EQ(code, kOwnExitCode);  // it ended by itself, not by the updater
  EXPECT_TRUE(ReadBytes(target_) == ReadBytes(kNewSignedA)) << "the new version is in place";
  EXPECT_FALSE(Exists(download_));
  EXPECT_EQ(RestartRecord("3.2.0.0"), "3.2.0.0 skip");
}

TEST_F(UpdaterTest, ATargetHeldOpenStaysWholeAndStillRestarts) {
  ASSERT_TRUE(::CopyFileW(kNewSignedA.c_str(), download_.c_str(), FALSE));
  const HANDLE held = ::CreateFileW(target_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  RunUpdater(0);
  ::CloseHandle(held);
  EXPECT_EQ(ReadBytes(target_), oldBytes_);
  EXPECT_FALSE(Exists(target_ + L".update"));
  EXPECT_FALSE(Exists(download_));
  EXPECT_EQ(RestartRecord("3.1.1.1"), "3.1.1.1 skip");
}

TEST_F(UpdaterTest, ADownloadThatFailsTheCheckIsNotInstalled) {
  for (const std::wstring* file : {&kNewSignedB, &kNewTampered, &kNewUnsigned}) {
    SCOPED_TRACE(Narrow(*file));
    ::DeleteFileW((target_ + L".args.txt").c_str());
    ::CreateDirectoryW((folder_ + L"Kestrune-update-0a1b").c_str(), nullptr);  // removed once emptied
    ASSERT_TRUE(::CopyFileW(file->c_str(), download_.c_str(), FALSE));
    RunUpdater(0);
    EXPECT_EQ(ReadBytes(target_), oldBytes_);
    EXPECT_FALSE(Exists(download_));
    EXPECT_EQ(RestartRecord("3.1.1.1"), "3.1.1.1 skip");
  }
}

TEST_F(UpdaterTest, FewerThanThreeArgumentsTouchNothing) {
  ASSERT_TRUE(::CopyFileW(kNewSignedA.c_str(), download_.c_str(), FALSE));
  const auto updater = StartProcess(L"\"" + kUpdater + L"\" 0 \"" + download_ + L"\"");
  ASSERT_TRUE(updater.has_value());
  EXPECT_EQ(::WaitForSingleObject(updater->hProcess, kWaitMs), WAIT_OBJECT_0);
  ::CloseHandle(updater->hProcess);
  EXPECT_TRUE(Exists(download_));
  EXPECT_EQ(ReadBytes(target_), oldBytes_);
  EXPECT_FALSE(Exists(target_ + L".args.txt"));
}

}  // namespace
}  // namespace kestrune
