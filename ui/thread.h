#pragma once
// Crossing between worker threads and the user-interface thread. Workers touch windows only through
// messages; Invoke runs a closure on the thread that owns a window and returns when it has run. Every wait of
// the user-interface thread for a worker goes through WaitDispatching, which keeps handling sent messages, so
// a worker blocked in a SendMessage (or in Invoke) to that thread can always finish.
#include <windows.h>

#include <functional>
#include <span>
#include <thread>

namespace kestrune::ui {

// Runs fn on the thread that owns hwnd (at once when that is the calling thread) and waits for it. False when
// the window does not exist or none of our windows handled the request, in which case fn has not run.
bool Invoke(HWND hwnd, const std::function<void()>& fn);

// The registered message that carries Invoke's closures; every Wnd answers it.
UINT InvokeMessage();
// The value a window returns for an Invoke message it has run.
inline constexpr LRESULT kInvokeDone = 0x4B455354;
// Runs the closure that an Invoke message carries, only when that closure is one that an Invoke of this process
// is waiting on: the message id is registered session-wide, so another program could send it with any pointer.
bool RunInvoke(LPARAM lParam);

// Waits until one of the handles is signalled or the time runs out, handling sent messages meanwhile; posted
// messages stay queued. Returns WAIT_OBJECT_0 + index, WAIT_TIMEOUT or WAIT_FAILED.
DWORD WaitDispatching(std::span<const HANDLE> handles, DWORD timeoutMs);
// Sleeps for the given time while handling sent messages.
void SleepDispatching(DWORD milliseconds);
// Joins a thread, handling sent messages while it runs. False (and the thread still joinable) when it did not
// end within the time; a thread is never ended by force.
bool JoinDispatching(std::thread& thread, DWORD timeoutMs = INFINITE);

}  // namespace kestrune::ui
