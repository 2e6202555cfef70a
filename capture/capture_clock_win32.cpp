#include "capture/capture_clock_win32.h"

#include <mmsystem.h>

namespace kestrune {

void CALLBACK CaptureTimerProc(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  reinterpret_cast<CMultimediaCaptureClock*>(user)->RunTick();
}

bool CMultimediaCaptureClock::Start(int periodMs) {
  Stop();
  TIMECAPS caps{};
  UINT resolution = 1;
  if (::timeGetDevCaps(&caps, sizeof(caps)) == MMSYSERR_NOERROR) resolution = caps.wPeriodMin;
  {
    std::lock_guard lock(tickLock_);
    ticking_ = true;
  }
  // Killed synchronously: once timeKillEvent returns, no further callback of this timer starts.
  timerId_ = ::timeSetEvent(static_cast<UINT>(periodMs), resolution, CaptureTimerProc,
                            reinterpret_cast<DWORD_PTR>(this), TIME_PERIODIC | TIME_CALLBACK_FUNCTION |
                            TIME_KILL_SYNCHRONOUS);
  return timerId_ != 0;
}

void CMultimediaCaptureClock::Stop() {
  {
    // Taking the lock waits for a running tick; the ticks after it see the flag cleared and return at once.
    std::lock_guard lock(tickLock_);
    ticking_ = false;
  }
  if (timerId_ != 0) {
    ::timeKillEvent(timerId_);
    timerId_ = 0;
  }
}

void CMultimediaCaptureClock::RunTick() {
  std::lock_guard lock(tickLock_);
  if (ticking_ && tick_) tick_();
}

}  // namespace kestrune
