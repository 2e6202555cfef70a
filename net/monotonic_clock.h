#pragma once
// A millisecond clock that only moves forward, unaffected by changes of the wall-clock time. Code that measures
// ages (the link's last ping) takes it as an interface so tests can drive time by hand.
#include <cstdint>

namespace kestrune {

class IMonotonicClock {
 public:
  virtual ~IMonotonicClock() = default;
  virtual int64_t NowMs() const = 0;
};

// The system's steady clock.
class SteadyClock final : public IMonotonicClock {
 public:
  int64_t NowMs() const override;
};

// One process-wide steady clock, for callers that need no other.
const IMonotonicClock& SystemMonotonicClock();

}  // namespace kestrune
