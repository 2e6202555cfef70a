#pragma once
// The number of GDI objects a process holds, for the tests that paint a window many times and check that no
// object is left behind.
#include <windows.h>

#include <cstddef>
#include <optional>

namespace kestrune::probe {

// Windows answers GetGuiResources; wine does not implement it (0, with ERROR_CALL_NOT_IMPLEMENTED), and there the
// in-use entries of the process's GDI handle table, read through its PEB, are counted instead. Nothing when
// neither can be read. The process handle needs PROCESS_QUERY_INFORMATION and PROCESS_VM_READ.
std::optional<size_t> GdiObjectCount(HANDLE process);

}  // namespace kestrune::probe
