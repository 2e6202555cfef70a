#include "updater/server_end.h"

namespace kestrune {

bool AwaitServerEnd(IServerProcess& process) {
  if (process.WaitForEnd(kServerOwnEndWaitMs)) return true;
  if (process.RunsTarget()) process.Terminate();
  return process.WaitForEnd(kServerTerminateWaitMs);
}

}  // namespace kestrune
