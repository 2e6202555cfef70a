#pragma once
// IBaseSocket: one server socket and its worker thread, the base of the UDP simulator-link server, the TCP client
// server and the discovery broadcaster.
//
// Started as a TCP server, the worker (the accept thread) accepts connections and runs one connection thread per
// client; started as a UDP server, the worker (the datagram thread) receives datagrams. Every event reaches the
// derived class as a virtual hook called on a worker thread.
//
// Threads are never ended by force. Each loop looks at the state at least every 20 ms and leaves when it is no
// longer running; Close waits for the worker and for every connection thread and joins them. While a hook is
// still running, Close waits for it to return: the wait time given to Close is when the delay is recorded as the
// last error, not when a thread is abandoned. A waiting thread that must keep its window responsive installs a
// wait pump (SetWaitPump).
//
// A derived class whose hooks use its own members must call Close in its own destructor: by the time the base
// destructor runs, the derived part is gone and no worker may call into it any more.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>

#include "net/socket_api.h"

namespace kestrune {

// Run state of an IBaseSocket. It stays Stopping from Close until the next start.
enum class SocketState : int64_t { Idle = 0, Running = 1, Stopping = 2 };

// Size of the receive buffer of each worker and connection thread, allocated once per thread. The buffer has one
// byte more, so a receiver may always write a terminating zero right after the bytes it was given.
inline constexpr int kReceiveBufferSize = 409620;
// Longest time a worker waits in one poll before it looks at the state again.
inline constexpr int kPollIntervalMs = 20;
// The waits that the starts and the program's shutdown give Close, and the one the destructor gives it.
inline constexpr int kCloseWaitSeconds = 5;
inline constexpr int kDestructorCloseWaitSeconds = 2;
// The last error after Windows Sockets failed to start (the program's own text).
inline constexpr char kWinsockInitErrorText[] = "Windosck initialize error";

// Called again and again while Close waits for worker threads, each call returning within maxWaitMs. The window
// layer passes one that dispatches sent messages, so a worker blocked in a cross-thread call to a window of the
// waiting thread can finish.
using WaitPump = std::function<void(int maxWaitMs)>;

class IBaseSocket {
 public:
  IBaseSocket();
  virtual ~IBaseSocket();
  IBaseSocket(const IBaseSocket&) = delete;
  IBaseSocket& operator=(const IBaseSocket&) = delete;

  // Stops the worker and every connection thread, joins them and closes the server socket. The state becomes
  // Stopping. May be called from a hook: the calling thread itself is then left to end after its hook returns and
  // is joined by the next Close, start or the destructor.
  virtual void Close(int secondsToWait);

  // (Re)start as a server on the port; false on any failure, with the last error set and the object closed.
  // The TCP server listens on every local address unless told otherwise; the UDP server binds the loopback
  // address unless told otherwise. Port 0 lets the system choose (see GetBoundPort).
  bool StartTcpServer(uint16_t port, uint32_t bindAddress = kAnyAddress);
  bool StartUdpServer(uint16_t port, uint32_t bindAddress = kLoopbackAddress);

  SocketState GetState() const { return static_cast<SocketState>(state_.load()); }

  // When the code is not 0, the last error becomes its system text.
  void SetErrorText(int errorCode);
  std::string GetLastErrorText() const;

  // The server socket, kInvalidSocket when there is none.
  SocketHandle GetSocket() const { return socket_.load(); }
  // The local port the server socket is bound to, while it is open.
  std::optional<uint16_t> GetBoundPort() const;
  // The number of connection threads that have not ended yet.
  int GetConnectionCount() const;

  // Installs the pump that Close runs while it waits; set it from the thread that will close the object.
  void SetWaitPump(WaitPump pump) { waitPump_ = std::move(pump); }

 protected:
  // Hooks, called on worker threads. See the class comment for the threads that call each.
  // Called on the accept or datagram thread before its loop; false skips the loop.
  virtual bool OnThreadStart() { return true; }
  // Called on the accept or datagram thread when it is about to end.
  virtual void OnThreadEnd() {}
  // A client connected (accept thread). *userData is null on entry; what the hook leaves there is handed to every
  // later hook of the connection. False refuses the client.
  virtual bool OnAccept(SocketHandle client, void** userData);
  // Bytes arrived. For a TCP client: its socket, no sender; false closes that client. For a datagram: the server
  // socket, a fresh null *userData, the sender; a negative count is a failed receive with no sender; false ends the
  // datagram thread. `data` holds exactly `count` bytes, followed by at least one byte that the hook may
  // overwrite; it is valid only during the call.
  virtual bool OnReceive(SocketHandle socket, void** userData, uint8_t* data, int count,
                         const Ipv4Endpoint* sender) = 0;
  // A client connection ended; called once per connection, before its socket is closed: on the connection's own
  // thread, or on the accept thread when the connection thread could not be started.
  virtual void OnDisconnect(SocketHandle client, void** userData);

  // Runs fn(serverSocket) while holding off every close of the server socket, so a send from any thread never
  // reaches a socket that was closed (or a handle that was reused) meanwhile.
  template <class Fn>
  auto WithSocket(Fn&& fn) const {
    std::shared_lock<std::shared_mutex> guard(socketLock_);
    return fn(socket_.load());
  }

 private:
  struct Connection {
    std::thread thread;
    bool done = false;  // guarded by threadsLock_
  };
  enum class ServerKind { Tcp, Udp };

  bool StartServer(ServerKind kind, uint16_t port, uint32_t bindAddress);
  bool FailStart(int errorCode);
  void StopAndJoin(int secondsToWait);
  void WaitUntil(const std::function<bool()>& done, int secondsToWait, const char* what);
  void CloseServerSocket();
  void SetErrorString(std::string text);

  void AcceptLoop();
  void DatagramLoop();
  void StartConnection(SocketHandle client, void* userData);
  void ConnectionLoop(SocketHandle client, void* userData, Connection* connection);
  void JoinFinishedConnections();
  bool IsRunning() const { return GetState() == SocketState::Running; }

  std::atomic<SocketHandle> socket_{kInvalidSocket};
  mutable std::shared_mutex socketLock_;  // held shared by senders, exclusively by whoever closes the socket
  std::thread worker_;
  std::atomic<int64_t> state_{static_cast<int64_t>(SocketState::Idle)};

  mutable std::mutex errorLock_;
  std::string lastError_;

  mutable std::mutex threadsLock_;
  std::condition_variable threadsChanged_;
  bool workerDone_ = true;
  int liveConnections_ = 0;
  std::list<std::unique_ptr<Connection>> connections_;

  WaitPump waitPump_;
};

}  // namespace kestrune
