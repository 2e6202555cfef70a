#pragma once
// Message pumping for in-process window tests: windows do their work in their handlers, so a test handles the
// messages (posted ones included) until the condition it waits for holds.
#include <windows.h>

namespace kestrune::testing {

// Handles every message waiting now.
inline void PumpPending() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// Handles messages until the condition holds (true) or the time is up (false).
template <class Condition>
bool PumpUntil(Condition done, DWORD timeoutMs = 2000) {
  const ULONGLONG start = ::GetTickCount64();
  while (!done()) {
    if (::GetTickCount64() - start > timeoutMs) return false;
    PumpPending();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

}  // namespace kestrune::testing
