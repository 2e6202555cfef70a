// "DCS.exe" stand-in: a process with the simulator's executable name and nothing else. It waits until it is ended
// (the GUI tests end it by its process handle) and opens no window and no socket.
#include <windows.h>

int main() {
  ::Sleep(INFINITE);
  return 0;
}
