#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the update check's tests and screenshots: each path has a canned
// reply, which may announce a Content-Length other than what it sends, send its body in small pieces, or cut
// the connection part-way. One request per connection; the server closes it after the reply.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "net/socket_api.h"

namespace kestrune {

struct HttpReply {
  int status = 200;
  std::string body;
  std::optional<uint64_t> contentLength;  // announced; the body's size when not set
  bool omitContentLength = false;
  size_t sendOnly = SIZE_MAX;  // bytes of the body sent before the connection is closed
  size_t pieceSize = 0;        // 0: the body in one write; otherwise pieces with a short pause between them
};

// A reply of status 200 with the body, sent whole (or in pieces of pieceSize bytes).
inline HttpReply OkReply(std::string body, size_t pieceSize = 0) {
  HttpReply reply;
  reply.body = std::move(body);
  reply.pieceSize = pieceSize;
  return reply;
}

class TestHttpServer {
 public:
  TestHttpServer();
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  bool Listening() const { return listening_ != kInvalidSocket; }
  uint16_t Port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string BaseUrl() const;
  // The reply for a path such as "/mobile/Kestrunex64.txt"; other paths get 404.
  void Set(const std::string& path, HttpReply reply);
  int Requests(const std::string& path) const;

 private:
  void Serve();
  void Answer(SocketHandle client);

  SocketHandle listening_ = kInvalidSocket;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::map<std::string, HttpReply> replies_;
  std::map<std::string, int> requests_;
  std::thread thread_;
};

}  // namespace kestrune
