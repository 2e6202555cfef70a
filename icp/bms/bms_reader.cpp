#include "icp/bms/bms_reader.h"

#include <cstring>

#include "base/ascii_text.h"

namespace kestrune {

BmsDedLines CopyBmsDed(const uint8_t* area) {
  BmsDedLines lines;
  for (int row = 0; row < kBmsDedLines; ++row) {
    auto& out = lines.rows[static_cast<size_t>(row)];
    const size_t start = static_cast<size_t>(row) * kBmsDedColumns;
    for (int column = 0; column < kBmsDedColumns; ++column) {
      uint8_t character = area[kBmsDedLinesOffset + start + static_cast<size_t>(column)];
      // The simulator's two special glyphs, shown with the panel's nearest characters.
      if (character == 1) character = '"';
      if (character == 2) character = '*';
      out.characters[static_cast<size_t>(column)] = static_cast<char>(character);
      out.inverse[static_cast<size_t>(column)] = area[kBmsDedInverseOffset + start + static_cast<size_t>(column)];
    }
  }
  return lines;
}

std::chrono::milliseconds BmsReader::Step() {
  if (!processes_.IsSimulatorRunning()) {
    if (state_ != BmsReaderState::kAbsent) {
      sink_.OnPlaneChanged(kNoPlane);
      state_ = BmsReaderState::kAbsent;
    }
    // The first area is opened again when the simulator is back; the second stays mapped.
    memory_.CloseArea();
    view_ = nullptr;
    return kBmsAbsentPoll;
  }
  if (state_ == BmsReaderState::kStarted || state_ == BmsReaderState::kAbsent) {
    sink_.OnPlaneChanged(kBmsPlane);
    state_ = BmsReaderState::kRunning;
  }
  if (!memory_.IsAreaMapped() && !memory_.OpenArea()) return kBmsRunningPoll;
  if (!memory_.IsArea2Mapped() && !memory_.OpenArea2()) return kBmsRunningPoll;
  if (!view_) {
    const IBmsSharedMemory::View view = memory_.AreaView();
    if (!view.data || view.size < kBmsAreaMinimumSize) return kBmsRunningPoll;
    view_ = view.data;
  }
  state_ = BmsReaderState::kCopying;
  buffer_.Store(CopyBmsDed(view_));
  return kBmsRunningPoll;
}

bool IsOtherSessionProcessRunning(const std::vector<BmsProcessEntry>& processes, std::string_view name,
                                  uint32_t ownId, uint32_t ownSession) {
  for (const BmsProcessEntry& process : processes) {
    if (process.sessionId != ownSession || process.id == ownId) continue;
    if (EqualsIgnoreAsciiCase(process.executableName, name)) return true;
  }
  return false;
}

bool BmsReaderControl::Start(const ReaderFactory& makeReader) {
  std::lock_guard<std::mutex> guard(lock_);
  if (thread_.joinable()) return true;
  stop_.exchange(0);
  try {
    thread_ = std::thread(&BmsReaderControl::Run, this, makeReader());
  } catch (const std::exception&) {
    stop_.exchange(1);
    return false;
  }
  return true;
}

void BmsReaderControl::Stop() {
  std::thread finished;
  {
    std::lock_guard<std::mutex> guard(lock_);
    stop_.exchange(1);
    finished = std::move(thread_);
  }
  wake_.notify_all();
  if (finished.joinable()) finished.join();
}

bool BmsReaderControl::IsRunning() const {
  std::lock_guard<std::mutex> guard(lock_);
  return thread_.joinable();
}

void BmsReaderControl::Run(std::unique_ptr<BmsReader> reader) {
  while (!IsStopped()) {
    const std::chrono::milliseconds wait = reader->Step();
    // The wait ends early as soon as Stop sets the flag, so the reader never outlives Stop by a poll interval.
    std::unique_lock<std::mutex> guard(lock_);
    wake_.wait_for(guard, wait, [this] { return IsStopped(); });
  }
}

}  // namespace kestrune
