#include "server/server_core.h"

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
      events_(udp_, plane_, options_.joystick != nullptr ? *options_.joystick : noJoystick_, options_.effects,
              options_.onClientData),
      tcp_(events_) {
  udp_.SetWaitPump(options_.waitPump);
  tcp_.SetWaitPump(options_.waitPump);
  if (options_.discoveryAdapters) {
    discovery_ = std::make_unique<UdpClientBroadcast>(std::move(options_.discoveryAdapters));
    discovery_->SetDestination(options_.discoveryDestination);
  }
}

ServerCore::~ServerCore() { Stop(); }

bool ServerCore::Start() {
  const bool udpOpen = StartLink();
  const bool tcpOpen = StartClientServer();
  InitDiscovery();
  if (options_.runTimers && udpOpen && tcpOpen) StartTimers();
  return udpOpen && tcpOpen;
}

bool ServerCore::StartLink() {
  if (IsLinkRunning()) return true;
  return options_.udpPort == 0 ? udp_.StartOnFreePort() : udp_.Start(options_.udpPort);
}

bool ServerCore::StartClientServer() {
  if (IsClientServerRunning()) return true;
  if (options_.tcpPort != 0) return tcp_.Start(options_.tcpPort, options_.tcpBindAddress);
  if (options_.tcpBindAddress == kAnyAddress) return tcp_.StartOnFreePort();
  // The first free port of the range, on the given address.
  for (uint16_t port = kFirstServerPort; port <= kLastServerPort; ++port) {
    if (tcp_.Start(port, options_.tcpBindAddress)) return true;
  }
  return false;
}

bool ServerCore::InitDiscovery() { return discovery_ && discovery_->Init(options_.discoveryBasePort); }

void ServerCore::Stop() {
  if (stopped_) return;
  stopped_ = true;
  DisableHandlers();
  StopTimers();
  udp_.Close(kCloseWaitSeconds);
  events_.SendClosingPackets();
  WaitForClientsIdle();
  Pause(kClosingPauseMs);  // time for the clients to read the closing packet
  tcp_.Close(kCloseWaitSeconds);
  if (discovery_) discovery_->Close(0);
}

void ServerCore::WaitForClientsIdle() {
  // Each client's writer finishes what waits, closing packet last, or closes a client that stalls for its send
  // time-out; the bound is that time-out and a little more, so a stalled phone cannot hold shutdown up.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kClientSendTimeoutMs + 100);
  while (!events_.AllClientsIdle() && std::chrono::steady_clock::now() < deadline) Pause(kIdlePollMs);
}

void ServerCore::Pause(int milliseconds) {
  if (options_.waitPump) {
    options_.waitPump(milliseconds);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint16_t ServerCore::UdpPort() const { return udp_.GetBoundPort().value_or(udp_.GetPort()); }
uint16_t ServerCore::TcpPort() const { return tcp_.GetBoundPort().value_or(tcp_.GetPort()); }

bool ServerCore::BroadcastPresence() {
  // Nothing at shutdown, and nothing to announce before the simulator link is open.
  if (!discovery_ || !HandlersEnabled() || !IsLinkRunning()) return false;
  discovery_->Send(BuildDiscoveryPacket(TcpPort()));
  return true;
}

void ServerCore::EvaluateLink() {
  if (HandlersEnabled()) udp_.UpdateLinkState(kLinkWindowSeconds);
}

void ServerCore::StartTimers() {
  std::lock_guard<std::mutex> guard(timerLock_);
  if (timers_.joinable()) return;
  stopTimers_ = false;
  timers_ = std::thread([this] { TimerLoop(); });
}

void ServerCore::StopTimers() {
  {
    std::lock_guard<std::mutex> guard(timerLock_);
    stopTimers_ = true;
  }
  timerWake_.notify_all();
  if (timers_.joinable()) timers_.join();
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
      RefreshClientList();
      nextPresence += kPresencePeriod;
    }
    guard.lock();
  }
}

}  // namespace kestrune
