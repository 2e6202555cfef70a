#include <gtest/gtest.h>

#include "base/fake_process_list.h"

namespace kestrune::test {
namespace {

FakeProcessList Machine() {
  FakeProcessList list;
  list.processes = {
      {0, "[System Process]"}, {4, "System"},          {612, "explorer.exe"}, {700, "DCS_updater.exe"},
      {812, "dcs.exe"},        {900, "DCS.exe.old"},    {950, "Falcon BMS.exe"},
  };
  list.imagePaths = {{812, "C:\\Games\\DCS World\\bin\\DCS.exe"}, {612, "C:\\Windows\\explorer.exe"}};
  return list;
}

TEST(FindProcessId, Table) {
  const FakeProcessList machine = Machine();
  const struct {
    const char* name;
    std::optional<uint32_t> id;
  } cases[] = {
      {"DCS.exe", 812},            // first match in enumeration order, letter case ignored
      {"DCS.exe.old", 900},
      {"DCS%", 700},               // '%' is not compared: every name beginning with "DCS"
      {"DCS_updater.exe", 700},
      {"Falcon BMS.exe", 950},
      {"EXPLORER.EXE", 612},
      {"System", std::nullopt},    // ids up to 4 are never found
      {"[System Process]", std::nullopt},
      {"D", std::nullopt},         // shorter than 2 characters
      {"", std::nullopt},
      {"notepad.exe", std::nullopt},
      {"explorer.exe and more", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindProcessId(machine, c.name), c.id);
  }
}

TEST(FindProcessId, NothingFoundInAnEmptyOrFailedEnumeration) {
  FakeProcessList empty;
  EXPECT_EQ(FindProcessId(empty, "DCS.exe"), std::nullopt);
}

TEST(GetProcessImagePathByName, WholeNameOnly) {
  const FakeProcessList machine = Machine();
  EXPECT_EQ(GetProcessImagePathByName(machine, "DCS.EXE"), "C:\\Games\\DCS World\\bin\\DCS.exe");
  EXPECT_EQ(GetProcessImagePathByName(machine, "DCS"), "");
  EXPECT_EQ(GetProcessImagePathByName(machine, "System"), "");
  EXPECT_EQ(GetProcessImagePathByName(machine, "DCS_updater.exe"), "");  // found, but no path readable
}

}  // namespace
}  // namespace kestrune::test
