#pragma once
// The capture clock: a periodic multimedia timer (winmm) whose callback, CaptureTimerProc, runs one tick on the
// timer's own thread. Stop kills the timer and returns only once a running tick has finished, so the stream and
// the capture object can go right after it.
#include <windows.h>

#include <functional>
#include <mutex>

#include "capture/capture_stream.h"

namespace kestrune {

class CMultimediaCaptureClock final : public ICaptureClock {
 public:
  explicit CMultimediaCaptureClock(std::function<void()> tick) : tick_(std::move(tick)) {}
  ~CMultimediaCaptureClock() override { Stop(); }
  CMultimediaCaptureClock(const CMultimediaCaptureClock&) = delete;
  CMultimediaCaptureClock& operator=(const CMultimediaCaptureClock&) = delete;

  bool Start(int periodMs) override;
  void Stop() override;
  bool IsRunning() const { return timerId_ != 0; }

 private:
  friend void CALLBACK CaptureTimerProc(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR, DWORD_PTR);
  void RunTick();

  std::function<void()> tick_;
  UINT timerId_ = 0;  // written only by Start and Stop, on the user-interface thread
  std::mutex tickLock_;  // held for the whole of each tick
  bool ticking_ = false;  // guarded by tickLock_: ticks run only while set
};

// The timer's callback: runs the tick of the clock given as user data.
void CALLBACK CaptureTimerProc(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR, DWORD_PTR);

}  // namespace kestrune
