#pragma once
// What the main window drives in the other subsystems, each behind a small interface. The window owns one object
// of each kind; until a subsystem provides its own, the Null* class stands in for it and does nothing (it reports
// "not available" where a result is asked for, so no status row ever shows a success that did not happen).
#include <cstdint>
#include <string>
#include <vector>

#include "net/network_handler.h"

namespace kestrune {

// The server's core: display fan-out, plane changes and client packets. The window forwards every network event
// to it while its handlers are enabled.
class IServerCore : public INetworkHandler {
 public:
  // Sends every connected client the 28-byte closing packet (source 2, data type 8) while its socket is still
  // open, then gives the clients 100 ms to read it. Runs at shutdown before the client server stops.
  virtual void SendClosingPackets() = 0;
};

// The TCP client server.
class IClientServer {
 public:
  virtual ~IClientServer() = default;
  virtual bool IsRunning() const = 0;
  virtual bool StartOnFreePort() = 0;
  virtual uint16_t GetPort() const = 0;
  // Stops accepting, stops and joins every connection thread; each client socket is closed once, by its own
  // connection. The wait pump keeps the calling window responsive meanwhile.
  virtual void Close(int secondsToWait) = 0;
};

// One network adapter as the adapter list shows it.
struct AdapterRow {
  std::string name;     // the connection name, or the description when that is empty
  std::string address;  // the first IPv4 address, "0.0.0.0" or empty when it has none
};

// The discovery broadcaster.
class IDiscovery {
 public:
  virtual ~IDiscovery() = default;
  // Reads the adapters and opens the broadcast sockets for the base port.
  virtual bool Init(uint16_t basePort) = 0;
  virtual std::vector<AdapterRow> Adapters() const = 0;
  // The number of adapter records (also those without an address).
  virtual int AdapterCount() const = 0;
};

// The simulator installations and the files the server writes into them.
class IInstallations {
 public:
  virtual ~IInstallations() = default;
  // The number of installations; with discover, an empty list is first filled by searching for them.
  virtual int GetInstallationCount(bool discover) = 0;
  // Takes the loading line out of every Export.lua and puts the ".org" backups back; the number of installations.
  virtual int RestoreInstallations() = 0;
  // Puts the simulator window's caption back when the server had removed it.
  virtual void RestoreGameCaption() = 0;
};

// Workers of other subsystems that run beside the window: the capture clock, the Falcon BMS reader and the ICP
// panel's port. Each Stop/Close returns when its thread has ended.
class ISideWorkers {
 public:
  virtual ~ISideWorkers() = default;
  virtual void StopCaptureClock() = 0;
  virtual void StopBmsReader() = 0;
  virtual void CloseIcpPort() = 0;
};

// --- stand-ins ---------------------------------------------------------------------------------------------

class NullServerCore final : public IServerCore {
 public:
  // 1 keeps the datagram thread running; the core that is missing would render and fan the export out here.
  int OnDcsData(SocketHandle, const PacketHeader&, uint8_t*, int, const Ipv4Endpoint&) override { return 1; }
  int OnDcsConnected(SocketHandle) override { return 1; }
  int OnDcsPaused(SocketHandle) override { return 1; }
  int OnDcsResumed(SocketHandle) override { return 1; }
  int OnDcsDisconnected(SocketHandle) override { return 1; }
  int OnPlaneChanged(int) override { return 1; }
  int OnClientAccepted(SocketHandle) override { return 1; }
  int OnClientData(SocketHandle, const uint8_t*, int) override { return 1; }
  int OnClientClosed(SocketHandle) override { return 1; }
  void SendClosingPackets() override {}
};

class NullClientServer final : public IClientServer {
 public:
  bool IsRunning() const override { return false; }
  bool StartOnFreePort() override { return false; }
  uint16_t GetPort() const override { return 0; }
  void Close(int) override {}
};

class NullInstallations final : public IInstallations {
 public:
  int GetInstallationCount(bool) override { return 0; }
  int RestoreInstallations() override { return 0; }
  void RestoreGameCaption() override {}
};

class NullSideWorkers final : public ISideWorkers {
 public:
  void StopCaptureClock() override {}
  void StopBmsReader() override {}
  void CloseIcpPort() override {}
};

}  // namespace kestrune
