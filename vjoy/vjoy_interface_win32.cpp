#include "vjoy/vjoy_interface_win32.h"

#include "vjoy/private_folder_win32.h"

namespace kestrune {
namespace {

// Signatures of the driver's functions that the program calls.
using VJoyEnabledFn = BOOL(__cdecl*)();
using VJoyStringFn = void*(__cdecl*)();
using RegisterRemovalCBFn = void(__cdecl*)(VJoyRemovalCallback, void*);
using DeviceQueryFn = BOOL(__cdecl*)(UINT);
using SetAxisFn = BOOL(__cdecl*)(LONG, UINT, UINT);
using SetBtnFn = BOOL(__cdecl*)(BOOL, UINT, UCHAR);
using SetDiscPovFn = BOOL(__cdecl*)(int, UINT, UCHAR);
using SetContPovFn = BOOL(__cdecl*)(DWORD, UINT, UCHAR);

// Dependencies of the loaded libraries come only from their own folder and the system folder.
constexpr DWORD kLoadFlags = LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32;

}  // namespace

bool WriteResourceToFile(HMODULE module, int resourceId, const std::wstring& path) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (found == nullptr) return false;
  HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  const DWORD size = SizeofResource(module, found);
  if (bytes == nullptr) return false;

  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool whole = WriteFile(file, bytes, size, &written, nullptr) && written == size;
  const bool closed = CloseHandle(file) != 0;
  if (whole && closed) return true;
  DeleteFileW(path.c_str());
  return false;
}

CvJoyInterface::CvJoyInterface(const VJoyLibrarySource& source) {
  if (!Load(source)) {
    Unload();
    return;
  }
  BindFunctions();
  loaded_ = true;
  RegisterRemovalCB(&CvJoyInterface::RemovalCallback, this);
  callbackRegistered_ = Bound<RegisterRemovalCBFn>(VJoyFunction::RegisterRemovalCB) != nullptr;
  for (int id = 1; id <= static_cast<int>(kJoystickDeviceCount); ++id) {
    devices_.push_back(std::make_unique<CvJoyDevice>(id, this));
  }
}

CvJoyInterface::~CvJoyInterface() {
  Unload();
  devices_.clear();
}

bool CvJoyInterface::Load(const VJoyLibrarySource& source) {
  folder_ = CreatePrivateFolder(GetTempFolder(), L"Kestrune-vJoy-");
  if (folder_.empty()) return false;
  interfacePath_ = folder_ + L"vJoyInterface.dll";
  installPath_ = folder_ + L"vJoyInstall.dll";
  const bool interfaceWritten = WriteResourceToFile(source.module, source.interfaceResource, interfacePath_);
  const bool installWritten = WriteResourceToFile(source.module, source.installResource, installPath_);
  if (!interfaceWritten || !installWritten) return false;
  interfaceModule_ = LoadLibraryExW(interfacePath_.c_str(), nullptr, kLoadFlags);
  if (interfaceModule_ == nullptr) return false;
  installModule_ = LoadLibraryExW(installPath_.c_str(), nullptr, kLoadFlags);
  return installModule_ != nullptr;
}

void CvJoyInterface::BindFunctions() {
  for (size_t i = 0; i < kVJoyFunctionCount; ++i) {
    functions_[i] = GetProcAddress(interfaceModule_, kVJoyFunctionNames[i]);
  }
  refreshVjoy_ = GetProcAddress(installModule_, kVJoyInstallFunctionName);
}

void CvJoyInterface::Unload() {
  std::lock_guard guard(lock_);
  // The driver must not call into this object, or into a freed library, once unloading has begun.
  if (callbackRegistered_) RegisterRemovalCB(nullptr, nullptr);
  callbackRegistered_ = false;
  loaded_ = false;
  ready_ = false;
  functions_.fill(nullptr);
  refreshVjoy_ = nullptr;
  if (installModule_ != nullptr) FreeLibrary(installModule_);
  if (interfaceModule_ != nullptr) FreeLibrary(interfaceModule_);
  installModule_ = nullptr;
  interfaceModule_ = nullptr;
  if (!folder_.empty()) {
    DeleteFileW(interfacePath_.c_str());
    DeleteFileW(installPath_.c_str());
    RemoveDirectoryW(folder_.c_str());
  }
}

