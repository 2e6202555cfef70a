#include "net/base_socket.h"

#include <chrono>
#include <system_error>
#include <vector>

#include "base/number_format.h"

namespace kestrune {
namespace {

// The slice in which a waiting Close looks at its threads again (and runs the wait pump).
constexpr int kWaitSliceMs = 10;

int ThreadErrorCode(const std::system_error& error) { return error.code().value(); }

}  // namespace

IBaseSocket::IBaseSocket() {
  if (!InitWinsock()) SetErrorString(kWinsockInitErrorText);
}

IBaseSocket::~IBaseSocket() { StopAndJoin(kDestructorCloseWaitSeconds); }

bool IBaseSocket::OnAccept(SocketHandle, void**) { return true; }

void IBaseSocket::OnDisconnect(SocketHandle, void**) {}

void IBaseSocket::Close(int secondsToWait) { StopAndJoin(secondsToWait); }

bool IBaseSocket::StartTcpServer(uint16_t port, uint32_t bindAddress) {
  return StartServer(ServerKind::Tcp, port, bindAddress);
}

bool IBaseSocket::StartUdpServer(uint16_t port, uint32_t bindAddress) {
  return StartServer(ServerKind::Udp, port, bindAddress);
}

bool IBaseSocket::StartServer(ServerKind kind, uint16_t port, uint32_t bindAddress) {
  Close(kCloseWaitSeconds);
  if (worker_.joinable()) {
    // Only a start from inside one of this object's own hooks gets here: its worker is the calling thread.
    SetErrorString("the server cannot be restarted from its own worker thread");
    return false;
  }

  SocketHandle socket = kind == ServerKind::Tcp ? CreateTcpSocket() : CreateUdpSocket();
  if (socket == kInvalidSocket) return FailStart(LastSocketError());
  int error = BindSocket(socket, {bindAddress, port});
  if (error == 0 && kind == ServerKind::Tcp) error = ListenSocket(socket);
  if (error != 0) {
    CloseSocket(socket);
    return FailStart(error);
  }
  {
    std::unique_lock<std::shared_mutex> guard(socketLock_);
    socket_.store(socket);
  }

  state_.exchange(static_cast<int64_t>(SocketState::Running));
  {
    std::lock_guard<std::mutex> guard(threadsLock_);
    workerDone_ = false;
  }
  try {
    worker_ = std::thread([this, kind] {
      if (kind == ServerKind::Tcp) {
        AcceptLoop();
      } else {
        DatagramLoop();
      }
      {
        std::lock_guard<std::mutex> guard(threadsLock_);
        workerDone_ = true;
      }
      threadsChanged_.notify_all();
    });
  } catch (const std::system_error& failure) {
    {
      std::lock_guard<std::mutex> guard(threadsLock_);
      workerDone_ = true;
    }
    return FailStart(ThreadErrorCode(failure));
  }
  return true;
}

bool IBaseSocket::FailStart(int errorCode) {
  SetErrorText(errorCode);
  Close(kCloseWaitSeconds);
  return false;
}

void IBaseSocket::StopAndJoin(int secondsToWait) {
  state_.exchange(static_cast<int64_t>(SocketState::Stopping));
  const std::thread::id self = std::this_thread::get_id();

  if (worker_.joinable() && worker_.get_id() != self) {
    WaitUntil([this] { return workerDone_; }, secondsToWait, "the worker thread");
    worker_.join();
  }

  // The accept thread has ended, so no connection thread starts any more. Each one sees the state within one
  // poll, reports its disconnect and ends.
  std::list<std::unique_ptr<Connection>> finished;
  {
    std::unique_lock<std::mutex> guard(threadsLock_);
    bool selfIsConnection = false;
    for (const auto& connection : connections_) {
      if (connection->thread.get_id() == self) selfIsConnection = true;
    }
    const int remaining = selfIsConnection ? 1 : 0;
    guard.unlock();
    WaitUntil([this, remaining] { return liveConnections_ <= remaining; }, secondsToWait, "a connection thread");
    guard.lock();
    for (auto it = connections_.begin(); it != connections_.end();) {
      if ((*it)->thread.get_id() == self) {
        ++it;
        continue;
      }
      finished.push_back(std::move(*it));
      it = connections_.erase(it);
    }
  }
  for (auto& connection : finished) {
    if (connection->thread.joinable()) connection->thread.join();
  }

  if (!worker_.joinable() || worker_.get_id() != self) CloseServerSocket();
}

void IBaseSocket::WaitUntil(const std::function<bool()>& done, int secondsToWait, const char* what) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(secondsToWait < 0 ? 0 : secondsToWait);
  bool lateReported = false;
  std::unique_lock<std::mutex> guard(threadsLock_);
  while (!done()) {
    if (waitPump_) {
      guard.unlock();
      waitPump_(kWaitSliceMs);
      guard.lock();
    } else {
      threadsChanged_.wait_for(guard, std::chrono::milliseconds(kWaitSliceMs));
    }
    if (!lateReported && std::chrono::steady_clock::now() >= deadline) {
      // A hook is still running. Ending the thread by force would leave locks held and objects half changed, so
      // the wait goes on until the hook returns.
      lateReported = true;
      std::string text = what;
      text += " did not stop within ";
      AppendInt(text, secondsToWait);
      text += " s; still waiting for it";
      SetErrorString(std::move(text));
    }
  }
}

