#pragma once
// The keyboard through SendInput: each event carries the virtual key and its scan code together.
#include "icp/icp_commands.h"

namespace kestrune {

class SendInputKeyboard final : public IKeyboard {
 public:
  void SendKeyDown(uint16_t vk) override;
  void SendKeyUp(uint16_t vk) override;
  void SendKeyPress(uint16_t vk, bool extended, uint16_t scan) override;
};

}  // namespace kestrune
