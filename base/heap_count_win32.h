#pragma once
// The heap counts of another process (or of this one) that counts its heap (base/heap_count.h), read from outside:
// the address that its publication names, copied out of its memory.
#include <windows.h>

#include <optional>

#include "base/heap_count.h"

namespace kestrune {

// Publishes this process's counter under its process id; the hooks call it once at start. The block lives as
// long as the process.
bool PublishProgramHeapCounter();

// The counts of the process (a handle with PROCESS_VM_READ and its id); nothing when it publishes none, which is
// the case for a build without the counting.
std::optional<HeapCounts> ReadHeapCounts(HANDLE process, DWORD processId);

}  // namespace kestrune
