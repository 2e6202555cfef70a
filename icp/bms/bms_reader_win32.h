#pragma once
// The Falcon BMS reader's Windows side: the process test over the terminal-services enumeration, the named
// shared-memory views of the simulator's two areas, and the process-wide reader that the main window starts and
// stops.
#include <windows.h>

#include <cstddef>
#include <string>

#include "icp/bms/bms_reader.h"
#include "icp/bms_ded_buffer.h"

namespace kestrune {

// A named file mapping and a view of all of it.
class CSharedMemoryView {
 public:
  CSharedMemoryView() = default;
  ~CSharedMemoryView() { Close(0); }
  CSharedMemoryView(const CSharedMemoryView&) = delete;
  CSharedMemoryView& operator=(const CSharedMemoryView&) = delete;

  // Closes what is open, opens the named mapping with `access` and maps it; 0 or the system's error code.
  DWORD Open(const wchar_t* name, DWORD access);
  // Maps the whole mapping; on failure closes everything and returns the system's error code.
  DWORD MapView(DWORD access);
  // Unmaps the view and closes the mapping, each when present; returns `code` unchanged.
  DWORD Close(DWORD code);
  const void* GetView() const { return view_; }
  // Bytes of the mapped view (the whole region the system committed for it); 0 without a view.
  size_t GetViewSize() const { return viewSize_; }

 private:
  HANDLE mapping_ = nullptr;
  void* view_ = nullptr;
  size_t viewSize_ = 0;
};

inline constexpr wchar_t kFalconAreaName[] = L"FalconSharedMemoryArea";
inline constexpr wchar_t kFalconArea2Name[] = L"FalconSharedMemoryArea2";

// The two process-wide views, for the program's whole run.
extern CSharedMemoryView FalconArea;
extern CSharedMemoryView FalconArea2;

// The reader only reads the areas, so they are opened with FILE_MAP_READ.
bool OpenFalconArea();
bool OpenFalconArea2();
bool IsFalconAreaMapped();
bool IsFalconArea2Mapped();

// True when another process of this process's session has the executable name (letter case ignored). A failed
// session lookup or enumeration counts as not running.
bool IsProcessRunning(const std::wstring& executableName);

// Enables or disables a privilege of this process's token; 0 or the system's error code. A privilege that the
// account does not hold counts as success.
DWORD EnablePrivilege(const wchar_t* privilegeName, bool enable);

// The process-wide reader. StartBmsReader returns true when a reader runs afterwards (one that already runs is
// left as it is); the reader writes `buffer` and reports planes to `sink`, which both must outlive it.
// StopBmsReader sets the stop flag, wakes the reader and joins it. IsBmsReaderStopped gives the flag: set by
// StopBmsReader and cleared only by StartBmsReader.
bool StartBmsReader(IBmsPlaneSink& sink, BmsDedBuffer& buffer);
bool StopBmsReader();
bool IsBmsReaderStopped();

}  // namespace kestrune
