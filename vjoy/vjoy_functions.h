#pragma once
// The functions bound by name from the vJoy driver's libraries, in binding order.
#include <array>
#include <cstddef>

namespace kestrune {

// Index of each function bound from vJoyInterface.dll.
enum class VJoyFunction : size_t {
  GetvJoyVersion,
  vJoyEnabled,
  GetvJoyProductString,
  GetvJoyManufacturerString,
  GetvJoySerialNumberString,
  DriverMatch,
  RegisterRemovalCB,
  vJoyFfbCap,
  GetvJoyMaxDevices,
  GetNumberExistingVJD,
  GetVJDButtonNumber,
  GetVJDDiscPovNumber,
  GetVJDContPovNumber,
  GetVJDAxisExist,
  GetVJDAxisMax,
  GetVJDAxisMin,
  GetVJDStatus,
  isVJDExists,
  GetOwnerPid,
  AcquireVJD,
  RelinquishVJD,
  UpdateVJD,
  ResetVJD,
  ResetAll,
  ResetButtons,
  ResetPovs,
  SetAxis,
  SetBtn,
  SetDiscPov,
  SetContPov,
  FfbGetEffect,
  IsDeviceFfb,
  IsDeviceFfbEffect,
  Count,
};

inline constexpr size_t kVJoyFunctionCount = static_cast<size_t>(VJoyFunction::Count);

// Export names of vJoyInterface.dll, indexed by VJoyFunction.
inline constexpr std::array<const char*, kVJoyFunctionCount> kVJoyFunctionNames = {
    "GetvJoyVersion",     "vJoyEnabled",         "GetvJoyProductString", "GetvJoyManufacturerString",
    "GetvJoySerialNumberString", "DriverMatch",  "RegisterRemovalCB",    "vJoyFfbCap",
    "GetvJoyMaxDevices",  "GetNumberExistingVJD", "GetVJDButtonNumber",  "GetVJDDiscPovNumber",
    "GetVJDContPovNumber", "GetVJDAxisExist",    "GetVJDAxisMax",        "GetVJDAxisMin",
    "GetVJDStatus",       "isVJDExists",         "GetOwnerPid",          "AcquireVJD",
    "RelinquishVJD",      "UpdateVJD",           "ResetVJD",             "ResetAll",
    "ResetButtons",       "ResetPovs",           "SetAxis",              "SetBtn",
    "SetDiscPov",         "SetContPov",          "FfbGetEffect",         "IsDeviceFfb",
    "IsDeviceFfbEffect",
};

// The one function bound from vJoyInstall.dll (nothing calls it).
inline constexpr const char* kVJoyInstallFunctionName = "refresh_vjoy";

// Resource ids (RCDATA) of the two libraries in the program.
inline constexpr int kVJoyInterfaceResource = 129;
inline constexpr int kVJoyInstallResource = 133;

// The window message the removal callback posts: wParam the removed flag, lParam the first flag.
inline constexpr unsigned WM_VJOY_REMOVAL = 10900;

}  // namespace kestrune
