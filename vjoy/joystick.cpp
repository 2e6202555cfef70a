#include "vjoy/joystick.h"

namespace kestrune {
namespace {

uint32_t ReadU32(std::span<const uint8_t> data, size_t offset) {
  return static_cast<uint32_t>(data[offset]) | (static_cast<uint32_t>(data[offset + 1]) << 8) |
         (static_cast<uint32_t>(data[offset + 2]) << 16) | (static_cast<uint32_t>(data[offset + 3]) << 24);
}

// One range of control codes and what it drives: index = code - offset.
struct CodeRange {
  uint32_t first;
  uint32_t last;
  JoystickTarget::Kind kind;
  uint32_t offset;
};

constexpr CodeRange kCodeRanges[] = {
    {1, 128, JoystickTarget::Kind::Button, 0},
    {1001, 1008, JoystickTarget::Kind::Axis, 952},  // usages 0x31 to 0x38
    {2001, 2004, JoystickTarget::Kind::DiscretePov, 2000},
    {2011, 2014, JoystickTarget::Kind::ContinuousPov, 2010},
};

}  // namespace

std::optional<JoystickControl> DecodeJoystickControl(std::span<const uint8_t> data) {
  if (data.size() != kJoystickDataSize) return std::nullopt;
  JoystickControl control;
  control.device = ReadU32(data, 0);
  control.code = ReadU32(data, 4);
  control.value = static_cast<int32_t>(ReadU32(data, 8));
  return control;
}

JoystickTarget JoystickTargetOf(uint32_t code) {
  for (const CodeRange& range : kCodeRanges) {
    if (code >= range.first && code <= range.last) return {range.kind, code - range.offset};
  }
  return {};
}

void ApplyJoystickControl(JoystickFeeder& feeder, const JoystickControl& control) {
  const uint32_t device = control.device;
  if (device == 0 || device > kJoystickDeviceCount) return;
  if (!feeder.AcquireVJD(device)) return;

  const JoystickTarget target = JoystickTargetOf(control.code);
  const auto index8 = static_cast<uint8_t>(target.index);
  switch (target.kind) {
    case JoystickTarget::Kind::None:
      break;
    case JoystickTarget::Kind::Button:
      feeder.SetBtn(control.value != 0, device, index8);
      break;
    case JoystickTarget::Kind::Axis:
      feeder.SetAxis(control.value, device, target.index);
      break;
    case JoystickTarget::Kind::DiscretePov:
      feeder.SetDiscPov(control.value, device, index8);
      break;
    case JoystickTarget::Kind::ContinuousPov:
      feeder.SetContPov(static_cast<uint32_t>(control.value), device, index8);
      break;
  }
  feeder.isVJDExists(device);
}

}  // namespace kestrune
