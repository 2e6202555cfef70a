#pragma once
// What the ICP panel's keys and wheels do: "dcsworld" command lines for DCS World's F-16C, keystrokes for Falcon
// BMS. A line result is 8-bit text; an empty line means nothing is sent.
#include <array>
#include <cstdint>
#include <string>

namespace kestrune {

// The system's virtual-key codes that the keystrokes use.
namespace Vk {
enum : uint16_t {
  Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12, Prior = 0x21, Left = 0x25, Up = 0x26, Right = 0x27,
  Down = 0x28, Insert = 0x2D, Numpad0 = 0x60, Numpad1 = 0x61, Add = 0x6B, Subtract = 0x6D, Decimal = 0x6E,
  Divide = 0x6F, F1 = 0x70,
};
}

inline constexpr uint16_t kScanAdd = 78;
inline constexpr uint16_t kScanSubtract = 74;

// The keyboard that Falcon BMS reads. The Windows build sends through SendInput.
class IKeyboard {
 public:
  virtual ~IKeyboard() = default;
  virtual void SendKeyDown(uint16_t vk) = 0;
  virtual void SendKeyUp(uint16_t vk) = 0;
  // Down, a pause of 1 ms, up. `scan` 0 means the system's scan code for vk.
  virtual void SendKeyPress(uint16_t vk, bool extended, uint16_t scan) = 0;
};

// The last reported value of the four Falcon BMS wheels, kept for the life of the program.
struct IcpWheelTable {
  std::array<int, 4> values{};
};

// Key line "dcsworld,2,0,2,6,6,6,9,17,<command>,<value>".
std::string IcpKeyToCommand(int key, int state);
// Wheel line "dcsworld,2,0,2,6,6,6,9,17,<command>,<value %0.1f>" with the value scaled from 0-12.
std::string IcpAnalogToCommand(int index, int value);
// Panel input under a plane the panel does not serve: nothing.
std::string IcpInputIgnored(int key, int state);

// Presses the Falcon BMS key for a key event, if any; returns an empty line.
std::string IcpKeyToKeystroke(IKeyboard& keyboard, int key, int state);
// Presses the Falcon BMS keys for a wheel change, if any; returns an empty line. Wheels outside 0 to 3 have no
// entry in the table and do nothing.
std::string IcpAnalogToKeystroke(IKeyboard& keyboard, IcpWheelTable& wheels, int index, int value);

}  // namespace kestrune
