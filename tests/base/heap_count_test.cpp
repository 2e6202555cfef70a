#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "base/heap_count.h"

namespace kestrune {
namespace {

TEST(HeapCounter, AllocationsFreesAndResizesMoveTheLiveCounts) {
  HeapCounter counter;
  counter.OnAllocate(100);
  counter.OnAllocate(24);
  EXPECT_EQ(counter.Snapshot(), (HeapCounts{124, 2, 2}));
  counter.OnResize(24, 64);  // one block, grown
  EXPECT_EQ(counter.Snapshot(), (HeapCounts{164, 2, 3}));
  counter.OnResize(64, 16);  // and shrunk
  EXPECT_EQ(counter.Snapshot(), (HeapCounts{116, 2, 4}));
  counter.OnFree(100);
  counter.OnFree(16);
  EXPECT_EQ(counter.Snapshot(), (HeapCounts{0, 0, 4}));
}

TEST(HeapCounter, ThreadsThatFreeWhatTheyAllocateLeaveNothingLive) {
  HeapCounter counter;
  constexpr int kThreads = 8;
  constexpr int kPairs = 50000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&counter, t] {
      for (int i = 0; i < kPairs; ++i) {
        const size_t bytes = static_cast<size_t>(16 + (i + t) % 200);
        counter.OnAllocate(bytes);
        counter.OnResize(bytes, bytes * 2);
        counter.OnFree(bytes * 2);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(counter.Snapshot(), (HeapCounts{0, 0, 2u * kThreads * kPairs}));
}

TEST(HeapCountPublicationName, IsTheLocalNameOfTheProcessId) {
  EXPECT_EQ(HeapCountPublicationName(4242), "Local\\KestruneHeapCount.4242");
}

}  // namespace
}  // namespace kestrune
