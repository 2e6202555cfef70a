#include "net/monotonic_clock.h"

#include <chrono>

namespace kestrune {

int64_t SteadyClock::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

const IMonotonicClock& SystemMonotonicClock() {
  static const SteadyClock clock;
  return clock;
}

}  // namespace kestrune
