#include "tools/updateserver/test_http_server.h"

#include <chrono>

#include "base/number_format.h"

namespace kestrune {
namespace {

constexpr int kPollMs = 50;
constexpr size_t kMaxRequest = 16384;

bool SendText(SocketHandle socket, const std::string& text) {
  return SendAll(socket, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The path of "GET <path> HTTP/1.1"; empty for anything else.
std::string RequestPath(const std::string& request) {
  if (request.rfind("GET ", 0) != 0) return {};
  const size_t end = request.find(' ', 4);
  return end == std::string::npos ? std::string() : request.substr(4, end - 4);
}

}  // namespace

TestHttpServer::TestHttpServer() {
  if (!InitWinsock()) return;
  SocketHandle socket = CreateTcpSocket();
  if (socket == kInvalidSocket) return;
  if (BindSocket(socket, {kLoopbackAddress, 0}) != 0 || ListenSocket(socket) != 0) {
    CloseSocketPlain(socket);
    return;
  }
  const auto local = LocalEndpoint(socket);
  port_ = local ? local->port : 0;
  listening_ = socket;
  thread_ = std::thread([this] { Serve(); });
}

TestHttpServer::~TestHttpServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  CloseSocketPlain(listening_);
}

std::string TestHttpServer::BaseUrl() const { return "http://127.0.0.1:" + FormatInt(port_); }

void TestHttpServer::Set(const std::string& path, HttpReply reply) {
  std::lock_guard lock(mutex_);
  replies_[path] = std::move(reply);
}

int TestHttpServer::Requests(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto it = requests_.find(path);
  return it == requests_.end() ? 0 : it->second;
}

void TestHttpServer::Serve() {
  while (!stop_) {
    if (WaitReadable(listening_, kPollMs) != WaitResult::Ready) continue;
    SocketHandle client = AcceptSocket(listening_);
    if (client == kInvalidSocket) continue;
    SetSendTimeout(client, 5000);
    Answer(client);
    ShutdownSocket(client);
    CloseSocketPlain(client);
  }
}

void TestHttpServer::Answer(SocketHandle client) {
  std::string request;
  uint8_t buffer[2048];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequest) {
    if (WaitReadable(client, 5000) != WaitResult::Ready) return;
    const int n = ReceiveBytes(client, buffer, sizeof buffer);
    if (n <= 0) return;
    request.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
  }
  const std::string path = RequestPath(request);
  HttpReply reply;
  {
    std::lock_guard lock(mutex_);
    ++requests_[path];
    const auto it = replies_.find(path);
    if (it == replies_.end()) {
      reply.status = 404;
      reply.body = "not found";
    } else {
      reply = it->second;
    }
  }
  std::string head = "HTTP/1.1 " + FormatInt(reply.status) + (reply.status == 200 ? " OK" : " Error") + "\r\n";
  head += "Content-Type: application/octet-stream\r\nConnection: close\r\n";
  if (!reply.omitContentLength) {
    head += "Content-Length: " + FormatInt(static_cast<int64_t>(reply.contentLength.value_or(reply.body.size()))) +
            "\r\n";
  }
  head += "\r\n";
  if (!SendText(client, head)) return;
  const std::string body = reply.body.substr(0, std::min(reply.sendOnly, reply.body.size()));
  const size_t piece = reply.pieceSize == 0 ? body.size() : reply.pieceSize;
  for (size_t at = 0; at < body.size(); at += piece) {
    if (!SendText(client, body.substr(at, piece))) return;
    if (reply.pieceSize != 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace kestrune
