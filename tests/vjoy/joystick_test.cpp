#include "vjoy/joystick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/number_format.h"
#include "vjoy/joystick_packet_cases.h"
#include "vjoy/vjoy_device.h"
#include "vjoy/vjoy_functions.h"

namespace kestrune {
namespace {

// Records each call in the stand-in driver's log format.
class RecordingFeeder final : public JoystickFeeder {
 public:
  bool acquires = true;
  std::vector<std::string> calls;

  bool AcquireVJD(uint32_t device) override {
    Record("AcquireVJD", {device});
    return acquires;
  }
  bool SetBtn(bool value, uint32_t device, uint8_t button) override {
    Record("SetBtn", {value ? 1 : 0, device, button});
    return true;
  }
  bool SetAxis(int32_t value, uint32_t device, uint32_t axisUsage) override {
    Record("SetAxis", {value, device, axisUsage});
    return true;
  }
  bool SetDiscPov(int32_t value, uint32_t device, uint8_t hat) override {
    Record("SetDiscPov", {value, device, hat});
    return true;
  }
  bool SetContPov(uint32_t value, uint32_t device, uint8_t hat) override {
    Record("SetContPov", {value, device, hat});
    return true;
  }
  bool isVJDExists(uint32_t device) override {
    Record("isVJDExists", {device});
    return true;
  }

 private:
  void Record(const char* name, std::initializer_list<int64_t> args) {
    std::string line = name;
    for (int64_t a : args) {
      line += ' ';
      AppendInt(line, a);
    }
    calls.push_back(line);
  }
};

TEST(Joystick, PacketTableGivesTheFeederCalls) {
  for (const auto& c : JoystickPacketCases()) {
    const auto control = DecodeJoystickControl(c.data);
    ASSERT_TRUE(control) << c.what;
    RecordingFeeder feeder;
    ApplyJoystickControl(feeder, *control);
    EXPECT_EQ(feeder.calls, c.calls) << c.what;
  }
}

TEST(Joystick, OnlyTwelveBytesDecode) {
  const std::vector<uint8_t> thirteen(13, 1);
  EXPECT_FALSE(DecodeJoystickControl(std::span(thirteen).first(11)));
  EXPECT_FALSE(DecodeJoystickControl(thirteen));
  EXPECT_FALSE(DecodeJoystickControl({}));
  EXPECT_TRUE(DecodeJoystickControl(std::span(thirteen).first(12)));
}

TEST(Joystick, DeviceThatCannotBeAcquiredGetsNothingMore) {
  RecordingFeeder feeder;
  feeder.acquires = false;
  ApplyJoystickControl(feeder, {5, 1005, 100});
  EXPECT_EQ(feeder.calls, std::vector<std::string>{"AcquireVJD 5"});
}

TEST(VJoyDevice, IdsOutsideTheDeviceRangeBecomeZeroAndTheStateStartsAtFour) {
  struct Case {
    int given, kept;
  };
  for (const Case c : {Case{1, 1}, Case{16, 16}, Case{0, 0}, Case{17, 0}, Case{-1, 0}}) {
    const CvJoyDevice device(c.given, nullptr);
    EXPECT_EQ(device.Id(), c.kept) << c.given;
  }
  const CvJoyDevice device(3, nullptr);
  std::array<uint8_t, 100> expected{};
  expected[0] = 4;
  EXPECT_EQ(device.State(), expected);
}

TEST(VJoyFunctions, BindingTableHoldsTheDriverNamesInOrder) {
  EXPECT_EQ(kVJoyFunctionNames.size(), 33u);
  EXPECT_STREQ(kVJoyFunctionNames.front(), "GetvJoyVersion");
  EXPECT_STREQ(kVJoyFunctionNames[static_cast<size_t>(VJoyFunction::AcquireVJD)], "AcquireVJD");
  EXPECT_STREQ(kVJoyFunctionNames[static_cast<size_t>(VJoyFunction::SetAxis)], "SetAxis");
  EXPECT_STREQ(kVJoyFunctionNames[static_cast<size_t>(VJoyFunction::SetContPov)], "SetContPov");
  EXPECT_STREQ(kVJoyFunctionNames.back(), "IsDeviceFfbEffect");
}

}  // namespace
}  // namespace kestrune
