#pragma once
// The plane the server currently serves (a PlaneType; 0 when none). One value shared by every thread: the
// simulator link and the plane handlers write it, the ICP panel and the capture clock read it. Writes are whole
// exchanges, so every reader sees one whole value.
#include <atomic>
#include <cstdint>

namespace kestrune {

class CurrentPlane {
 public:
  int64_t Get() const { return plane_.load(); }
  // Stores the plane and returns the one it replaced.
  int64_t Exchange(int64_t plane) { return plane_.exchange(plane); }

 private:
  std::atomic<int64_t> plane_{0};
};

}  // namespace kestrune
