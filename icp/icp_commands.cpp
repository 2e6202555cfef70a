#include "icp/icp_commands.h"

#include "net/packet_header.h"

namespace kestrune {
namespace {

struct IcpKey {
  int command;        // the F-16C ICP command in DCS World
  bool negated;       // the command takes -state
  uint16_t vk;        // the Falcon BMS key; 0 when the key has none
  bool extended;
  uint16_t scan;      // 0: the system's scan code for vk
  bool shift;         // pressed with Shift held
};

constexpr uint16_t NumpadKey(int digit) { return static_cast<uint16_t>(Vk::Numpad0 + digit); }

constexpr std::array<IcpKey, 31> kIcpKeys = {{
    {3012, false, Vk::F1 + 0, false, 0, false},
    {3013, false, Vk::F1 + 1, false, 0, false},
    {3014, false, Vk::F1 + 2, false, 0, false},
    {3015, false, Vk::F1 + 3, false, 0, false},
    {3018, false, Vk::F1 + 4, false, 0, false},
    {3019, false, Vk::F1 + 5, false, 0, false},
    {3003, false, NumpadKey(1), false, 0, false},
    {3004, false, NumpadKey(2), false, 0, false},
    {3005, false, NumpadKey(3), false, 0, false},
    {3006, false, NumpadKey(4), false, 0, false},
    {3007, false, NumpadKey(5), false, 0, false},
    {3008, false, NumpadKey(6), false, 0, false},
    {3009, false, NumpadKey(7), false, 0, false},
    {3010, false, NumpadKey(8), false, 0, false},
    {3011, false, NumpadKey(9), false, 0, false},
    {3002, false, NumpadKey(0), false, 0, false},
    {3017, false, Vk::Decimal, false, 0, false},
    {3016, false, Vk::Return, true, 0, false},
    {3024, false, Vk::Divide, true, 0, true},
    {3030, false, Vk::Add, false, kScanAdd, false},
    {3031, true, Vk::Subtract, false, kScanSubtract, false},
    {3025, false, Vk::Prior, true, 0, true},
    {3026, true, Vk::Insert, true, 0, true},
    {3034, false, Vk::Up, true, 0, false},
    {3035, true, Vk::Down, true, 0, false},
    {3032, true, Vk::Left, true, 0, false},
    {3033, false, Vk::Right, true, 0, false},
    {3028, false, Vk::Divide, true, 0, false},
    {3029, true, Vk::Return, false, 0, true},
    {3027, false, 0, false, 0, false},
    {3027, true, 0, false, 0, false},
}};

const IcpKey* FindKey(int key) {
  if (key < 0 || key >= static_cast<int>(kIcpKeys.size())) return nullptr;
  return &kIcpKeys[static_cast<size_t>(key)];
}

// Key 27 acts on every event, key 28 on a press (state not 0), every other key on a release (state not 1).
bool KeyActs(int key, int state) {
  if (key == 27) return true;
  if (key == 28) return state != 0;
  return state != 1;
}

struct IcpWheel {
  int command;
  bool inverted;  // the value sent is 1 - x
};
constexpr std::array<IcpWheel, 4> kIcpWheels = {{{3022, true}, {3020, false}, {3023, true}, {3021, false}}};

}  // namespace

std::string IcpKeyToCommand(int key, int state) {
  const IcpKey* entry = FindKey(key);
  if (entry == nullptr) return IcpKeyLine(key, state);
  return IcpKeyLine(entry->command, entry->negated ? -state : state);
}

std::string IcpAnalogToCommand(int index, int value) {
  if (index < 0 || index >= static_cast<int>(kIcpWheels.size())) return IcpWheelLine(index, 1.0);
  const IcpWheel& wheel = kIcpWheels[static_cast<size_t>(index)];
  // Single precision, as the panel's scale is defined: 7 / 12 on wheel 1 prints as 0.6.
  const float x = static_cast<float>(value) / 12.0f;
  const float sent = wheel.inverted ? 1.0f - x : x;
  return IcpWheelLine(wheel.command, static_cast<double>(sent));
}

std::string IcpInputIgnored(int, int) { return {}; }

std::string IcpKeyToKeystroke(IKeyboard& keyboard, int key, int state) {
  const IcpKey* entry = FindKey(key);
  if (entry == nullptr || entry->vk == 0 || !KeyActs(key, state)) return {};
  if (entry->shift) keyboard.SendKeyDown(Vk::Shift);
  keyboard.SendKeyPress(entry->vk, entry->extended, entry->scan);
  if (entry->shift) keyboard.SendKeyUp(Vk::Shift);
  return {};
}

std::string IcpAnalogToKeystroke(IKeyboard& keyboard, IcpWheelTable& wheels, int index, int value) {
  if (index < 0 || index >= static_cast<int>(wheels.values.size())) return {};
  int& last = wheels.values[static_cast<size_t>(index)];
  if (value == last) return {};
  const bool rising = last < value;
  last = value;
  if (index != 0 && index != 2) return {};
  // Wheel 0 with Shift + Ctrl, wheel 2 with Shift + Alt: rising presses keypad '-', falling keypad '+'.
  const uint16_t modifier = index == 0 ? Vk::Control : Vk::Menu;
  keyboard.SendKeyDown(Vk::Shift);
  keyboard.SendKeyDown(modifier);
  if (rising) {
    keyboard.SendKeyPress(Vk::Subtract, false, kScanSubtract);
  } else {
    keyboard.SendKeyPress(Vk::Add, false, kScanAdd);
  }
  keyboard.SendKeyUp(Vk::Shift);
  keyboard.SendKeyUp(modifier);
  return {};
}

}  // namespace kestrune
