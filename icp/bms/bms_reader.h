#pragma once
// The Falcon BMS DED reader. While the process "Falcon BMS.exe" runs in this user's session, the reader reports
// plane 7 and copies the DED's five lines and their inverse flags out of the simulator's shared memory every
// 100 ms; when the process is gone it reports plane 0. The step function below is the reader's whole logic; the
// platform (process list, shared memory) sits behind small interfaces, and BmsReaderControl runs the steps on one
// worker thread that stops cooperatively and is joined.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "icp/bms_ded_buffer.h"

namespace kestrune {

inline constexpr std::string_view kBmsProcessName = "Falcon BMS.exe";
inline constexpr int64_t kBmsPlane = 7;  // F-16C in Falcon BMS
inline constexpr int64_t kNoPlane = 0;

// Where the DED lies in "FalconSharedMemoryArea".
inline constexpr size_t kBmsDedLinesOffset = 236;
inline constexpr size_t kBmsDedInverseOffset = 366;
inline constexpr size_t kBmsDedBytes = kBmsDedLines * kBmsDedColumns;  // 130
inline constexpr size_t kBmsAreaMinimumSize = kBmsDedInverseOffset + kBmsDedBytes;  // 496

// Poll intervals: 100 ms while the simulator runs, 2.5 s while it is absent.
inline constexpr std::chrono::milliseconds kBmsRunningPoll{100};
inline constexpr std::chrono::milliseconds kBmsAbsentPoll{2500};

// Is "Falcon BMS.exe" running in this user's session (another process than this one)?
class IBmsProcessWatch {
 public:
  virtual ~IBmsProcessWatch() = default;
  virtual bool IsSimulatorRunning() = 0;
};

// The two named areas of the simulator. "FalconSharedMemoryArea2" is opened and held but never read; the reader
// copies only while both can be opened.
class IBmsSharedMemory {
 public:
  virtual ~IBmsSharedMemory() = default;
  virtual bool IsAreaMapped() = 0;
  virtual bool OpenArea() = 0;
  virtual bool IsArea2Mapped() = 0;
  virtual bool OpenArea2() = 0;
  virtual void CloseArea() = 0;
  // The mapped bytes of the first area; empty when it has no view. Its size is at least kBmsAreaMinimumSize
  // when it is not empty: a smaller mapping is not the simulator's area and is not read.
  struct View {
    const uint8_t* data = nullptr;
    size_t size = 0;
  };
  virtual View AreaView() = 0;
};

// Receives the plane changes (the main window forwards them to OnPlaneChanged). Called on the reader thread.
class IBmsPlaneSink {
 public:
  virtual ~IBmsPlaneSink() = default;
  virtual void OnPlaneChanged(int64_t plane) = 0;
};

// The reader's states in the order the reader passes them.
enum class BmsReaderState {
  kStarted = 1,   // nothing reported yet
  kAbsent = 2,    // simulator not running; plane 0 reported
  kRunning = 3,   // simulator running; plane 7 reported; no copy yet
  kCopying = 4,
};

// Copies the DED out of the first area's bytes: the lines from offset 236 with byte 1 shown as '"' and byte 2 as
// '*', the inverse flags from offset 366 unchanged. `area` must hold at least kBmsAreaMinimumSize bytes.
BmsDedLines CopyBmsDed(const uint8_t* area);

class BmsReader {
 public:
  BmsReader(IBmsProcessWatch& processes, IBmsSharedMemory& memory, IBmsPlaneSink& sink, BmsDedBuffer& buffer)
      : processes_(processes), memory_(memory), sink_(sink), buffer_(buffer) {}

  // One pass of the reader; returns how long to wait before the next pass.
  std::chrono::milliseconds Step();
  BmsReaderState state() const { return state_; }

 private:
  IBmsProcessWatch& processes_;
  IBmsSharedMemory& memory_;
  IBmsPlaneSink& sink_;
  BmsDedBuffer& buffer_;
  BmsReaderState state_ = BmsReaderState::kStarted;
  const uint8_t* view_ = nullptr;
};

// One entry of the platform's process list, as the session test needs it.
struct BmsProcessEntry {
  uint32_t id = 0;
  uint32_t sessionId = 0;
  std::string executableName;  // UTF-8
};

// True when a process other than `ownId`, in session `ownSession`, has the executable name `name` (ASCII letter
// case ignored).
bool IsOtherSessionProcessRunning(const std::vector<BmsProcessEntry>& processes, std::string_view name,
                                  uint32_t ownId, uint32_t ownSession);

// Runs one BmsReader on a worker thread. Start clears the stop flag and starts a reader when none runs; Stop sets
// the flag, wakes the reader from its wait and joins it. The flag stays set after Stop, so a caller that starts
// the reader only while IsStopped() is false never starts it again in this run.
class BmsReaderControl {
 public:
  using ReaderFactory = std::function<std::unique_ptr<BmsReader>()>;

  BmsReaderControl() = default;
  ~BmsReaderControl() { Stop(); }
  BmsReaderControl(const BmsReaderControl&) = delete;
  BmsReaderControl& operator=(const BmsReaderControl&) = delete;

  // True when a reader runs afterwards; false when its thread could not be started (the flag is then set).
  bool Start(const ReaderFactory& makeReader);
  void Stop();
  bool IsStopped() const { return stop_.load() != 0; }
  bool IsRunning() const;

 private:
  void Run(std::unique_ptr<BmsReader> reader);

  std::atomic<int32_t> stop_{0};
  mutable std::mutex lock_;  // guards thread_; the wait below uses it with wake_
  std::condition_variable wake_;
  std::thread thread_;
};

}  // namespace kestrune
