#include "icp/icp_port_manager.h"

#include <array>

namespace kestrune {
namespace {

constexpr std::array<uint32_t, 8> kSingleLineErrors = {CommError::RxOver, CommError::Overrun, CommError::RxParity,
                                                       CommError::Frame,  CommError::Break,   CommError::TxFull,
                                                       CommError::Ioe,    CommError::Mode};

bool IsSingleLineError(uint32_t bits) {
  for (uint32_t kind : kSingleLineErrors) {
    if (bits == kind) return true;
  }
  return false;
}

}  // namespace

// The frame handler's replies go to the port whose listener delivered the frame.
class IcpPortManager::PanelPort final : public IIcpPanelPort {
 public:
  PanelPort(ISerialPortApi& serial, SerialHandle handle) : serial_(serial), handle_(handle) {}
  void WriteLine(const uint8_t* data, size_t length) override {
    uint32_t written = 0;
    serial_.Write(handle_, data, static_cast<uint32_t>(length), &written);
  }

 private:
  ISerialPortApi& serial_;
  SerialHandle handle_;
};

IcpPortManager::IcpPortManager(ISerialPortApi& serial, IRegistryReader& registry, IIcpPortHost& host,
                               IcpFrameHandler& frames)
    : serial_(serial), registry_(registry), host_(host), frames_(frames) {}

IcpPortManager::~IcpPortManager() { Close(); }

int IcpPortManager::OnIcpPortMessage(uintptr_t wParam) {
  if (wParam == 0) {
    Close();
  } else if (wParam == 1) {
    Open();
  }
  return 0;
}

void IcpPortManager::Open() {
  if (setting_ == kIcpSettingOff || IsPortHeld()) return;
  std::string name;
  if (setting_ == kIcpSettingAuto) {
    std::string displayName;
    name = FindArduinoDuePort(ports_, displayName);
  } else {
    name = PortNameFromSetting(setting_);
  }
  if (name.empty()) return;
  // The setting is outside text: only a COM port name may reach the device namespace.
  if (!IsComPortName(name)) {
    ReportOpenFailed(name);
    return;
  }

  const SerialHandle handle = serial_.Create();
  if (!IsValidSerialHandle(handle)) {
    ReportOpenFailed(name);
    return;
  }
  port_ = handle;
  portName_ = name;
  uint32_t code = serial_.Open(handle, ComPortDevicePath(name));
  if (code == 0) code = serial_.Setup(handle, kIcpBaudRate, 8, 0, 0);
  if (code == 0) code = serial_.SetHandshake(handle, kIcpHandshakeHardware);
  if (code == 0) code = serial_.SetEventMask(handle, kIcpEventMask);
  if (code == 0) code = serial_.SetReadMode(handle, 0);
  if (code == 0) {
    serial_.SetCallback(handle, [this](int event, unsigned char* data, unsigned length) {
      return OnIcpSerialEvent(event, data, length);
    });
    code = serial_.StartListener(handle);
  }
  if (code != 0) {
    Close();
    ReportOpenFailed(name);
  }
}

void IcpPortManager::Close() {
  if (!IsPortHeld()) return;
  // The listener has ended when StopListener returns, so no frame is written to a destroyed port.
  serial_.StopListener(port_);
  serial_.Destroy(port_);
  port_ = kNoSerialHandle;
  portName_.clear();
}

void IcpPortManager::ReportOpenFailed(const std::string& name) { host_.ShowIcpStatus(false, name); }

int IcpPortManager::RefreshPorts() { return EnumerateComPorts(registry_, ports_); }

void IcpPortManager::OnDeviceChange(uint32_t eventType) {
  if (eventType != kDbtDevNodesChanged) return;
  RefreshPorts();
  if (setting_ != kIcpSettingAuto) return;
  std::string displayName;
  if (!FindArduinoDuePort(ports_, displayName).empty()) {
    host_.ShowIcpStatus(true, displayName);
    host_.PostIcpPortMessage(1);
  } else {
    host_.ShowIcpStatus(false, "...");
    host_.PostIcpPortMessage(0);
  }
}

int IcpPortManager::OnIcpSerialEvent(int event, const uint8_t* data, unsigned length) {
  if (event == static_cast<int>(SerialEvent::RxChar)) {
    if (length > 0 && data != nullptr) {
      PanelPort port(serial_, port_);
      frames_.OnIcpFrame(data, length, port);
    }
    return 1;
  }
  if (event == static_cast<int>(SerialEvent::Err) && length == 4 && data != nullptr) {
    const uint32_t bits = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                          static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
    if (IsSingleLineError(bits)) {
      // The listener closes the port; the object stays held until a close releases it.
      host_.ShowIcpStatus(false, portName_);
      return 0;
    }
  }
  return 1;
}

}  // namespace kestrune