void IBaseSocket::CloseServerSocket() {
  std::unique_lock<std::shared_mutex> guard(socketLock_);
  SocketHandle socket = socket_.load();
  CloseSocket(socket);
  socket_.store(kInvalidSocket);
}

void IBaseSocket::SetErrorText(int errorCode) {
  if (errorCode != 0) SetErrorString(FormatErrorText(errorCode));
}

void IBaseSocket::SetErrorString(std::string text) {
  std::lock_guard<std::mutex> guard(errorLock_);
  lastError_ = std::move(text);
}

std::string IBaseSocket::GetLastErrorText() const {
  std::lock_guard<std::mutex> guard(errorLock_);
  return lastError_;
}

std::optional<uint16_t> IBaseSocket::GetBoundPort() const {
  return WithSocket([](SocketHandle socket) -> std::optional<uint16_t> {
    if (socket == kInvalidSocket) return std::nullopt;
    const std::optional<Ipv4Endpoint> local = LocalEndpoint(socket);
    if (!local) return std::nullopt;
    return local->port;
  });
}

int IBaseSocket::GetConnectionCount() const {
  std::lock_guard<std::mutex> guard(threadsLock_);
  return liveConnections_;
}

void IBaseSocket::AcceptLoop() {
  if (OnThreadStart()) {
    const SocketHandle listening = socket_.load();
    while (IsRunning()) {
      const WaitResult wait = WaitReadable(listening, kPollIntervalMs);
      JoinFinishedConnections();
      if (wait == WaitResult::TimedOut) continue;
      if (!IsRunning()) break;
      if (wait == WaitResult::Failed) {
        SetErrorText(LastSocketError());
        break;
      }
      const SocketHandle client = AcceptSocket(listening);
      if (client == kInvalidSocket) continue;
      void* userData = nullptr;
      if (!OnAccept(client, &userData)) {
        SocketHandle refused = client;
        CloseSocket(refused);
        continue;
      }
      StartConnection(client, userData);
    }
    CloseServerSocket();
  }
  OnThreadEnd();
}

void IBaseSocket::StartConnection(SocketHandle client, void* userData) {
  auto connection = std::make_unique<Connection>();
  Connection* record = connection.get();
  int threadError = 0;
  {
    // Held while the thread starts, so it cannot finish and count itself out before it was counted in.
    std::lock_guard<std::mutex> guard(threadsLock_);
    try {
      record->thread = std::thread(&IBaseSocket::ConnectionLoop, this, client, userData, record);
      ++liveConnections_;
      connections_.push_back(std::move(connection));
      return;
    } catch (const std::system_error& failure) {
      threadError = ThreadErrorCode(failure);
    }
  }
  // OnAccept has run for this client and may have registered it or given it user data; the disconnect lets the
  // derived class undo that before the socket is closed.
  SetErrorText(threadError);
  OnDisconnect(client, &userData);
  SocketHandle unserved = client;
  CloseSocket(unserved);
}

void IBaseSocket::ConnectionLoop(SocketHandle client, void* userData, Connection* connection) {
  {
    std::vector<uint8_t> buffer(static_cast<size_t>(kReceiveBufferSize) + 1);
    while (IsRunning()) {
      const WaitResult wait = WaitReadable(client, kPollIntervalMs);
      if (wait == WaitResult::TimedOut) continue;
      if (wait == WaitResult::Failed) {
        SetErrorText(LastSocketError());
        break;
      }
      const int count = ReceiveBytes(client, buffer.data(), kReceiveBufferSize);
      // A client socket may be non-blocking (its sends never wait): a wake-up without data is no end.
      if (count < 0 && IsWouldBlockError(LastSocketError())) continue;
      if (count <= 0) break;
      if (!OnReceive(client, &userData, buffer.data(), count, nullptr)) break;
    }
    OnDisconnect(client, &userData);
    CloseSocket(client);
  }
  {
    std::lock_guard<std::mutex> guard(threadsLock_);
    connection->done = true;
    --liveConnections_;
  }
  threadsChanged_.notify_all();
}

void IBaseSocket::JoinFinishedConnections() {
  std::list<std::unique_ptr<Connection>> finished;
  {
    std::lock_guard<std::mutex> guard(threadsLock_);
    for (auto it = connections_.begin(); it != connections_.end();) {
      if ((*it)->done) {
        finished.push_back(std::move(*it));
        it = connections_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& connection : finished) connection->thread.join();
}

void IBaseSocket::DatagramLoop() {
  if (OnThreadStart()) {
    const SocketHandle socket = socket_.load();
    std::vector<uint8_t> buffer(static_cast<size_t>(kReceiveBufferSize) + 1);
    while (IsRunning()) {
      const WaitResult wait = WaitReadable(socket, kPollIntervalMs);
      if (wait == WaitResult::TimedOut) continue;
      if (!IsRunning()) break;
      if (wait == WaitResult::Failed) {
        SetErrorText(LastSocketError());
        break;
      }
      void* userData = nullptr;
      Ipv4Endpoint sender;
      const int count = ReceiveDatagram(socket, buffer.data(), kReceiveBufferSize, sender);
      if (!OnReceive(socket, &userData, buffer.data(), count, count >= 0 ? &sender : nullptr)) break;
    }
    CloseServerSocket();
  }
  OnThreadEnd();
}

}  // namespace kestrune
