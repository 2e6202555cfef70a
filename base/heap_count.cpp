#include "base/heap_count.h"

namespace kestrune {
namespace {

// Constant-initialised: the hooks count blocks that the C runtime's start-up allocates before any constructor
// of the program has run.
constinit HeapCounter g_programHeap;

}  // namespace

HeapCounter& ProgramHeapCounter() { return g_programHeap; }

std::string HeapCountPublicationName(uint32_t processId) {
  return "Local\\KestruneHeapCount." + std::to_string(processId);
}

}  // namespace kestrune
