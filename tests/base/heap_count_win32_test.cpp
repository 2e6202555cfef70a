// The counting malloc family, linked into this test program (kestrune_count_heap): blocks of malloc, calloc,
// realloc, operator new and the standard containers show in the program's counter, and another process reads the
// same counts through the publication.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "base/heap_count.h"
#include "base/heap_count_win32.h"

namespace kestrune {
namespace {

HeapCounts Now() { return ProgramHeapCounter().Snapshot(); }

// Kept in a volatile pointer, so the compiler cannot leave out an allocation whose block is never used.
void* volatile g_kept = nullptr;

TEST(HeapCountHooks, MallocCallocReallocAndFreeAreCounted) {
  const HeapCounts start = Now();
  g_kept = std::malloc(1000);
  ASSERT_NE(g_kept, nullptr);
  HeapCounts now = Now();
  EXPECT_GE(now.liveBytes - start.liveBytes, 1000);
  EXPECT_EQ(now.liveBlocks - start.liveBlocks, 1);
  EXPECT_EQ(now.allocations - start.allocations, 1u);

  g_kept = std::realloc(g_kept, 50000);
  ASSERT_NE(g_kept, nullptr);
  now = Now();
  EXPECT_GE(now.liveBytes - start.liveBytes, 50000);
  EXPECT_EQ(now.liveBlocks - start.liveBlocks, 1);

  std::free(g_kept);
  g_kept = std::calloc(10, 300);
  ASSERT_NE(g_kept, nullptr);
  now = Now();
  EXPECT_GE(now.liveBytes - start.liveBytes, 3000);
  EXPECT_LT(now.liveBytes - start.liveBytes, 3000 + 64);
  EXPECT_EQ(now.liveBlocks - start.liveBlocks, 1);

  std::free(g_kept);
  g_kept = nullptr;
  now = Now();
  EXPECT_EQ(now.liveBytes, start.liveBytes);
  EXPECT_EQ(now.liveBlocks, start.liveBlocks);
}

TEST(HeapCountHooks, OperatorNewAndContainersAreCounted) {
  const HeapCounts start = Now();
  {
    auto block = std::make_unique<char[]>(20000);
    g_kept = block.get();
    const std::string text(30000, 'x');
    const HeapCounts now = Now();
    EXPECT_GE(now.liveBytes - start.liveBytes, 50000);
    EXPECT_EQ(now.liveBlocks - start.liveBlocks, 2);
  }
  g_kept = nullptr;
  EXPECT_EQ(Now().liveBytes, start.liveBytes);
  EXPECT_EQ(Now().liveBlocks, start.liveBlocks);
}

TEST(HeapCountHooks, TheProcessPublishesItsCountsForAnotherProcessToRead) {
  const HANDLE self = ::GetCurrentProcess();
  const std::optional<HeapCounts> before = ReadHeapCounts(self, ::GetCurrentProcessId());
  ASSERT_TRUE(before.has_value());
  EXPECT_GT(before->liveBlocks, 0);
  g_kept = std::malloc(1 << 20);
  const std::optional<HeapCounts> after = ReadHeapCounts(self, ::GetCurrentProcessId());
  std::free(g_kept);
  g_kept = nullptr;
  ASSERT_TRUE(after.has_value());
  EXPECT_GE(after->liveBytes - before->liveBytes, 1 << 20);
  EXPECT_LT(after->liveBytes - before->liveBytes, (1 << 20) + 4096);
}

TEST(HeapCountHooks, AProcessThatPublishesNothingHasNoCounts) {
  EXPECT_FALSE(ReadHeapCounts(::GetCurrentProcess(), 0xFFFFFFF0u).has_value());
}

}  // namespace
}  // namespace kestrune
