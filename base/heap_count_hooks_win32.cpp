// The malloc family of a counting build (KESTRUNE_HEAP_COUNT): the linker's --wrap sends every call of malloc,
// calloc, realloc and free in the program's own objects and in the static C++ library (operator new and delete
// included) here, and the real functions of the C runtime are reached as __real_*. Each block is counted at its
// size as the runtime's heap reports it (_msize), so free needs no header in front of the block, and a block
// that the runtime allocated for itself can still be freed here safely.
//
// Linked as an object library through kestrune_count_heap() (cmake/KestruneHelpers.cmake), never into a
// normal build.
#include <malloc.h>

#include <cstddef>

#include "base/heap_count.h"
#include "base/heap_count_win32.h"

extern "C" {

void* __real_malloc(size_t bytes);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* block, size_t bytes);
void __real_free(void* block);

void* __wrap_malloc(size_t bytes) {
  void* block = __real_malloc(bytes);
  if (block != nullptr) kestrune::ProgramHeapCounter().OnAllocate(_msize(block));
  return block;
}

void* __wrap_calloc(size_t count, size_t size) {
  void* block = __real_calloc(count, size);
  if (block != nullptr) kestrune::ProgramHeapCounter().OnAllocate(_msize(block));
  return block;
}

void* __wrap_realloc(void* block, size_t bytes) {
  if (block == nullptr) return __wrap_malloc(bytes);
  const size_t before = _msize(block);
  void* resized = __real_realloc(block, bytes);
  if (resized != nullptr) {
    kestrune::ProgramHeapCounter().OnResize(before, _msize(resized));
  } else if (bytes == 0) {
    kestrune::ProgramHeapCounter().OnFree(before);  // the runtime freed the block
  }
  return resized;
}

void __wrap_free(void* block) {
  if (block == nullptr) return;
  kestrune::ProgramHeapCounter().OnFree(_msize(block));
  __real_free(block);
}

}  // extern "C"

namespace {

// Before main: from here on the soak tool's probe finds the counter.
const bool g_published = kestrune::PublishProgramHeapCounter();

}  // namespace
