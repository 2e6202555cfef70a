#pragma once
// The Falcon BMS DED as the reader copies it out of the simulator's shared memory: five lines of 26 characters and
// one inverse flag per character (2 marks an inverse character). The reader stores whole copies; the ICP panel
// reads one row at a time. Both go through the buffer's own lock, so a row never mixes two copies.
#include <array>
#include <cstdint>
#include <mutex>

namespace kestrune {

inline constexpr int kBmsDedLines = 5;
inline constexpr int kBmsDedColumns = 26;
inline constexpr uint8_t kBmsInverseFlag = 2;

struct BmsDedRow {
  std::array<char, kBmsDedColumns> characters{};
  std::array<uint8_t, kBmsDedColumns> inverse{};
};

struct BmsDedLines {
  std::array<BmsDedRow, kBmsDedLines> rows{};
};

class BmsDedBuffer {
 public:
  // Replaces the whole DED copy.
  void Store(const BmsDedLines& lines);
  // Copies row `row` (0 to 4); false, with `out` all zeros, for another row.
  bool CopyRow(int row, BmsDedRow& out) const;

 private:
  mutable std::mutex lock_;
  BmsDedLines lines_{};  // all zeros until the first copy: the panel shows blank lines
};

}  // namespace kestrune
