#pragma once
// CSerial: a serial port over the system's communications functions with overlapped I/O, its handle interface
// (SerialCreate ... SerialWrite: plain functions that check their arguments and return system error codes) and the
// listener thread that waits for comm events and reports them to one callback.
#include <windows.h>

#include <atomic>
#include <cstdint>

#include "icp/serial_codes.h"

namespace kestrune {

class CSerial {
 public:
  CSerial();
  // Stops a running listener, then closes the port.
  virtual ~CSerial();
  CSerial(const CSerial&) = delete;
  CSerial& operator=(const CSerial&) = delete;

  virtual DWORD Open(const wchar_t* name, DWORD inputQueue, DWORD outputQueue, bool overlapped);
  virtual DWORD Close();
  virtual DWORD SetLineFormat(DWORD baud, BYTE dataBits, BYTE parity, BYTE stopBits);
  virtual DWORD SetEventChar(BYTE character, bool addToMask);
  virtual DWORD SetEventMask(DWORD mask);
  virtual DWORD WaitEvent(OVERLAPPED* overlapped, DWORD timeoutMs);
  virtual DWORD SetHandshake(DWORD mode);
  virtual DWORD SetReadMode(DWORD blocking);
  virtual long GetBaudRate();
  virtual long GetDataBits();
  virtual long GetParity();
  virtual long GetStopBits();
  virtual long GetHandshake();
  virtual DWORD GetEventMask();
  virtual BYTE GetEventChar();
  virtual DWORD WriteText(const char* text, DWORD* written, OVERLAPPED* overlapped, DWORD timeoutMs);
  virtual DWORD Write(const void* data, DWORD length, DWORD* written, OVERLAPPED* overlapped, DWORD timeoutMs);
  virtual DWORD Read(void* buffer, DWORD size, DWORD* read, OVERLAPPED* overlapped, DWORD timeoutMs);

  DWORD GetLastErrorCode() const { return lastError_; }
  static DCB InitDcb();
  void CancelPendingIo();
  // The delivered event bits within the mask; clears them.
  DWORD TakeEvents();
  // The line-error bits since the last call (ClearCommError); 0 with the system's error on failure.
  DWORD GetCommErrors();
  bool GetDsrState();
  // The number of received bytes waiting in the input queue.
  DWORD QueuedInputBytes();
  bool IsOpen() const { return port_ != INVALID_HANDLE_VALUE; }

 private:
  friend DWORD WINAPI SerialListenerThread(LPVOID parameter);
  friend uint32_t SerialStartListener(SerialHandle handle);
  friend void SerialStopListener(SerialHandle handle);
  friend void SerialSetCallback(SerialHandle handle, SerialCallback callback);

  DWORD ReadDcb(DCB& dcb);
  DWORD WriteDcb(DCB& dcb);
  // Steps 2 to 4 of every wait, read and write: checks the port and picks the structure (the caller's, the
  // object's own, or none on a port opened without overlapped I/O).
  DWORD BeginIo(OVERLAPPED* overlapped, DWORD timeoutMs, OVERLAPPED*& use, bool& own);
  // Steps 6 to 9 of every wait, read and write: `use` is the structure in use, `own` whether it is the object's.
  DWORD Finish(BOOL ok, OVERLAPPED* use, bool own, DWORD timeoutMs, DWORD* count, bool isCommWait);
  DWORD Listen();
  void DeliverEvents(DWORD events, unsigned char* buffer, DWORD& code);
  void EndPendingCommWait(OVERLAPPED& overlapped);
  void Notify(int event, unsigned char* data, unsigned length);

  HANDLE thread_ = nullptr;
  std::atomic<int32_t> stopFlag_{0};
  SerialCallback callback_;
  DWORD lastError_ = 0;
  HANDLE port_ = INVALID_HANDLE_VALUE;
  DWORD lastEvent_ = 0;
  DWORD eventMask_ = 0;
  HANDLE event_ = nullptr;       // manual-reset, made by Open for overlapped use
  HANDLE stopEvent_ = nullptr;   // this object's own: signalled to end its listener
  DWORD pendingErrors_ = 0;      // line errors read while asking for the input queue, kept for GetCommErrors
  OVERLAPPED ownOverlapped_{};   // the object's structure; kept in the object so a late completion finds it
  OVERLAPPED listenOverlapped_{};
};

// The listener thread's body; the parameter is the CSerial.
DWORD WINAPI SerialListenerThread(LPVOID parameter);

// The handle interface. A handle is the object's address; 0 and -1 are invalid.
SerialHandle SerialCreate();
void SerialDestroy(SerialHandle handle);
uint32_t SerialOpen(SerialHandle handle, const wchar_t* name);
uint32_t SerialSetup(SerialHandle handle, unsigned baud, unsigned dataBits, unsigned parity, unsigned stopBits);
uint32_t SerialSetHandshake(SerialHandle handle, unsigned mode);
uint32_t SerialSetEventMask(SerialHandle handle, uint32_t mask);
uint32_t SerialSetReadMode(SerialHandle handle, unsigned blocking);
uint32_t SerialStartListener(SerialHandle handle);
void SerialStopListener(SerialHandle handle);
void SerialSetCallback(SerialHandle handle, SerialCallback callback);
uint32_t SerialWrite(SerialHandle handle, const void* data, uint32_t length, uint32_t* written);

// How long SerialWrite waits for a write that the driver could not finish at once before it cancels it.
inline constexpr DWORD kSerialWriteWaitMs = 200;

}  // namespace kestrune
