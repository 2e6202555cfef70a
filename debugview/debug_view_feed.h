#pragma once
// DebugViewFeed: what the display fan-out calls on the simulator link's thread, and what the debug dialog takes on
// the user-interface thread.
//
// The fan-out asks IsDebugViewVisible before each parsed export and calls UpdateDebugView only while the view is
// visible. UpdateDebugView copies the export (BuildDebugExport), puts it in the mailbox and wakes the window once;
// it never waits for the window. The window takes the newest waiting export of each display when it runs
// (TakeUpdates).
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "debugview/debug_export.h"

namespace kestrune::debugview {

// Ctrl+Shift+D shows the debug view and hides it again: a key press of virtual key `key` while Ctrl and Shift are
// held. The main window toggles the view on it, and the dialog passes it on to the main window unhandled, so the
// key works whichever of the two has the focus.
constexpr bool IsShowHideKey(unsigned key, bool ctrlHeld, bool shiftHeld) {
  return key == 'D' && ctrlHeld && shiftHeld;
}

class DebugViewFeed {
 public:
  // wake runs on the link thread when an export waits and none waited before; the dialog posts itself a message.
  explicit DebugViewFeed(std::function<void()> wake = {}) : wake_(std::move(wake)) {}
  void SetWake(std::function<void()> wake) { wake_ = std::move(wake); }

  // Set by the window when it is shown or hidden.
  void SetVisible(bool visible) { visible_.store(visible); }
  bool IsDebugViewVisible() const { return visible_.load(); }

  void UpdateDebugView(const PacketHeader& header, const IndicationNode* list, const uint8_t* data, int length);
  // Every waiting export, in the order of arrival; the window applies them all.
  std::vector<DebugExport> TakeUpdates() { return mailbox_.Take(); }

 private:
  std::function<void()> wake_;
  std::atomic<bool> visible_{false};
  DebugExportMailbox mailbox_;
};

}  // namespace kestrune::debugview
