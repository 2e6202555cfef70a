#pragma once
// One of the 16 vJoy devices the joystick interface keeps while the driver's libraries are loaded.
#include <array>
#include <cstddef>
#include <cstdint>

namespace kestrune {

class CvJoyInterface;

class CvJoyDevice {
 public:
  static constexpr size_t kStateSize = 100;

  // Ids outside 1 to 16 are kept as 0.
  CvJoyDevice(int id, CvJoyInterface* owner);
  virtual ~CvJoyDevice() = default;

  int Id() const { return id_; }
  CvJoyInterface* Owner() const { return owner_; }
  // The device's position block: zeroed, with the 32-bit value 4 in its first four bytes (little-endian).
  const std::array<uint8_t, kStateSize>& State() const { return state_; }

 private:
  int id_;
  CvJoyInterface* owner_;
  std::array<uint8_t, kStateSize> state_{};
};

}  // namespace kestrune
