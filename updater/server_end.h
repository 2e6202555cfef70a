#pragma once
// How the updater waits for the server to end before it replaces the server's executable.
#include <cstdint>

namespace kestrune {

// The server's process, held open for the whole wait, so that its id cannot pass to another process meanwhile.
class IServerProcess {
 public:
  virtual ~IServerProcess() = default;
  // Waits up to the time for the process to end; true once it has ended.
  virtual bool WaitForEnd(uint32_t milliseconds) = 0;
  // True only when the process is known to run the executable that is replaced; false when its image path cannot
  // be read or names another file.
  virtual bool RunsTarget() = 0;
  // Ends the process with the exit code -1.
  virtual void Terminate() = 0;
};

// The server is ending by itself when it starts the updater: this long it is given to do so.
inline constexpr uint32_t kServerOwnEndWaitMs = 2000;
// After that, a server that was ended is waited for this long.
inline constexpr uint32_t kServerTerminateWaitMs = 10000;
// The longest wait in all.
inline constexpr uint32_t kServerEndBoundMs = kServerOwnEndWaitMs + kServerTerminateWaitMs;

// Waits for the server to end before its executable is replaced. A process still running after its own-end wait
// is ended only when it is known to run the executable; one that cannot be identified is never ended, only waited
// for. Either way the whole wait is at most kServerEndBoundMs. True when the process has ended.
bool AwaitServerEnd(IServerProcess& process);

}  // namespace kestrune
