#include <gtest/gtest.h>

#include "base/process_list_win32.h"

namespace kestrune {
namespace {

TEST(WtsProcessList, FindsThisTestProgramAndItsImagePath) {
  WtsProcessList processes;
  const auto id = FindProcessId(processes, "test_base.exe");
  ASSERT_TRUE(id.has_value());
  EXPECT_EQ(*id, GetCurrentProcessId());

  const std::string path = GetProcessImagePathByName(processes, "TEST_BASE.EXE");
  ASSERT_GE(path.size(), 13u);
  EXPECT_EQ(path.substr(path.size() - 13), "test_base.exe");
}

TEST(WtsProcessList, SystemIdsHaveNoImagePath) {
  EXPECT_EQ(GetProcessImagePath(0), L"");
  EXPECT_EQ(GetProcessImagePath(3), L"");
}

TEST(CWTSBase, EnumerationListsThisProcess) {
  CWTSBase wts;
  WTS_PROCESS_INFOW* info = nullptr;
  DWORD count = 0;
  ASSERT_TRUE(wts.EnumerateProcesses(info, count));
  bool found = false;
  for (DWORD i = 0; i < count; ++i) found = found || info[i].ProcessId == GetCurrentProcessId();
  CWTSBase::FreeMemory(info);
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace kestrune
