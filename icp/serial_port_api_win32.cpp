#include "icp/serial_port_api_win32.h"

#include "icp/serial_win32.h"
#include "base/text_convert.h"

namespace kestrune {

SerialHandle Win32SerialPortApi::Create() { return SerialCreate(); }
void Win32SerialPortApi::Destroy(SerialHandle handle) { SerialDestroy(handle); }
uint32_t Win32SerialPortApi::Open(SerialHandle handle, const std::string& name) {
  const std::wstring wide = Widen(name);
  return SerialOpen(handle, wide.c_str());
}
uint32_t Win32SerialPortApi::Setup(SerialHandle handle, unsigned baud, unsigned dataBits, unsigned parity,
                                   unsigned stopBits) {
  return SerialSetup(handle, baud, dataBits, parity, stopBits);
}
uint32_t Win32SerialPortApi::SetHandshake(SerialHandle handle, unsigned mode) {
  return SerialSetHandshake(handle, mode);
}
uint32_t Win32SerialPortApi::SetEventMask(SerialHandle handle, uint32_t mask) {
  return SerialSetEventMask(handle, mask);
}
uint32_t Win32SerialPortApi::SetReadMode(SerialHandle handle, unsigned blocking) {
  return SerialSetReadMode(handle, blocking);
}
void Win32SerialPortApi::SetCallback(SerialHandle handle, SerialCallback callback) {
  SerialSetCallback(handle, std::move(callback));
}
uint32_t Win32SerialPortApi::StartListener(SerialHandle handle) { return SerialStartListener(handle); }
void Win32SerialPortApi::StopListener(SerialHandle handle) { SerialStopListener(handle); }
uint32_t Win32SerialPortApi::Write(SerialHandle handle, const uint8_t* data, uint32_t length, uint32_t* written) {
  return SerialWrite(handle, data, length, written);
}

}  // namespace kestrune
