#include "net/server_core.h"

#include <algorithm>
#include <chrono>

namespace kestrune {
namespace {

constexpr auto kLinkEvaluationPeriod = std::chrono::milliseconds(1000);
constexpr auto kPresencePeriod = std::chrono::milliseconds(1500);

}  // namespace

ServerCore::ServerCore(ServerCoreOptions options)
    : options_(std::move(options)),
      udp_(events_, plane_),
      events_(udp_, plane_, joystick_, options_.effects),
      tcp_(events_) {
  if (options_.discoveryAdapters) {
    discovery_ = std::make_unique<UdpClientBroadcast>(std::move(options_.discoveryAdapters));
    discovery_->SetDestination(options_.discoveryDestination);
  }
}

ServerCore::~ServerCore() { Stop(); }

bool ServerCore::Start() {
  events_.SetHandlersEnabled(true);
  const bool udpOpen = options_.udpPort == 0 ? udp_.StartOnFreePort() : udp_.Start(options_.udpPort);
  udpStarted_.store(udpOpen);
  bool tcpOpen;
  if (options_.tcpPort == 0 && options_.tcpBindAddress == kAnyAddress) {
    tcpOpen = tcp_.StartOnFreePort();
  } else if (options_.tcpPort == 0) {
    // The first free port of the range, on the given address.
    tcpOpen = false;
    for (uint16_t port = kFirstServerPort; port <= kLastServerPort && !tcpOpen; ++port) {
      tcpOpen = tcp_.Start(port, options_.tcpBindAddress);
    }
  } else {
    tcpOpen = tcp_.Start(options_.tcpPort, options_.tcpBindAddress);
  }
  if (discovery_) discovery_->Init(options_.discoveryBasePort);
  if (options_.runTimers && udpOpen && tcpOpen) {
    std::lock_guard<std::mutex> guard(timerLock_);
    stopTimers_ = false;
    timers_ = std::thread([this] { TimerLoop(); });
  }
  return udpOpen && tcpOpen;
}

void ServerCore::Stop() {
  events_.SetHandlersEnabled(false);
  {
    std::lock_guard<std::mutex> guard(timerLock_);
    stopTimers_ = true;
  }
  timerWake_.notify_all();
  if (timers_.joinable()) timers_.join();
  udp_.Close(kCloseWaitSeconds);
  tcp_.Close(kCloseWaitSeconds);
  udpStarted_.store(false);
  if (discovery_) discovery_->Close(0);
}

uint16_t ServerCore::UdpPort() const { return udp_.GetBoundPort().value_or(udp_.GetPort()); }
uint16_t ServerCore::TcpPort() const { return tcp_.GetBoundPort().value_or(tcp_.GetPort()); }

void ServerCore::BroadcastPresence() {
  if (!discovery_ || !events_.HandlersEnabled() || !udpStarted_.load()) return;
  discovery_->Send(BuildDiscoveryPacket(tcp_.GetPort()));
}

void ServerCore::TimerLoop() {
  using Clock = std::chrono::steady_clock;
  auto nextLink = Clock::now() + kLinkEvaluationPeriod;
  auto nextPresence = Clock::now() + kPresencePeriod;
  std::unique_lock<std::mutex> guard(timerLock_);
  while (!stopTimers_) {
    timerWake_.wait_until(guard, std::min(nextLink, nextPresence), [this] { return stopTimers_; });
    if (stopTimers_) break;
    const auto now = Clock::now();
    guard.unlock();
    if (now >= nextLink) {
      EvaluateLink();
      nextLink += kLinkEvaluationPeriod;
    }
    if (now >= nextPresence) {
      BroadcastPresence();
      events_.RefreshClientList();
      nextPresence += kPresencePeriod;
    }
    guard.lock();
  }
}

}  // namespace kestrune
