#include "mainwnd/model/activity_blink.h"

namespace kestrune {

void ActivityBlink::BlinkOutgoing() {
  std::lock_guard<std::mutex> guard(lock_);
  if (active_ && direction_ == Direction::Outgoing) return;
  direction_ = Direction::Outgoing;
  counter_ = 0;
  active_ = true;
}

void ActivityBlink::BlinkIncoming() {
  std::lock_guard<std::mutex> guard(lock_);
  if (active_) return;
  direction_ = Direction::Incoming;
  counter_ = kFrames;
  active_ = true;
}

std::optional<int> ActivityBlink::Step() {
  std::lock_guard<std::mutex> guard(lock_);
  if (!active_) {
    // Put the rows back on frame 0 once after a blink; nothing to redraw while idle.
    if (counter_ == 0) return std::nullopt;
    counter_ = 0;
    return 0;
  }
  if (direction_ == Direction::Outgoing) {
    if (++counter_ >= kFrames) {
      counter_ = 0;
      active_ = false;
    }
  } else if (--counter_ < 0) {
    counter_ = kFrames;
    active_ = false;
  }
  if (counter_ >= 0 && counter_ < kFrames) return counter_;
  return std::nullopt;
}

}  // namespace kestrune
