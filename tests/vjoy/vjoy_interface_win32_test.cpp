// CvJoyInterface with the stand-in driver libraries carried by this test as resources (see CMakeLists.txt):
// 129 and 133 the stand-ins, 9131 the stand-in without SetBtn, 9129 bytes that are no library.
#include "vjoy/vjoy_interface_win32.h"

#include <aclapi.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "vjoy/joystick_packet_cases.h"
#include "vjoy/private_folder_win32.h"

namespace kestrune {
namespace {

constexpr int kPartialInterfaceResource = 9131;
constexpr int kNotALibraryResource = 9129;
constexpr int kMissingResource = 9999;

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The joystick's own entries in the temporary folder. Other tests running at the same time may create files
// there too, so only names of ours are compared.
std::set<std::wstring> TempEntries() {
  std::set<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((GetTempFolder() + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name.rfind(L"Kestrune-vJoy-", 0) == 0 || name.find(L"vJoy") != std::wstring::npos) names.insert(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

class VJoyInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logPath_ = GetTempFolder() + L"kestrune-vjoy-stub-log.txt";
    DeleteFileW(logPath_.c_str());
    SetEnvironmentVariableW(L"KESTRUNE_VJOY_STUB_LOG", logPath_.c_str());
    SetEnvironmentVariableW(L"KESTRUNE_VJOY_STUB_ENABLED", L"1");
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"KESTRUNE_VJOY_STUB_LOG", nullptr);
    SetEnvironmentVariableW(L"KESTRUNE_VJOY_STUB_ENABLED", nullptr);
    DeleteFileW(logPath_.c_str());
  }

  std::vector<std::string> TakeLog() {
    std::vector<std::string> lines;
    {
      std::ifstream in(logPath_.c_str());
      for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    DeleteFileW(logPath_.c_str());
    return lines;
  }

  std::wstring logPath_;
};

TEST_F(VJoyInterfaceTest, LoadsFromAPrivateFolderAndMakesSixteenDevices) {
  std::wstring folder;
  std::wstring interfacePath;
  {
    CvJoyInterface joystick;
    ASSERT_TRUE(joystick.IsLoaded());
    folder = joystick.Folder();
    interfacePath = joystick.InterfacePath();
    EXPECT_EQ(folder.rfind(GetTempFolder() + L"Kestrune-vJoy-", 0), 0u);
    EXPECT_EQ(folder.size(), GetTempFolder().size() + 14 + 32 + 1);
    EXPECT_EQ(interfacePath, folder + L"vJoyInterface.dll");
    EXPECT_EQ(joystick.InstallPath(), folder + L"vJoyInstall.dll");
    EXPECT_TRUE(Exists(interfacePath));
    EXPECT_TRUE(Exists(joystick.InstallPath()));
    // Two entries, the owner's and the system's; none inherited from the shared temporary folder. (wine does not
    // keep the descriptor's protected flag, so only the entries are checked.)
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    PACL acl = nullptr;
    ASSERT_EQ(GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                    &acl, nullptr, &descriptor),
              static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_NE(acl, nullptr);
    EXPECT_EQ(acl->AceCount, 2);
    LocalFree(descriptor);
    // The library in use is the one written there.
    EXPECT_NE(GetModuleHandleW(interfacePath.c_str()), nullptr);

    ASSERT_EQ(joystick.Devices().size(), 16u);
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(joystick.Devices()[i]->Id(), i + 1);
      EXPECT_EQ(joystick.Devices()[i]->Owner(), &joystick);
    }
    EXPECT_TRUE(joystick.vJoyEnabled());
    ASSERT_NE(joystick.GetvJoyManufacturerString(), nullptr);
    EXPECT_STREQ(joystick.GetvJoyManufacturerString(), L"Kestrune stand-in");
    EXPECT_FALSE(joystick.IsReady());
    EXPECT_TRUE(joystick.UpdateReady());
    EXPECT_TRUE(joystick.IsReady());
  }
  EXPECT_FALSE(Exists(interfacePath));
  EXPECT_FALSE(Exists(folder));
  EXPECT_EQ(GetModuleHandleW(interfacePath.c_str()), nullptr);
  // The callback is registered at load and unregistered before the library goes.
  const auto log = TakeLog();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log.front(), "RegisterRemovalCB set");
  EXPECT_EQ(log.back(), "RegisterRemovalCB clear");
}

TEST_F(VJoyInterfaceTest, StandInWithoutDriverReportsNotEnabled) {
  SetEnvironmentVariableW(L"KESTRUNE_VJOY_STUB_ENABLED", nullptr);
  CvJoyInterface joystick;
  ASSERT_TRUE(joystick.IsLoaded());
  EXPECT_EQ(joystick.Devices().size(), 16u);
  EXPECT_FALSE(joystick.vJoyEnabled());
  EXPECT_FALSE(joystick.UpdateReady());
  EXPECT_FALSE(joystick.IsReady());
  EXPECT_EQ(joystick.GetvJoyManufacturerString(), nullptr);
  EXPECT_FALSE(joystick.AcquireVJD(1));
}

TEST_F(VJoyInterfaceTest, PacketTableReachesTheDriver) {
  CvJoyInterface joystick;
  ASSERT_TRUE(joystick.IsLoaded());
  TakeLog();
  for (const auto& c : JoystickPacketCases()) {
    joystick.Apply(c.data);
    EXPECT_EQ(TakeLog(), c.calls) << c.what;
  }
  // Anything but 12 bytes is not applied.
  std::vector<uint8_t> thirteen = JoystickPacketCases().front().data;
  thirteen.push_back(0);
  joystick.Apply(thirteen);
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(VJoyInterfaceTest, ControlsFromSeveralThreadsAreAppliedOneAtATime) {
  CvJoyInterface joystick;
  ASSERT_TRUE(joystick.IsLoaded());
  TakeLog();
  std::vector<std::thread> clients;
  for (uint8_t device = 1; device <= 4; ++device) {
    clients.emplace_back([&joystick, device] {
      const std::vector<uint8_t> data = {device, 0, 0, 0, 0xED, 0x03, 0, 0, device, 0, 0, 0};
      for (int i = 0; i < 40; ++i) joystick.Apply(data);
    });
  }
  for (auto& client : clients) client.join();
  const auto log = TakeLog();
  ASSERT_EQ(log.size(), 4u * 40u * 3u);
  for (size_t i = 0; i < log.size(); i += 3) {
    const std::string d = log[i].substr(log[i].rfind(' ') + 1);
    EXPECT_EQ(log[i], "AcquireVJD " + d);
    EXPECT_EQ(log[i + 1], "SetAxis " + d + " " + d + " 53");
    EXPECT_EQ(log[i + 2], "isVJDExists " + d);
  }
}

TEST_F(VJoyInterfaceTest, MissingExportFailsOnlyThatCall) {
  CvJoyInterface joystick({nullptr, kPartialInterfaceResource, kVJoyInstallResource});
  ASSERT_TRUE(joystick.IsLoaded());
  EXPECT_EQ(joystick.Devices().size(), 16u);
  TakeLog();
  EXPECT_FALSE(joystick.SetBtn(true, 1, 1));
  EXPECT_TRUE(joystick.SetAxis(5, 1, 0x31));
  EXPECT_TRUE(joystick.SetDiscPov(1, 1, 1));
  EXPECT_TRUE(joystick.SetContPov(100, 1, 1));
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"SetAxis 5 1 49", "SetDiscPov 1 1 1", "SetContPov 100 1 1"}));
  joystick.Apply(std::vector<uint8_t>{0x01, 0, 0, 0, 0x01, 0, 0, 0, 0x01, 0, 0, 0});
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"AcquireVJD 1", "isVJDExists 1"}));
}

