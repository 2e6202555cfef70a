#pragma once
// Result codes, comm events and argument checks of the serial port's handle interface. The codes are the system's
// error codes; the checks are shared by the Windows implementation and its test fakes.
#include <cstdint>
#include <functional>

namespace kestrune {

namespace SerialCode {
enum : uint32_t {
  Ok = 0,
  InvalidFunction = 1,       // overlapped structure or finite time-out on a port opened without overlapped I/O
  InvalidHandle = 6,         // the port is not open, or the handle is 0 or -1
  InvalidParameter = 87,     // a handle-interface argument out of range
  OperationAborted = 995,    // a comm wait ended by a new event mask
  AlreadyInitialized = 1247, // Open on an open port
  Timeout = 1460,            // a wait, read or write did not finish in time; its I/O was cancelled
  InvalidArg = 0x80070057,   // a handshake or read mode that does not exist
};
}

// Comm event bits, as the listener reports them to its callback.
namespace SerialEvent {
enum : uint32_t {
  RxChar = 1, RxFlag = 2, Cts = 8, Dsr = 16, Rlsd = 32, Break = 64, Err = 128, Ring = 256,
};
}

// Line-error bits of an Err event.
namespace CommError {
enum : uint32_t {
  RxOver = 1, Overrun = 2, RxParity = 4, Frame = 8, Break = 16, TxFull = 256, Ioe = 1024, Mode = 32768,
};
}

// The handle of a port object: its address. 0 and -1 are never valid.
using SerialHandle = intptr_t;
inline constexpr SerialHandle kNoSerialHandle = 0;
inline bool IsValidSerialHandle(SerialHandle handle) { return handle != 0 && handle != -1; }

// The listener's callback: (event, data, length) -> 1 to keep listening, 0 to stop.
using SerialCallback = std::function<int(int event, unsigned char* data, unsigned length)>;

// 0, or 87 when the baud rate is not one of the standard rates, the data bits are not 5 to 8, the parity is above 4
// (space) or the stop bits code above 2 (two).
uint32_t CheckSerialSetup(unsigned baud, unsigned dataBits, unsigned parity, unsigned stopBits);
// 0, or 87 for a handshake mode above 2.
uint32_t CheckSerialHandshake(unsigned mode);

}  // namespace kestrune
