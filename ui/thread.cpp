#include "ui/thread.h"

#include <pthread.h>

#include <mutex>
#include <set>

namespace kestrune::ui {
namespace {

// The closures that Invoke calls are waiting on, by address.
std::mutex g_pendingMutex;
std::multiset<const void*> g_pending;

}  // namespace

UINT InvokeMessage() {
  static const UINT id = ::RegisterWindowMessageW(L"Kestrune.Invoke");
  return id;
}

bool Invoke(HWND hwnd, const std::function<void()>& fn) {
  if (!fn || hwnd == nullptr || !::IsWindow(hwnd)) return false;
  if (::GetWindowThreadProcessId(hwnd, nullptr) == ::GetCurrentThreadId()) {
    fn();
    return true;
  }
  {
    std::lock_guard lock(g_pendingMutex);
    g_pending.insert(&fn);
  }
  const LRESULT done = ::SendMessageW(hwnd, InvokeMessage(), 0, reinterpret_cast<LPARAM>(&fn));
  {
    std::lock_guard lock(g_pendingMutex);
    g_pending.erase(g_pending.find(&fn));
  }
  return done == kInvokeDone;
}

bool RunInvoke(LPARAM lParam) {
  const auto* fn = reinterpret_cast<const std::function<void()>*>(lParam);
  {
    std::lock_guard lock(g_pendingMutex);
    if (g_pending.find(fn) == g_pending.end()) return false;
  }
  (*fn)();
  return true;
}

DWORD WaitDispatching(std::span<const HANDLE> handles, DWORD timeoutMs) {
  const ULONGLONG start = ::GetTickCount64();
  const DWORD count = static_cast<DWORD>(handles.size());
  for (;;) {
    DWORD remaining = INFINITE;
    if (timeoutMs != INFINITE) {
      const ULONGLONG elapsed = ::GetTickCount64() - start;
      remaining = elapsed >= timeoutMs ? 0 : static_cast<DWORD>(timeoutMs - elapsed);
    }
    const DWORD r = ::MsgWaitForMultipleObjectsEx(count, count ? handles.data() : nullptr, remaining,
                                                  QS_SENDMESSAGE, 0);
    if (r < WAIT_OBJECT_0 + count || r == WAIT_TIMEOUT || r == WAIT_FAILED) return r;
    // A message was sent to this thread: peeking delivers it without taking posted messages off the queue.
    MSG msg;
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

void SleepDispatching(DWORD milliseconds) { WaitDispatching({}, milliseconds); }

bool JoinDispatching(std::thread& thread, DWORD timeoutMs) {
  if (!thread.joinable()) return true;
  HANDLE handle = pthread_gethandle(thread.native_handle());
  if (handle != nullptr) {
    const HANDLE handles[] = {handle};
    if (WaitDispatching(handles, timeoutMs) != WAIT_OBJECT_0) return false;
  }
  thread.join();
  return true;
}

}  // namespace kestrune::ui
