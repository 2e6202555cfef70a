#include "tools/probe/gdi_objects_win32.h"

#include <winternl.h>

#include <cstdint>
#include <vector>

namespace kestrune::probe {
namespace {

// One entry of a process's GDI handle table (64-bit layout): in use while its type byte is not 0.
struct GdiHandleEntry {
  uint64_t object;
  uint16_t processId;
  uint16_t count;
  uint16_t unique;
  uint16_t type;
  uint64_t user;
};
static_assert(sizeof(GdiHandleEntry) == 24);
constexpr size_t kGdiHandleCount = 0x10000;
constexpr size_t kPebGdiHandleTableOffset = 0xF8;  // PEB::GdiSharedHandleTable on x64

using QueryProcess = NTSTATUS(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);

// Counts the in-use entries of the process's GDI handle table, read through its PEB. Under wine that table
// belongs to the process alone.
std::optional<size_t> CountGdiHandleTableEntries(HANDLE process) {
  const auto query = reinterpret_cast<QueryProcess>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
  if (query == nullptr) return std::nullopt;
  PROCESS_BASIC_INFORMATION basic{};
  if (query(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0) return std::nullopt;
  uint64_t table = 0;
  const auto* tableField = reinterpret_cast<const uint8_t*>(basic.PebBaseAddress) + kPebGdiHandleTableOffset;
  if (!::ReadProcessMemory(process, tableField, &table, sizeof table, nullptr) || table == 0) return std::nullopt;
  std::vector<GdiHandleEntry> entries(kGdiHandleCount);
  if (!::ReadProcessMemory(process, reinterpret_cast<const void*>(table), entries.data(),
                           entries.size() * sizeof(GdiHandleEntry), nullptr)) {
    return std::nullopt;
  }
  size_t inUse = 0;
  for (const GdiHandleEntry& entry : entries) inUse += (entry.type & 0xFF) != 0 ? 1 : 0;
  return inUse;
}

}  // namespace

std::optional<size_t> GdiObjectCount(HANDLE process) {
  ::SetLastError(0);
  const DWORD count = ::GetGuiResources(process, GR_GDIOBJECTS);
  if (count != 0) return count;
  if (::GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return std::nullopt;
  return CountGdiHandleTableEntries(process);
}

}  // namespace kestrune::probe
