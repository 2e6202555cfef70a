#include "capture/client_list_recipients.h"

namespace kestrune {

CaptureWanted ClientListCaptureRecipients::Registered(int64_t plane) {
  CaptureWanted wanted;
  auto clients = clients_.Lock();
  for (const ClientRecord& record : clients) {
    if (record.planeId != plane || record.IsClosing()) continue;
    wanted.mfcd1 = wanted.mfcd1 || record.HasDevice(kCaptureViewport1);
    wanted.mfcd2 = wanted.mfcd2 || record.HasDevice(kCaptureViewport2);
  }
  return wanted;
}

void ClientListCaptureRecipients::SendFrame(int64_t plane, int viewport, std::span<const uint8_t> packet) {
  // Under the lock a record cannot go away while its sender takes the frame; the sender never waits for the
  // phone, so the lock is held only for the hand-over.
  auto clients = clients_.Lock();
  for (ClientRecord& record : clients) {
    if (record.planeId == plane && record.HasDevice(viewport) && !record.IsClosing()) record.Send(packet);
  }
}

}  // namespace kestrune
