#pragma once
// The capture stream's recipients over the server's client list: clients are chosen under the client-list lock,
// and each frame is handed to the client record's sender like every other packet of the server. The hand-over
// never waits for a phone: a frame that a slow phone has not started yet is replaced by the next one.
#include "capture/capture_stream.h"
#include "server/client_list.h"

namespace kestrune {

class ClientListCaptureRecipients final : public ICaptureRecipients {
 public:
  explicit ClientListCaptureRecipients(ClientList& clients) : clients_(clients) {}

  CaptureWanted Registered(int64_t plane) override;
  void SendFrame(int64_t plane, int viewport, std::span<const uint8_t> packet) override;

 private:
  ClientList& clients_;
};

}  // namespace kestrune
