#include "icp/bms_ded_buffer.h"

namespace kestrune {

void BmsDedBuffer::Store(const BmsDedLines& lines) {
  std::lock_guard<std::mutex> guard(lock_);
  lines_ = lines;
}

bool BmsDedBuffer::CopyRow(int row, BmsDedRow& out) const {
  out = BmsDedRow{};
  if (row < 0 || row >= kBmsDedLines) return false;
  std::lock_guard<std::mutex> guard(lock_);
  out = lines_.rows[static_cast<size_t>(row)];
  return true;
}

}  // namespace kestrune
