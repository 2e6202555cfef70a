// Matching a display device to its monitor's friendly name through the hardware id in the device id.
#include <gtest/gtest.h>

#include "layout/monitor_names.h"

namespace kestrune {
namespace {

const std::vector<DisplayMonitorDevice> kMonitors = {
    {"\\\\.\\DISPLAY1\\Monitor0", "MONITOR\\DEL4058\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\0001"},
    {"\\\\.\\DISPLAY2\\Monitor0", "MONITOR\\GSM5B7F\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\0002"},
    {"\\\\.\\DISPLAY3\\Monitor0", "MONITOR\\DEL"},  // cut short: skipped, never read past its end
    {"\\\\.\\DISPLAY10\\Monitor0", "MONITOR\\SAM0F99\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\0003"},
    {"\\\\.\\DISPLAY4\\Monitor0", "MONITOR\\DEL4058\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\0004"},
};

const std::vector<DisplayTarget> kTargets = {
    {"\\\\?\\DISPLAY#GSM5B7F#5&2a1b3c&0&UID4353#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}", "LG ULTRAGEAR"},
    {"\\\\?\\DISPLAY#DEL4058#5&2a1b3c&0&UID4352#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}", "DELL U2719D"},
    {"\\\\?\\DISPLAY#SAM0F99#5&2a1b3c&0&UID4354#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}", "Odyssey G9"},
};

TEST(MonitorFriendlyName, TheHardwareIdLeadsToTheTargetsName) {
  const std::pair<std::string, std::optional<std::string>> table[] = {
      {"\\\\.\\DISPLAY1", "DELL U2719D"},
      {"\\\\.\\DISPLAY2", "LG ULTRAGEAR"},
      {"\\\\.\\DISPLAY10", "Odyssey G9"},  // not taken by DISPLAY1's monitor
      {"\\\\.\\DISPLAY4", "DELL U2719D"},  // the same model: the first matching target
      {"\\\\.\\DISPLAY3", std::nullopt},   // its device id is too short
      {"\\\\.\\DISPLAY7", std::nullopt},   // no monitor of that display
      {"", std::nullopt},
  };
  for (const auto& [display, name] : table) {
    EXPECT_EQ(FindMonitorFriendlyName(display, kMonitors, kTargets), name) << display;
  }
  EXPECT_EQ(FindMonitorFriendlyName("\\\\.\\DISPLAY1", kMonitors, {}), std::nullopt);
}

TEST(MonitorFriendlyName, HardwareIdIsTheSevenCharactersAfterTheClassPrefix) {
  EXPECT_EQ(MonitorHardwareId("MONITOR\\DEL4058\\{x}"), "DEL4058");
  EXPECT_EQ(MonitorHardwareId("MONITOR\\DEL4058"), "DEL4058");  // exactly 15 characters
  EXPECT_EQ(MonitorHardwareId("MONITOR\\DEL405"), std::nullopt);
  EXPECT_EQ(MonitorHardwareId(""), std::nullopt);
  EXPECT_TRUE(IsMonitorOfDisplay("\\\\.\\DISPLAY1\\Monitor0", "\\\\.\\DISPLAY1"));
  EXPECT_FALSE(IsMonitorOfDisplay("\\\\.\\DISPLAY10\\Monitor0", "\\\\.\\DISPLAY1"));
  EXPECT_FALSE(IsMonitorOfDisplay("\\\\.\\DISPLAY1", "\\\\.\\DISPLAY1"));
}

}  // namespace
}  // namespace kestrune
