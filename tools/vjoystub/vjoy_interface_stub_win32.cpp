// Stand-in for the vJoy driver's feeder library vJoyInterface.dll, for machines without the driver.
//
// It exports the names the server binds. By default it reports the driver as not enabled and owns no device, so
// the server shows the virtual joystick as unavailable. For tests and the demo:
//   KESTRUNE_VJOY_STUB_ENABLED=1   the driver is enabled and devices 1 to 16 exist and can be acquired;
//   KESTRUNE_VJOY_STUB_LOG=<file>  every call is appended to <file> as one line: the name and its arguments.
// KestruneStubFireRemoval calls the registered removal callback from a thread of its own, as the driver does.
// Built with KESTRUNE_STUB_WITHOUT_SETBTN it lacks the SetBtn export.
#include <windows.h>

#include <mutex>
#include <string>
#include <thread>

#include "base/number_format.h"

namespace {

using RemovalCallback = void(CALLBACK*)(BOOL, BOOL, void*);

std::mutex g_lock;
RemovalCallback g_callback = nullptr;
void* g_callbackData = nullptr;

std::wstring Environment(const wchar_t* name) {
  wchar_t buffer[1024];
  const DWORD length = GetEnvironmentVariableW(name, buffer, 1024);
  if (length == 0 || length >= 1024) return {};
  return std::wstring(buffer, length);
}

bool Enabled() { return Environment(L"KESTRUNE_VJOY_STUB_ENABLED") == L"1"; }

bool DeviceExists(UINT id) { return Enabled() && id >= 1 && id <= 16; }

void Log(const std::string& line) {
  const std::wstring path = Environment(L"KESTRUNE_VJOY_STUB_LOG");
  if (path.empty()) return;
  std::lock_guard guard(g_lock);
  HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

std::string Args(std::initializer_list<int64_t> values) {
  std::string text;
  for (int64_t v : values) {
    text += ' ';
    kestrune::AppendInt(text, v);
  }
  return text;
}

wchar_t g_product[] = L"vJoy stand-in";
wchar_t g_manufacturer[] = L"Kestrune stand-in";
wchar_t g_serial[] = L"0";

}  // namespace

extern "C" {

__declspec(dllexport) SHORT GetvJoyVersion() {
  Log("GetvJoyVersion");
  return Enabled() ? 0x0219 : 0;
}
__declspec(dllexport) BOOL vJoyEnabled() {
  Log("vJoyEnabled");
  return Enabled() ? TRUE : FALSE;
}
__declspec(dllexport) void* GetvJoyProductString() { return Enabled() ? g_product : nullptr; }
__declspec(dllexport) void* GetvJoyManufacturerString() {
  Log("GetvJoyManufacturerString");
  return Enabled() ? g_manufacturer : nullptr;
}
__declspec(dllexport) void* GetvJoySerialNumberString() { return Enabled() ? g_serial : nullptr; }
__declspec(dllexport) BOOL DriverMatch(WORD* dllVersion, WORD* driverVersion) {
  if (dllVersion != nullptr) *dllVersion = 0x0219;
  if (driverVersion != nullptr) *driverVersion = Enabled() ? 0x0219 : 0;
  return Enabled() ? TRUE : FALSE;
}
__declspec(dllexport) void RegisterRemovalCB(RemovalCallback callback, void* data) {
  {
    std::lock_guard guard(g_lock);
    g_callback = callback;
    g_callbackData = data;
  }
  Log(callback != nullptr ? "RegisterRemovalCB set" : "RegisterRemovalCB clear");
}
__declspec(dllexport) BOOL vJoyFfbCap(BOOL* supported) {
  if (supported != nullptr) *supported = FALSE;
  return Enabled() ? TRUE : FALSE;
}
__declspec(dllexport) BOOL GetvJoyMaxDevices(int* count) {
  if (count != nullptr) *count = 16;
  return TRUE;
}
__declspec(dllexport) BOOL GetNumberExistingVJD(int* count) {
  if (count != nullptr) *count = Enabled() ? 16 : 0;
  return TRUE;
}
__declspec(dllexport) int GetVJDButtonNumber(UINT id) { return DeviceExists(id) ? 128 : 0; }
__declspec(dllexport) int GetVJDDiscPovNumber(UINT id) { return DeviceExists(id) ? 4 : 0; }
__declspec(dllexport) int GetVJDContPovNumber(UINT id) { return DeviceExists(id) ? 4 : 0; }
__declspec(dllexport) BOOL GetVJDAxisExist(UINT id, UINT usage) { return DeviceExists(id) && usage >= 0x30 && usage <= 0x38; }
__declspec(dllexport) BOOL GetVJDAxisMax(UINT id, UINT, LONG* max) {
  if (max != nullptr) *max = 0x8000;
  return DeviceExists(id);
}
__declspec(dllexport) BOOL GetVJDAxisMin(UINT id, UINT, LONG* min) {
  if (min != nullptr) *min = 0;
  return DeviceExists(id);
}
// 1: free, 3: missing.
__declspec(dllexport) int GetVJDStatus(UINT id) { return DeviceExists(id) ? 1 : 3; }
__declspec(dllexport) BOOL isVJDExists(UINT id) {
  Log("isVJDExists" + Args({id}));
  return DeviceExists(id);
}
__declspec(dllexport) int GetOwnerPid(UINT) { return 0; }
__declspec(dllexport) BOOL AcquireVJD(UINT id) {
  Log("AcquireVJD" + Args({id}));
  return DeviceExists(id);
}
__declspec(dllexport) void RelinquishVJD(UINT id) { Log("RelinquishVJD" + Args({id})); }
__declspec(dllexport) BOOL UpdateVJD(UINT id, void*) { return DeviceExists(id); }
__declspec(dllexport) BOOL ResetVJD(UINT id) { return DeviceExists(id); }
__declspec(dllexport) void ResetAll() {}
__declspec(dllexport) BOOL ResetButtons(UINT id) { return DeviceExists(id); }
__declspec(dllexport) BOOL ResetPovs(UINT id) { return DeviceExists(id); }
__declspec(dllexport) BOOL SetAxis(LONG value, UINT id, UINT usage) {
  Log("SetAxis" + Args({value, id, usage}));
  return DeviceExists(id);
}
#ifndef KESTRUNE_STUB_WITHOUT_SETBTN
__declspec(dllexport) BOOL SetBtn(BOOL value, UINT id, UCHAR button) {
  Log("SetBtn" + Args({value, id, button}));
  return DeviceExists(id);
}
#endif
__declspec(dllexport) BOOL SetDiscPov(int value, UINT id, UCHAR hat) {
  Log("SetDiscPov" + Args({value, id, hat}));
  return DeviceExists(id);
}
__declspec(dllexport) BOOL SetContPov(DWORD value, UINT id, UCHAR hat) {
  Log("SetContPov" + Args({static_cast<int64_t>(value), id, hat}));
  return DeviceExists(id);
}
__declspec(dllexport) BOOL FfbGetEffect() { return FALSE; }
__declspec(dllexport) BOOL IsDeviceFfb(UINT) { return FALSE; }
__declspec(dllexport) BOOL IsDeviceFfbEffect(UINT, UINT) { return FALSE; }

// Calls the registered removal callback from another thread and waits for it. False when there is no callback
// or it did not return within two seconds.
__declspec(dllexport) BOOL KestruneStubFireRemoval(BOOL removed, BOOL first) {
  RemovalCallback callback;
  void* data;
  {
    std::lock_guard guard(g_lock);
    callback = g_callback;
    data = g_callbackData;
  }
  if (callback == nullptr) return FALSE;
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread driver([=] {
    callback(removed, first, data);
    SetEvent(done);
  });
  const bool returned = WaitForSingleObject(done, 2000) == WAIT_OBJECT_0;
  if (returned) {
    driver.join();
  } else {
    driver.detach();
  }
  CloseHandle(done);
  return returned ? TRUE : FALSE;
}

}  // extern "C"
