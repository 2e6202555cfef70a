#include "vjoy/vjoy_device.h"

#include "vjoy/joystick.h"

namespace kestrune {

CvJoyDevice::CvJoyDevice(int id, CvJoyInterface* owner)
    : id_(id >= 1 && id <= static_cast<int>(kJoystickDeviceCount) ? id : 0), owner_(owner) {
  state_[0] = 4;
}

}  // namespace kestrune
