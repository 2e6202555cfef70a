#include "base/process_list_win32.h"

#include <psapi.h>

#include "base/text_convert.h"

namespace kestrune {

CWTSBase::~CWTSBase() { CloseServer(); }

void CWTSBase::CloseServer() {
  if (server_ != WTS_CURRENT_SERVER_HANDLE) WTSCloseServer(server_);
  server_ = WTS_CURRENT_SERVER_HANDLE;
}

bool CWTSBase::EnumerateProcesses(WTS_PROCESS_INFOW*& info, DWORD& count) const {
  info = nullptr;
  count = 0;
  return WTSEnumerateProcessesW(server_, 0, 1, &info, &count) != FALSE;
}

void CWTSBase::FreeMemory(void* memory) {
  if (memory) WTSFreeMemory(memory);
}

std::wstring GetProcessImagePath(DWORD processId) {
  if (!HasImagePath(processId)) return {};
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
  if (!process) return {};
  wchar_t path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameExW(process, nullptr, path, MAX_PATH);
  CloseHandle(process);
  return std::wstring(path, length);
}

std::vector<ProcessEntry> WtsProcessList::EnumerateProcesses() const {
  std::vector<ProcessEntry> processes;
  CWTSBase wts;
  WTS_PROCESS_INFOW* info = nullptr;
  DWORD count = 0;
  if (!wts.EnumerateProcesses(info, count)) return processes;
  processes.reserve(count);
  for (DWORD i = 0; i < count; ++i) {
    processes.push_back(ProcessEntry{info[i].ProcessId, info[i].pProcessName ? Narrow(info[i].pProcessName) : ""});
  }
  CWTSBase::FreeMemory(info);
  return processes;
}

std::string WtsProcessList::GetProcessImagePath(uint32_t processId) const {
  return Narrow(kestrune::GetProcessImagePath(processId));
}

}  // namespace kestrune