bool CvJoyInterface::IsLoaded() const {
  std::lock_guard guard(lock_);
  return loaded_;
}

template <typename Fn>
Fn CvJoyInterface::Bound(VJoyFunction which) const {
  if (!loaded_) return nullptr;
  // Through the generic function type, which converts to any other without a warning.
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(functions_[static_cast<size_t>(which)]));
}

bool CvJoyInterface::vJoyEnabled() {
  std::lock_guard guard(lock_);
  const auto fn = Bound<VJoyEnabledFn>(VJoyFunction::vJoyEnabled);
  return fn != nullptr && fn() != FALSE;
}

const wchar_t* CvJoyInterface::GetvJoyManufacturerString() {
  std::lock_guard guard(lock_);
  const auto fn = Bound<VJoyStringFn>(VJoyFunction::GetvJoyManufacturerString);
  return fn != nullptr ? static_cast<const wchar_t*>(fn()) : nullptr;
}

void CvJoyInterface::RegisterRemovalCB(VJoyRemovalCallback callback, void* data) {
  std::lock_guard guard(lock_);
  const auto fn = Bound<RegisterRemovalCBFn>(VJoyFunction::RegisterRemovalCB);
  if (fn != nullptr) fn(callback, data);
}

bool CvJoyInterface::AcquireVJD(uint32_t device) {
  std::lock_guard guard(lock_);
  const auto fn = Bound<DeviceQueryFn>(VJoyFunction::AcquireVJD);
  return fn != nullptr && fn(device) != FALSE;
}

bool CvJoyInterface::isVJDExists(uint32_t device) {
  std::lock_guard guard(lock_);
  const auto fn = Bound<DeviceQueryFn>(VJoyFunction::isVJDExists);
  return fn != nullptr && fn(device) != FALSE;
}

bool CvJoyInterface::SetAxis(int32_t value, uint32_t device, uint32_t axisUsage) {
  std::lock_guard guard(lock_);
  const auto fn = Bound<SetAxisFn>(VJoyFunction::SetAxis);
  return fn != nullptr && fn(value, device, axisUsage) != FALSE;
}

bool CvJoyInterface::SetBtn(bool value, uint32_t device, uint8_t button) {
  std::lock_guard guard(lock_);
  const auto fn = Bound<SetBtnFn>(VJoyFunction::SetBtn);
  return fn != nullptr && fn(value ? TRUE : FALSE, device, button) != FALSE;
}

bool CvJoyInterface::SetDiscPov(int32_t value, uint32_t device, uint8_t hat) {
  std::lock_guard guard(lock_);
  const auto fn = Bound<SetDiscPovFn>(VJoyFunction::SetDiscPov);
  return fn != nullptr && fn(value, device, hat) != FALSE;
}

bool CvJoyInterface::SetContPov(uint32_t value, uint32_t device, uint8_t hat) {
  std::lock_guard guard(lock_);
  const auto fn = Bound<SetContPovFn>(VJoyFunction::SetContPov);
  return fn != nullptr && fn(value, device, hat) != FALSE;
}

bool CvJoyInterface::UpdateReady() {
  const bool enabled = vJoyEnabled();
  ready_ = enabled;
  return enabled;
}

void CvJoyInterface::Apply(std::span<const uint8_t> data) {
  const auto control = DecodeJoystickControl(data);
  if (!control) return;
  // One control (acquire, set, query) at a time: the driver's feeder library is not called concurrently.
  std::lock_guard guard(lock_);
  ApplyJoystickControl(*this, *control);
}

void CALLBACK CvJoyInterface::RemovalCallback(BOOL removed, BOOL first, void* data) {
  if (data == nullptr) return;
  HWND window = static_cast<CvJoyInterface*>(data)->GetNotifyWindow();
  if (window == nullptr) return;
  PostMessageW(window, WM_VJOY_REMOVAL, static_cast<WPARAM>(removed), static_cast<LPARAM>(first));
}

}  // namespace kestrune
