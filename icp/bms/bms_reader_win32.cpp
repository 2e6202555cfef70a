#include "icp/bms/bms_reader_win32.h"

#include <wtsapi32.h>

#include <vector>

#include "base/process_list_win32.h"
#include "base/text_convert.h"

namespace kestrune {

CSharedMemoryView FalconArea;
CSharedMemoryView FalconArea2;

DWORD CSharedMemoryView::Open(const wchar_t* name, DWORD access) {
  Close(0);
  mapping_ = OpenFileMappingW(access, FALSE, name);
  if (!mapping_) return Close(GetLastError());
  return MapView(access);
}

DWORD CSharedMemoryView::MapView(DWORD access) {
  view_ = MapViewOfFile(mapping_, access, 0, 0, 0);
  if (!view_) return Close(GetLastError());
  MEMORY_BASIC_INFORMATION region{};
  viewSize_ = VirtualQuery(view_, &region, sizeof(region)) != 0 ? region.RegionSize : 0;
  return 0;
}

DWORD CSharedMemoryView::Close(DWORD code) {
  if (view_) UnmapViewOfFile(view_);
  if (mapping_) CloseHandle(mapping_);
  view_ = nullptr;
  viewSize_ = 0;
  mapping_ = nullptr;
  return code;
}

bool OpenFalconArea() { return FalconArea.Open(kFalconAreaName, FILE_MAP_READ) == 0; }
bool OpenFalconArea2() { return FalconArea2.Open(kFalconArea2Name, FILE_MAP_READ) == 0; }
bool IsFalconAreaMapped() { return FalconArea.GetView() != nullptr; }
bool IsFalconArea2Mapped() { return FalconArea2.GetView() != nullptr; }

DWORD EnablePrivilege(const wchar_t* privilegeName, bool enable) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token)) return GetLastError();
  DWORD result = 0;
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
  if (!LookupPrivilegeValueW(nullptr, privilegeName, &privileges.Privileges[0].Luid)) {
    result = GetLastError();
  } else if (!AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr)) {
    result = GetLastError();
  }
  CloseHandle(token);
  return result;
}

bool IsProcessRunning(const std::wstring& executableName) {
  // Lets the enumeration see the names of processes of other accounts in this session; a failure is harmless.
  EnablePrivilege(L"SeDebugPrivilege", true);
  const DWORD ownId = GetCurrentProcessId();
  DWORD ownSession = 0;
  if (!ProcessIdToSessionId(ownId, &ownSession)) return false;
  CWTSBase wts;
  WTS_PROCESS_INFOW* info = nullptr;
  DWORD count = 0;
  if (!wts.EnumerateProcesses(info, count)) return false;
  std::vector<BmsProcessEntry> processes;
  processes.reserve(count);
  for (DWORD i = 0; i < count; ++i) {
    processes.push_back(BmsProcessEntry{info[i].ProcessId, info[i].SessionId,
                                        info[i].pProcessName ? Narrow(info[i].pProcessName) : ""});
  }
  CWTSBase::FreeMemory(info);
  return IsOtherSessionProcessRunning(processes, Narrow(executableName), ownId, ownSession);
}

namespace {

class WtsBmsProcessWatch : public IBmsProcessWatch {
 public:
  bool IsSimulatorRunning() override { return IsProcessRunning(Widen(kBmsProcessName)); }
};

class FalconAreas : public IBmsSharedMemory {
 public:
  bool IsAreaMapped() override { return IsFalconAreaMapped(); }
  bool OpenArea() override { return OpenFalconArea(); }
  bool IsArea2Mapped() override { return IsFalconArea2Mapped(); }
  bool OpenArea2() override { return OpenFalconArea2(); }
  void CloseArea() override { FalconArea.Close(0); }
  View AreaView() override {
    return View{static_cast<const uint8_t*>(FalconArea.GetView()), FalconArea.GetViewSize()};
  }
};

// The reader and the platform it runs over, owned together by the reader thread.
class WinBmsReader : public BmsReader {
 public:
  WinBmsReader(IBmsPlaneSink& sink, BmsDedBuffer& buffer) : BmsReader(watch_, areas_, sink, buffer) {}

 private:
  WtsBmsProcessWatch watch_;
  FalconAreas areas_;
};

BmsReaderControl& Reader() {
  static BmsReaderControl control;
  return control;
}

}  // namespace

bool StartBmsReader(IBmsPlaneSink& sink, BmsDedBuffer& buffer) {
  return Reader().Start([&sink, &buffer] { return std::make_unique<WinBmsReader>(sink, buffer); });
}

bool StopBmsReader() {
  Reader().Stop();
  return true;
}

bool IsBmsReaderStopped() { return Reader().IsStopped(); }

}  // namespace kestrune
