#pragma once
// The ICP panel's serial port: which port it is, opening it with the panel's line settings, the listener that
// feeds the frame handler, closing it, and the list of the machine's COM ports. The main window forwards
// WM_USER+6 (open 1 / close 0) and WM_DEVICECHANGE here; the platform parts sit behind small interfaces.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "icp/com_ports.h"
#include "icp/icp_frame_handler.h"
#include "icp/serial_codes.h"

namespace kestrune {

inline constexpr unsigned kWmIcpPort = 0x0400 + 6;  // WM_USER + 6
inline constexpr uint32_t kDbtDevNodesChanged = 7;
inline constexpr int kIcpStatusRow = 9;
inline constexpr const char* kIcpSettingOff = "Off";
inline constexpr const char* kIcpSettingAuto = "Auto";

// The panel's line: 128000 baud, 8 data bits, no parity, one stop bit, hardware handshake, non-blocking reads,
// and the comm events the listener waits for.
inline constexpr unsigned kIcpBaudRate = 128000;
inline constexpr unsigned kIcpHandshakeHardware = 1;
inline constexpr uint32_t kIcpEventMask = 0x1F9;

// The serial port's handle interface (Serial* functions of the Windows build).
class ISerialPortApi {
 public:
  virtual ~ISerialPortApi() = default;
  virtual SerialHandle Create() = 0;  // -1 when it cannot be made
  virtual void Destroy(SerialHandle handle) = 0;
  virtual uint32_t Open(SerialHandle handle, const std::string& name) = 0;
  virtual uint32_t Setup(SerialHandle handle, unsigned baud, unsigned dataBits, unsigned parity,
                         unsigned stopBits) = 0;
  virtual uint32_t SetHandshake(SerialHandle handle, unsigned mode) = 0;
  virtual uint32_t SetEventMask(SerialHandle handle, uint32_t mask) = 0;
  virtual uint32_t SetReadMode(SerialHandle handle, unsigned blocking) = 0;
  virtual void SetCallback(SerialHandle handle, SerialCallback callback) = 0;
  virtual uint32_t StartListener(SerialHandle handle) = 0;
  // Returns once the listener has ended; safe on a port whose listener never started.
  virtual void StopListener(SerialHandle handle) = 0;
  virtual uint32_t Write(SerialHandle handle, const uint8_t* data, uint32_t length, uint32_t* written) = 0;
};

// What the manager asks of the main window.
class IIcpPortHost {
 public:
  virtual ~IIcpPortHost() = default;
  // Status row 9: ready gives image 1, item "ICP", status string 149 ("StandBy"); not ready image 0, "ICP",
  // string 148 ("N/A"). Also called on the listener thread (a line error stopped it): the implementation must not
  // wait for the user-interface thread, it posts.
  virtual void ShowIcpStatus(bool ready, const std::string& description) = 0;
  // Posts WM_ICP_PORT with wParam 1 (open) or 0 (close) to the window.
  virtual void PostIcpPortMessage(int open) = 0;
};

class IcpPortManager {
 public:
  IcpPortManager(ISerialPortApi& serial, IRegistryReader& registry, IIcpPortHost& host, IcpFrameHandler& frames);
  // Closes the port (stops its listener first).
  ~IcpPortManager();
  IcpPortManager(const IcpPortManager&) = delete;
  IcpPortManager& operator=(const IcpPortManager&) = delete;

  // The text of Settings\Serial: "Off", "Auto" or a port's display name. User-interface thread only.
  void SetSetting(std::string setting) { setting_ = std::move(setting); }
  const std::string& Setting() const { return setting_; }
  const std::vector<ComPortEntry>& Ports() const { return ports_; }
  bool IsPortHeld() const { return port_ != kNoSerialHandle; }

  // WM_ICP_PORT: wParam 1 opens the port, 0 closes it, anything else does nothing. Returns 0.
  int OnIcpPortMessage(uintptr_t wParam);
  // WM_DEVICECHANGE, after the window's default handling: on DBT_DEVNODES_CHANGED the list is read again and, under
  // "Auto", the port follows the board.
  void OnDeviceChange(uint32_t eventType);
  // EnumerateComPorts into the port list; the number of entries.
  int RefreshPorts();

  // The listener's callback: data goes to the frame handler; a line error of a single kind stops the listener.
  int OnIcpSerialEvent(int event, const uint8_t* data, unsigned length);

 private:
  class PanelPort;
  void Open();
  void Close();
  void ReportOpenFailed(const std::string& name);

  ISerialPortApi& serial_;
  IRegistryReader& registry_;
  IIcpPortHost& host_;
  IcpFrameHandler& frames_;

  std::string setting_ = kIcpSettingOff;
  std::vector<ComPortEntry> ports_;
  SerialHandle port_ = kNoSerialHandle;  // written on the user-interface thread while no listener runs
  std::string portName_;                 // the port held, for the status row
};

}  // namespace kestrune
