#pragma once
// The ICP panel as the main window holds it: the frame handler over the window's display buffer, its Falcon BMS
// DED copy, the current plane and the simulator link, with SendInput, the serial handle interface and the registry,
// behind the port manager. The window forwards WM_ICP_PORT and WM_DEVICECHANGE to Ports() and supplies the host
// (status row 9 and posting WM_ICP_PORT to itself).
#include <span>

#include "icp/icp_port_manager.h"
#include "icp/keyboard_win32.h"
#include "icp/registry_reader_win32.h"
#include "icp/serial_port_api_win32.h"

namespace kestrune {

class IcpPanel {
 public:
  IcpPanel(std::span<const uint8_t> displayBuffer, const BmsDedBuffer& bms, const CurrentPlane& plane,
           UdpServer& scriptLink, IIcpPortHost& host)
      : dedSource_(displayBuffer, bms),
        script_(scriptLink),
        frames_(plane, dedSource_, script_, keyboard_),
        ports_(serial_, registry_, host, frames_) {}

  IcpPortManager& Ports() { return ports_; }

 private:
  DisplayDedLineSource dedSource_;
  UdpScriptLink script_;
  SendInputKeyboard keyboard_;
  IcpFrameHandler frames_;
  Win32SerialPortApi serial_;
  Win32RegistryReader registry_;
  IcpPortManager ports_;  // last: destroyed first, so its listener ends before the rest goes
};

}  // namespace kestrune
