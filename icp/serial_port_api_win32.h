#pragma once
// The port manager's serial port: the handle interface of CSerial.
#include "icp/icp_port_manager.h"

namespace kestrune {

class Win32SerialPortApi final : public ISerialPortApi {
 public:
  SerialHandle Create() override;
  void Destroy(SerialHandle handle) override;
  uint32_t Open(SerialHandle handle, const std::string& name) override;
  uint32_t Setup(SerialHandle handle, unsigned baud, unsigned dataBits, unsigned parity, unsigned stopBits) override;
  uint32_t SetHandshake(SerialHandle handle, unsigned mode) override;
  uint32_t SetEventMask(SerialHandle handle, uint32_t mask) override;
  uint32_t SetReadMode(SerialHandle handle, unsigned blocking) override;
  void SetCallback(SerialHandle handle, SerialCallback callback) override;
  uint32_t StartListener(SerialHandle handle) override;
  void StopListener(SerialHandle handle) override;
  uint32_t Write(SerialHandle handle, const uint8_t* data, uint32_t length, uint32_t* written) override;
};

}  // namespace kestrune
