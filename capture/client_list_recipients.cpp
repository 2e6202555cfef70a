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
  // Under the lock a record cannot go away while it is sent to; a client that does not take the frame within
  // the send time-out is closed by its record, so it holds the others up once at most.
  auto clients = clients_.Lock();
  for (ClientRecord& record : clients) {
    if (record.planeId == plane && record.HasDevice(viewport) && !record.IsClosing()) record.Send(packet);
  }
}

}  // namespace kestrune
