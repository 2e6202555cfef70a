#pragma once
// DebugExport: one parsed display export as the debug view keeps it, an owned copy of everything the view needs.
//
// The simulator link's thread builds it from the parser's list and the raw bytes, and hands it to the
// user-interface thread; the link thread's list and buffer are reused as soon as it returns. DebugExportMailbox is
// the hand-over: the link thread never waits on the window. The export script sends every registered display back
// to back, so the mailbox keeps the newest waiting export of each display (device and plane): when exports come
// faster than the window takes them, only older exports of the same display are dropped.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "indication/indication.h"
#include "net/packet_header.h"

namespace kestrune::debugview {

// The row table's size: an export of more elements shows the first ones.
inline constexpr size_t kMaxDebugRows = 1000;
// Names and values pass through a working buffer of this size (text and a terminating zero): longer ones are cut.
inline constexpr size_t kWorkingBufferSize = 4096;
inline constexpr size_t kMaxElementTextBytes = kWorkingBufferSize - 1;
// Displays whose exports may wait at once. The script exports a handful; should more (device, plane) pairs arrive
// before the window takes them, the display that has waited longest gives way, so the mailbox stays bounded.
inline constexpr size_t kMaxWaitingDisplays = 16;

struct DebugElement {
  std::string name;
  bool hasValue = false;
  std::string value;  // the value's lines joined by line feeds
  uint16_t lineCount = 0;
  uint16_t lineEndMask = 0;
  int32_t depthDelta = 0;
};

struct DebugExport {
  int device = 0;
  int plane = 0;
  std::vector<DebugElement> elements;  // at most kMaxDebugRows
  std::vector<uint8_t> raw;            // the export's bytes, line ends already turned into zero bytes
};

// Copies what the view shows of one export. Elements past the 1,000th are dropped; names and values longer than
// the working buffer are cut to it. A negative length, or null data, gives no raw bytes.
DebugExport BuildDebugExport(const PacketHeader& header, const IndicationNode* first, const uint8_t* data, int length);

// One slot per display between the link thread and the user-interface thread.
class DebugExportMailbox {
 public:
  // Puts an export in its display's slot, replacing an export of the same device and plane that is still waiting;
  // the exports wait in the order of their arrival. True when nothing waited, that is when the caller must wake the
  // user-interface thread; waiting exports already have their wake-up on the way.
  bool Offer(DebugExport update);
  // Takes every waiting export, oldest arrival first.
  std::vector<DebugExport> Take();

 private:
  std::mutex mutex_;
  std::vector<DebugExport> pending_;  // at most one per display, at most kMaxWaitingDisplays
};

}  // namespace kestrune::debugview
