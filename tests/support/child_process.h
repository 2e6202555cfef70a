#pragma once
// A child process for the end-to-end tests (the simulated cockpit under lua5.1).
#include <cstdint>
#include <string>
#include <vector>

namespace kestrune::testing {

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess() { Stop(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts the program with its arguments, standard output and error going nowhere. False when it could not start.
  bool Start(const std::string& program, const std::vector<std::string>& args);
  // Waits up to waitMs for the process to end by itself; true when it has ended.
  bool Wait(int waitMs);
  // Ends the process if it still runs, and reaps it.
  void Stop();

 private:
  long long id_ = 0;     // the process id (under wine: of the host process)
  std::string pidFile_;  // under wine: where the host process id is recorded
};

// Runs the simulated cockpit (the real export script under lua5.1) against a server's simulator-link port for a
// few seconds of model time, 64 frames a second, quietly.
bool RunSimCockpit(ChildProcess& cockpit, uint16_t udpPort, int plane, int seconds);
// The same with an export script as the program installed it (a path on this machine's file system): the script
// sends to the port its own port line names.
bool RunInstalledSimCockpit(ChildProcess& cockpit, const std::string& scriptPath, int plane, int seconds);

}  // namespace kestrune::testing
