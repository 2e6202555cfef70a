#pragma once
// What both reader suites share: a plane sink that records every report and keeps the current plane, and the
// text of one copied DED row.
#include <mutex>
#include <string>
#include <vector>

#include "icp/bms/bms_reader.h"
#include "net/current_plane.h"

namespace kestrune::testing {

class RecordingPlaneSink final : public IBmsPlaneSink {
 public:
  void OnPlaneChanged(int64_t plane) override {
    std::lock_guard<std::mutex> guard(lock_);
    planes_.push_back(plane);
    current.Exchange(plane);
  }
  std::vector<int64_t> Planes() {
    std::lock_guard<std::mutex> guard(lock_);
    return planes_;
  }
  CurrentPlane current;

 private:
  std::mutex lock_;
  std::vector<int64_t> planes_;
};

inline std::string RowText(const BmsDedBuffer& buffer, int row) {
  BmsDedRow out;
  buffer.CopyRow(row, out);
  return std::string(out.characters.data(), out.characters.size());
}

}  // namespace kestrune::testing
