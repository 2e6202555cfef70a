#include "base/heap_count_win32.h"

#include "base/text_convert.h"

namespace kestrune {

bool PublishProgramHeapCounter() {
  const std::wstring name = Widen(HeapCountPublicationName(::GetCurrentProcessId()));
  // Kept open on purpose: the block goes when the process ends.
  const HANDLE mapping = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                              sizeof(HeapCountPublication), name.c_str());
  if (mapping == nullptr) return false;
  auto* view = static_cast<HeapCountPublication*>(
      ::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(HeapCountPublication)));
  if (view == nullptr) {
    ::CloseHandle(mapping);
    return false;
  }
  view->counterAddress = reinterpret_cast<uintptr_t>(&ProgramHeapCounter());
  view->marker = kHeapCountPublicationMarker;
  ::UnmapViewOfFile(view);
  return true;
}

std::optional<HeapCounts> ReadHeapCounts(HANDLE process, DWORD processId) {
  const std::wstring name = Widen(HeapCountPublicationName(processId));
  const HANDLE mapping = ::OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str());
  if (mapping == nullptr) return std::nullopt;
  HeapCountPublication publication;
  if (const void* view = ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof publication)) {
    publication = *static_cast<const HeapCountPublication*>(view);
    ::UnmapViewOfFile(view);
  }
  ::CloseHandle(mapping);
  if (publication.marker != kHeapCountPublicationMarker || publication.counterAddress == 0) return std::nullopt;
  uint64_t words[kHeapCounterWords] = {};
  SIZE_T read = 0;
  if (!::ReadProcessMemory(process, reinterpret_cast<const void*>(publication.counterAddress), words, sizeof words,
                           &read) ||
      read != sizeof words) {
    return std::nullopt;
  }
  return HeapCounts{static_cast<int64_t>(words[0]), static_cast<int64_t>(words[1]), words[2]};
}

}  // namespace kestrune
