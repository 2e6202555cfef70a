#pragma once
// Virtual-joystick controls from mobile clients.
//
// A client's Joystick packet carries 12 data bytes: the vJoy device (1 to 16), a control code and a value. The
// code picks a button, an axis or a hat switch; ApplyJoystickControl turns one control into the feeder calls.
// The client registry only forwards the bytes to an IJoystick.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kestrune {

inline constexpr size_t kJoystickDataSize = 12;
inline constexpr uint32_t kJoystickDeviceCount = 16;

// The 12 data bytes of a Joystick packet, little-endian.
struct JoystickControl {
  uint32_t device = 0;  // offset 0
  uint32_t code = 0;    // offset 4
  int32_t value = 0;    // offset 8, passed on as a 32-bit integer
};

// Decodes exactly 12 bytes; any other length gives nothing.
std::optional<JoystickControl> DecodeJoystickControl(std::span<const uint8_t> data);

// What a control code drives.
struct JoystickTarget {
  enum class Kind { None, Button, Axis, DiscretePov, ContinuousPov };
  Kind kind = Kind::None;
  uint32_t index = 0;  // button 1-128, axis usage 0x31-0x38, hat 1-4
};

// Codes 1-128 press buttons 1-128; 1001-1008 set axis usages 0x31-0x38; 2001-2004 set four-direction hats 1-4;
// 2011-2014 set continuous hats 1-4. Any other code drives nothing.
JoystickTarget JoystickTargetOf(uint32_t code);

// The driver's feeder calls that controls use. Each reports false when it could not be made.
class JoystickFeeder {
 public:
  virtual ~JoystickFeeder() = default;
  virtual bool AcquireVJD(uint32_t device) = 0;
  virtual bool SetBtn(bool value, uint32_t device, uint8_t button) = 0;
  virtual bool SetAxis(int32_t value, uint32_t device, uint32_t axisUsage) = 0;
  virtual bool SetDiscPov(int32_t value, uint32_t device, uint8_t hat) = 0;
  virtual bool SetContPov(uint32_t value, uint32_t device, uint8_t hat) = 0;
  virtual bool isVJDExists(uint32_t device) = 0;
};

// Applies one control: devices outside 1-16 are ignored; the device is acquired (and stays acquired), then the
// code's button, axis or hat is set, then the device's presence is queried. A device that cannot be acquired gets
// nothing more.
void ApplyJoystickControl(JoystickFeeder& feeder, const JoystickControl& control);

// What the client registry sees of the virtual joystick.
class IJoystick {
 public:
  virtual ~IJoystick() = default;
  // True once the start-up checklist found the driver enabled. Until then Joystick packets are not applied.
  virtual bool IsReady() const = 0;
  // Applies the data of one Joystick packet; anything but 12 bytes is ignored. Safe from several client threads.
  virtual void Apply(std::span<const uint8_t> data) = 0;
};

}  // namespace kestrune
