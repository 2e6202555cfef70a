#pragma once
// The activity blink of the adapter list: its row images run through frames 1 to 9 and back to 0 after a
// discovery broadcast (outgoing), and from 9 down to 0 when data arrives (incoming). Blink requests come from
// worker threads; the 30 ms step runs on the user-interface thread.
#include <mutex>
#include <optional>

namespace kestrune {

class ActivityBlink {
 public:
  static constexpr int kFrames = 10;

  // Starts an outgoing blink, replacing a running incoming one; an outgoing blink that runs goes on.
  void BlinkOutgoing();
  // Starts an incoming blink unless any blink runs.
  void BlinkIncoming();
  // One 30 ms step: the frame to give every adapter-list row now, or none when the images stay as they are.
  std::optional<int> Step();

 private:
  enum class Direction { Outgoing, Incoming };

  std::mutex lock_;
  Direction direction_ = Direction::Outgoing;
  bool active_ = false;
  int counter_ = 0;
};

}  // namespace kestrune
