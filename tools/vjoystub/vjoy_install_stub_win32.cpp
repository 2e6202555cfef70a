// Stand-in for the vJoy driver's installer library vJoyInstall.dll: the one export the server binds.
#include <windows.h>

extern "C" __declspec(dllexport) void refresh_vjoy() {}
