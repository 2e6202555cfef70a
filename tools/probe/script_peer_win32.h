#pragma once
// The export script's side of the simulator link, played from outside Kestrune.exe: finds the program's link port
// and speaks to it over loopback as the script does. Used by the GUI tests and by the probe's debug-dialog pose.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kestrune::probe {

// The simulator link's port of a process: its UDP socket on 127.0.0.1 in 9100 to 9111; 0 when it has none.
int LinkPortOf(DWORD processId);

// A UDP socket on 127.0.0.1 that sends "dcsworld" lines to the program's link port and reads the lines the
// program sends back. It starts Winsock for itself.
class ScriptPeer {
 public:
  explicit ScriptPeer(int linkPort);
  ~ScriptPeer();
  ScriptPeer(const ScriptPeer&) = delete;
  ScriptPeer& operator=(const ScriptPeer&) = delete;

  void Send(const std::string& line);
  // The script's ping naming a plane; the program takes the sender of its pings as the export script.
  void Ping(int plane);
  // One display export (data type 2) of a plane and device: the display's list_indication text.
  void SendDisplay(int plane, int device, const std::string& text);
  // Reads lines until one equals `expected` (pinging with plane 0 meanwhile, so the program keeps this peer);
  // false on time-out. Every line read is kept in `received`.
  bool WaitForLine(const std::string& expected, DWORD timeoutMs);

  std::vector<std::string> received;

 private:
  uintptr_t socket_;
  int linkPort_;
};

}  // namespace kestrune::probe
