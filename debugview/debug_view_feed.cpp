#include "debugview/debug_view_feed.h"

namespace kestrune::debugview {

void DebugViewFeed::UpdateDebugView(const PacketHeader& header, const IndicationNode* list, const uint8_t* data,
                                    int length) {
  if (!IsDebugViewVisible()) return;
  if (mailbox_.Offer(BuildDebugExport(header, list, data, length)) && wake_) wake_();
}

}  // namespace kestrune::debugview
