#pragma once
// The program's own heap, counted: live bytes, live blocks and allocations so far, for the soak tool that watches
// memory over a long session (tools/soak). Growth in these numbers is growth in our code (and the C++ library
// linked into it); growth of the process beyond them is in the system's libraries.
//
// The counting is a build option (KESTRUNE_HEAP_COUNT, off by default): with it, the Windows build links the
// malloc family of Kestrune.exe through the linker's --wrap to base/heap_count_hooks_win32.cpp, which counts
// every block in ProgramHeapCounter(). operator new and delete of the C++ library call malloc and free, so they
// are counted as well. Blocks that the C runtime's DLL allocates for itself (_wcsdup, for instance) and the
// runtime's _aligned_malloc (over-aligned operator new) are not seen at their allocation; the counter is meant to
// show a trend, not an exact total. Memory that the system's libraries take from their own heaps is not counted.
//
// Another process reads the counts (base/heap_count_win32.h): the hooks publish the counter's address in a named
// shared-memory block, and the reader copies the counter out of the process's memory.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kestrune {

struct HeapCounts {
  int64_t liveBytes = 0;     // bytes in blocks that are allocated and not yet freed
  int64_t liveBlocks = 0;    // blocks that are allocated and not yet freed
  uint64_t allocations = 0;  // blocks allocated since the start (a resize that moves counts as one)
  friend bool operator==(const HeapCounts&, const HeapCounts&) = default;
};

// Thread-safe and lock-free: three relaxed atomic additions per call. A snapshot taken while other threads
// allocate may mix moments a few allocations apart.
class HeapCounter {
 public:
  void OnAllocate(size_t bytes) {
    liveBytes_.fetch_add(static_cast<int64_t>(bytes), std::memory_order_relaxed);
    liveBlocks_.fetch_add(1, std::memory_order_relaxed);
    allocations_.fetch_add(1, std::memory_order_relaxed);
  }
  void OnFree(size_t bytes) {
    liveBytes_.fetch_sub(static_cast<int64_t>(bytes), std::memory_order_relaxed);
    liveBlocks_.fetch_sub(1, std::memory_order_relaxed);
  }
  // A block that changed size (in place or moved) stays one live block.
  void OnResize(size_t oldBytes, size_t newBytes) {
    liveBytes_.fetch_add(static_cast<int64_t>(newBytes) - static_cast<int64_t>(oldBytes), std::memory_order_relaxed);
    allocations_.fetch_add(1, std::memory_order_relaxed);
  }
  HeapCounts Snapshot() const {
    return HeapCounts{liveBytes_.load(std::memory_order_relaxed), liveBlocks_.load(std::memory_order_relaxed),
                      allocations_.load(std::memory_order_relaxed)};
  }

 private:
  // Read from another process as three 64-bit words in this order.
  std::atomic<int64_t> liveBytes_{0};
  std::atomic<int64_t> liveBlocks_{0};
  std::atomic<uint64_t> allocations_{0};
};

// The counter's layout as another process reads it: three 64-bit words.
inline constexpr size_t kHeapCounterWords = 3;
static_assert(sizeof(HeapCounter) == kHeapCounterWords * sizeof(int64_t));

// The counter of this process that the hooks feed; all zero when the build does not count.
HeapCounter& ProgramHeapCounter();

// The name of the shared-memory block in which a counting process publishes where its counter is.
std::string HeapCountPublicationName(uint32_t processId);

// What the block holds: a marker, then the counter's address in the process.
inline constexpr uint64_t kHeapCountPublicationMarker = 0x4B45535452484350ull;  // "KESTRHCP"
struct HeapCountPublication {
  uint64_t marker = 0;
  uint64_t counterAddress = 0;
};

}  // namespace kestrune
