#pragma once
// The process list over the terminal-services enumeration of this machine (WTSEnumerateProcessesW, level 1),
// and the image path of a process.
#include <windows.h>
#include <wtsapi32.h>

#include <string>

#include "base/process_list.h"

namespace kestrune {

// Holds the terminal-server handle of the enumeration; null stands for this machine.
class CWTSBase {
 public:
  CWTSBase() = default;
  virtual ~CWTSBase();
  CWTSBase(const CWTSBase&) = delete;
  CWTSBase& operator=(const CWTSBase&) = delete;

  void CloseServer();
  // Process id and executable name of every process; release the array with FreeMemory.
  bool EnumerateProcesses(WTS_PROCESS_INFOW*& info, DWORD& count) const;
  static void FreeMemory(void* memory);

 private:
  HANDLE server_ = WTS_CURRENT_SERVER_HANDLE;  // null: this machine
};

// The full file name of the process's main module (at most MAX_PATH characters); empty for ids 0 to 3 and for
// a process that cannot be opened for query and read access.
std::wstring GetProcessImagePath(DWORD processId);

class WtsProcessList : public IProcessList {
 public:
  std::vector<ProcessEntry> EnumerateProcesses() const override;
  std::string GetProcessImagePath(uint32_t processId) const override;
};

}  // namespace kestrune
