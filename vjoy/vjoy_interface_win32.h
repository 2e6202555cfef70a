#pragma once
// The vJoy driver's feeder library, carried by the program and loaded at run time.
//
// The constructor writes vJoyInterface.dll and vJoyInstall.dll from the program's resources into a private
// folder (see private_folder_win32.h), loads them by full path and binds their functions by name. Every call is
// guarded: while the libraries are not loaded, or a library lacks the function, the call does nothing and
// reports failure. Feeder calls from the client threads are serialised by one lock.
#include <windows.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "vjoy/joystick.h"
#include "vjoy/vjoy_device.h"
#include "vjoy/vjoy_functions.h"

namespace kestrune {

// The driver's removal callback: (removed, first, data).
using VJoyRemovalCallback = void(CALLBACK*)(BOOL removed, BOOL first, void* data);

// Where the two libraries come from: RCDATA resources of a module (null: the program itself).
struct VJoyLibrarySource {
  HMODULE module = nullptr;
  int interfaceResource = kVJoyInterfaceResource;
  int installResource = kVJoyInstallResource;
};

class CvJoyInterface final : public IJoystick, public JoystickFeeder {
 public:
  explicit CvJoyInterface(const VJoyLibrarySource& source = {});
  ~CvJoyInterface() override;
  CvJoyInterface(const CvJoyInterface&) = delete;
  CvJoyInterface& operator=(const CvJoyInterface&) = delete;

  // Guarded calls of the driver's library.
  bool vJoyEnabled();
  const wchar_t* GetvJoyManufacturerString();
  void RegisterRemovalCB(VJoyRemovalCallback callback, void* data);
  bool AcquireVJD(uint32_t device) override;
  bool isVJDExists(uint32_t device) override;
  bool SetAxis(int32_t value, uint32_t device, uint32_t axisUsage) override;
  bool SetBtn(bool value, uint32_t device, uint8_t button) override;
  bool SetDiscPov(int32_t value, uint32_t device, uint8_t hat) override;
  bool SetContPov(uint32_t value, uint32_t device, uint8_t hat) override;

  // Asks the driver whether it is enabled and remembers the answer for IsReady. The start-up checklist calls it.
  bool UpdateReady();
  bool IsReady() const override { return ready_.load(); }
  void Apply(std::span<const uint8_t> data) override;

  // The window that receives WM_VJOY_REMOVAL when the driver reports a device arriving or leaving.
  void SetNotifyWindow(HWND window) { notifyWindow_.store(window); }
  HWND GetNotifyWindow() const { return notifyWindow_.load(); }

  // Unregisters the removal callback, frees both libraries and deletes their files and folder.
  void Unload();

  bool IsLoaded() const;
  const std::vector<std::unique_ptr<CvJoyDevice>>& Devices() const { return devices_; }
  // The private folder and the two written files (empty folder when none could be made).
  const std::wstring& Folder() const { return folder_; }
  const std::wstring& InterfacePath() const { return interfacePath_; }
  const std::wstring& InstallPath() const { return installPath_; }

  // Given to the driver: posts WM_VJOY_REMOVAL to the notify window of the CvJoyInterface at `data`. Posting (not
  // sending) keeps the driver's thread from waiting on the window thread, which may itself be waiting for it.
  static void CALLBACK RemovalCallback(BOOL removed, BOOL first, void* data);

 private:
  bool Load(const VJoyLibrarySource& source);
  void BindFunctions();
  template <typename Fn>
  Fn Bound(VJoyFunction which) const;

  mutable std::recursive_mutex lock_;
  std::array<FARPROC, kVJoyFunctionCount> functions_{};
  FARPROC refreshVjoy_ = nullptr;
  bool loaded_ = false;
  bool callbackRegistered_ = false;
  HMODULE interfaceModule_ = nullptr;
  HMODULE installModule_ = nullptr;
  std::wstring folder_;
  std::wstring interfacePath_;
  std::wstring installPath_;
  std::atomic<HWND> notifyWindow_{nullptr};
  std::atomic<bool> ready_{false};
  std::vector<std::unique_ptr<CvJoyDevice>> devices_;
};

// Writes the RCDATA resource `resourceId` of `module` to a new file at `path`. False when the resource is missing
// or the file cannot be written whole; a partly written file is deleted.
bool WriteResourceToFile(HMODULE module, int resourceId, const std::wstring& path);

}  // namespace kestrune
