// kestrune-host: the server core without a window. It opens the simulator link (UDP) and the client server (TCP),
// announces itself with the discovery packet, and serves the simulated cockpit's displays to the clients with the
// real CDU and DED renderers.
//
//   kestrune-host [--udp-port N] [--tcp-port N] [--any-address] [--discovery loopback|system|off]
//                 [--discovery-port N] [--quiet]
//
// The first line on standard output is "udp=<port> tcp=<port>", written once both servers are open. The host runs
// until its standard input closes or Ctrl-C, then shuts down and exits with 0.
//
// Traffic stays on this machine unless asked otherwise: the client server listens on 127.0.0.1 (--any-address
// listens on every address), and discovery goes through a loopback adapter to 127.0.0.1 (--discovery system
// broadcasts to 255.255.255.255 through every adapter, as the program does: run that only inside a network
// namespace of its own).
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "indication/display_lock.h"
#include "server/server_core.h"

namespace {

using namespace kestrune;

std::atomic<bool> g_stop{false};

extern "C" void OnInterrupt(int) { g_stop.store(true); }

int Usage(const char* message) {
  std::fprintf(stderr, "kestrune-host: %s\n", message);
  std::fprintf(stderr,
               "usage: kestrune-host [--udp-port N] [--tcp-port N] [--any-address] "
               "[--discovery loopback|system|off] [--discovery-port N] [--quiet]\n");
  return 2;
}

std::optional<uint16_t> ReadPort(const char* text) {
  if (text == nullptr || *text == 0) return std::nullopt;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != 0 || value < 0 || value > 65535) return std::nullopt;
  return static_cast<uint16_t>(value);
}

// Reports the plane changes on standard error, so the demo shows what the server serves.
class PrintedEffects final : public IFanOutEffects {
 public:
  void Attach(const DisplayFanOut* fanOut) { fanOut_ = fanOut; }
  void PostPlaneStatus(bool) override {
    if (fanOut_ != nullptr && !quiet) std::fprintf(stderr, "kestrune-host: plane %s\n", fanOut_->CurrentPlaneName().c_str());
  }
  void StartCapture() override {
    if (!quiet) std::fprintf(stderr, "kestrune-host: export script connected\n");
  }
  void StopCapture() override {
    if (!quiet) std::fprintf(stderr, "kestrune-host: export script gone\n");
  }
  bool quiet = false;

 private:
  const DisplayFanOut* fanOut_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  ServerCoreOptions options;
  options.tcpBindAddress = kLoopbackAddress;
  std::string discovery = "loopback";
  PrintedEffects effects;

  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (word == "--udp-port" || word == "--tcp-port" || word == "--discovery-port") {
      const std::optional<uint16_t> port = ReadPort(value);
      if (!port) return Usage("a port must be 0 to 65535");
      if (word == "--udp-port") options.udpPort = *port;
      if (word == "--tcp-port") options.tcpPort = *port;
      if (word == "--discovery-port") options.discoveryBasePort = *port;
      ++i;
    } else if (word == "--discovery") {
      if (value == nullptr) return Usage("--discovery needs loopback, system or off");
      discovery = value;
      if (discovery != "loopback" && discovery != "system" && discovery != "off") {
        return Usage("--discovery needs loopback, system or off");
      }
      ++i;
    } else if (word == "--any-address") {
      options.tcpBindAddress = kAnyAddress;
    } else if (word == "--quiet") {
      effects.quiet = true;
    } else {
      return Usage("unknown option");
    }
  }
  if (discovery == "loopback") {
    options.discoveryAdapters = std::make_unique<LoopbackAdapterSource>();
    options.discoveryDestination = kLoopbackAddress;
  } else if (discovery == "system") {
    options.discoveryAdapters = MakeSystemAdapterSource();
  }
  options.effects = &effects;

  InitDisplayLock();
  int result = 0;
  {
    ServerCore core(std::move(options));
    effects.Attach(&core.FanOut());
    if (!core.Start()) {
      std::fprintf(stderr, "kestrune-host: could not open the servers (udp=%u tcp=%u)\n", core.UdpPort(),
                   core.TcpPort());
      result = 1;
    } else {
      std::printf("udp=%u tcp=%u\n", core.UdpPort(), core.TcpPort());
      std::fflush(stdout);

      std::signal(SIGINT, OnInterrupt);
      std::signal(SIGTERM, OnInterrupt);
      // Standard input is read on a thread of its own; its end (or Ctrl-C) stops the host. The thread may still
      // sit in its read when the process ends after a Ctrl-C, which is harmless.
      std::thread([] {
        char buffer[256];
        while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
        }
        g_stop.store(true);
      }).detach();
      while (!g_stop.load()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      core.Stop();
      if (!effects.quiet) std::fprintf(stderr, "kestrune-host: stopped\n");
    }
  }
  DeleteDisplayLock();
  return result;
}