TEST_F(VJoyInterfaceTest, FailedLoadLeavesNoFileAndEveryCallFails) {
  struct Case {
    const char* what;
    VJoyLibrarySource source;
  };
  const Case cases[] = {
      {"feeder library does not load", {nullptr, kNotALibraryResource, kVJoyInstallResource}},
      {"installer library does not load", {nullptr, kVJoyInterfaceResource, kNotALibraryResource}},
      {"feeder resource missing", {nullptr, kMissingResource, kVJoyInstallResource}},
      {"installer resource missing", {nullptr, kVJoyInterfaceResource, kMissingResource}},
  };
  for (const Case& c : cases) {
    const auto before = TempEntries();
    CvJoyInterface joystick(c.source);
    EXPECT_FALSE(joystick.IsLoaded()) << c.what;
    EXPECT_TRUE(joystick.Devices().empty()) << c.what;
    EXPECT_EQ(TempEntries(), before) << c.what;
    EXPECT_FALSE(joystick.vJoyEnabled());
    EXPECT_FALSE(joystick.UpdateReady());
    EXPECT_EQ(joystick.GetvJoyManufacturerString(), nullptr);
    EXPECT_FALSE(joystick.AcquireVJD(5));
    EXPECT_FALSE(joystick.isVJDExists(5));
    EXPECT_FALSE(joystick.SetAxis(1, 5, 0x31));
    EXPECT_FALSE(joystick.SetBtn(true, 5, 1));
    EXPECT_FALSE(joystick.SetDiscPov(1, 5, 1));
    EXPECT_FALSE(joystick.SetContPov(1, 5, 1));
    joystick.Apply(std::vector<uint8_t>{0x05, 0, 0, 0, 0xED, 0x03, 0, 0, 1, 0, 0, 0});
    // Nothing reached a driver library, and none is left loaded.
    EXPECT_TRUE(TakeLog().empty()) << c.what;
    EXPECT_EQ(GetModuleHandleW(L"vJoyInterface.dll"), nullptr) << c.what;
  }
}

using FireRemovalFn = BOOL (*)(BOOL, BOOL);

TEST_F(VJoyInterfaceTest, RemovalIsPostedToTheNotifyWindowWithoutWaitingForIt) {
  CvJoyInterface joystick;
  ASSERT_TRUE(joystick.IsLoaded());
  HMODULE library = GetModuleHandleW(joystick.InterfacePath().c_str());
  ASSERT_NE(library, nullptr);
  const auto fire = reinterpret_cast<FireRemovalFn>(
      reinterpret_cast<void (*)()>(GetProcAddress(library, "KestruneStubFireRemoval")));
  ASSERT_NE(fire, nullptr);

  // No window yet: the driver's call returns and nothing is queued.
  EXPECT_TRUE(fire(TRUE, FALSE));
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_VJOY_REMOVAL, WM_VJOY_REMOVAL, PM_REMOVE));

  HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  joystick.SetNotifyWindow(window);
  EXPECT_EQ(joystick.GetNotifyWindow(), window);
  // This thread does not pump while the driver's thread calls back: a sent message would hang here.
  EXPECT_TRUE(fire(TRUE, FALSE));
  ASSERT_TRUE(PeekMessageW(&msg, window, WM_VJOY_REMOVAL, WM_VJOY_REMOVAL, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 1u);
  EXPECT_EQ(msg.lParam, 0);
  DestroyWindow(window);
}

}  // namespace
}  // namespace kestrune
