#include "icp/serial_win32.h"

#include <algorithm>
#include <array>
#include <new>
#include <span>
#include <string_view>

#include "ui/thread.h"

namespace kestrune {
namespace {

constexpr DWORD kReadChunk = 100;
// A read is only issued for bytes that are already queued, so it finishes at once; the wait only bounds a driver
// that misbehaves.
constexpr DWORD kReadWaitMs = 1000;
// How long a cancelled or ended operation may take to report its completion.
constexpr DWORD kCompletionWaitMs = 1000;
// After a comm wait that ended at once without events, the listener pauses this long (unless told to stop), so a
// port whose waits keep ending never spins.
constexpr DWORD kAbortedWaitPauseMs = 20;

CSerial* FromHandle(SerialHandle handle) {
  return IsValidSerialHandle(handle) ? reinterpret_cast<CSerial*>(handle) : nullptr;
}

void PutLe32(uint32_t value, unsigned char* out) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

// GetDefaultCommConfig takes the bare port name, without the device-namespace prefix.
const wchar_t* BarePortName(const wchar_t* name) {
  const std::wstring_view prefix = L"\\\\.\\";
  return std::wstring_view(name).starts_with(prefix) ? name + prefix.size() : name;
}

}  // namespace

CSerial::CSerial() = default;

CSerial::~CSerial() {
  SerialStopListener(reinterpret_cast<SerialHandle>(this));
  Close();
  if (stopEvent_ != nullptr) CloseHandle(stopEvent_);
}

DCB CSerial::InitDcb() {
  DCB dcb{};
  dcb.DCBlength = sizeof(DCB);
  return dcb;
}

DWORD CSerial::Open(const wchar_t* name, DWORD inputQueue, DWORD outputQueue, bool overlapped) {
  lastError_ = 0;
  if (IsOpen()) return lastError_ = ERROR_ALREADY_INITIALIZED;
  port_ = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                      overlapped ? FILE_FLAG_OVERLAPPED : 0, nullptr);
  if (port_ == INVALID_HANDLE_VALUE) return lastError_ = GetLastError();
  if (overlapped) {
    event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (event_ == nullptr) {
      const DWORD error = GetLastError();
      CloseHandle(port_);
      port_ = INVALID_HANDLE_VALUE;
      return lastError_ = error;
    }
  }
  if ((inputQueue != 0 || outputQueue != 0) && !SetupComm(port_, inputQueue, outputQueue)) {
    const DWORD error = GetLastError();
    Close();
    return lastError_ = error;
  }
  SetEventMask(EV_RXCHAR | EV_BREAK | EV_ERR);
  const DWORD code = SetReadMode(0);
  COMMCONFIG config{};
  DWORD size = sizeof(config);
  config.dwSize = sizeof(config);
  if (GetDefaultCommConfigW(BarePortName(name), &config, &size)) SetCommConfig(port_, &config, size);
  return lastError_ = code;
}

DWORD CSerial::Close() {
  lastError_ = 0;
  if (!IsOpen()) return 0;
  if (event_ != nullptr) {
    CloseHandle(event_);
    event_ = nullptr;
  }
  CloseHandle(port_);
  port_ = INVALID_HANDLE_VALUE;
  return 0;
}

DWORD CSerial::ReadDcb(DCB& dcb) {
  dcb = InitDcb();
  if (!IsOpen()) return lastError_ = ERROR_INVALID_HANDLE;
  if (!GetCommState(port_, &dcb)) return lastError_ = GetLastError();
  return 0;
}

DWORD CSerial::WriteDcb(DCB& dcb) {
  if (!SetCommState(port_, &dcb)) return lastError_ = GetLastError();
  return 0;
}

DWORD CSerial::SetLineFormat(DWORD baud, BYTE dataBits, BYTE parity, BYTE stopBits) {
  lastError_ = 0;
  DCB dcb;
  if (ReadDcb(dcb) != 0) return lastError_;
  dcb.BaudRate = baud;
  dcb.ByteSize = dataBits;
  dcb.Parity = parity;
  dcb.StopBits = stopBits;
  dcb.fParity = parity != 0;
  return WriteDcb(dcb);
}

DWORD CSerial::SetEventChar(BYTE character, bool addToMask) {
  lastError_ = 0;
  DCB dcb;
  if (ReadDcb(dcb) != 0) return lastError_;
  dcb.EvtChar = static_cast<char>(character);
  if (addToMask && SetEventMask(eventMask_ | EV_RXFLAG) != 0) return lastError_;
  return WriteDcb(dcb);
}

DWORD CSerial::SetEventMask(DWORD mask) {
  lastError_ = 0;
  if (!IsOpen()) return lastError_ = ERROR_INVALID_HANDLE;
  if (!SetCommMask(port_, mask)) return lastError_ = GetLastError();
  eventMask_ = mask;
  return 0;
}

DWORD CSerial::SetHandshake(DWORD mode) {
  lastError_ = 0;
  if (mode > 2) return lastError_ = static_cast<DWORD>(E_INVALIDARG);
  DCB dcb;
  if (ReadDcb(dcb) != 0) return lastError_;
  const bool hardware = mode == 1;
  const bool software = mode == 2;
  dcb.fOutxCtsFlow = hardware;
  dcb.fOutxDsrFlow = hardware;
  dcb.fDtrControl = hardware ? DTR_CONTROL_HANDSHAKE : DTR_CONTROL_DISABLE;
  dcb.fRtsControl = hardware ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_DISABLE;
  dcb.fOutX = software;
  dcb.fInX = software;
  return WriteDcb(dcb);
}

DWORD CSerial::SetReadMode(DWORD blocking) {
  lastError_ = 0;
  if (blocking > 1) return lastError_ = static_cast<DWORD>(E_INVALIDARG);
  if (!IsOpen()) return lastError_ = ERROR_INVALID_HANDLE;
  COMMTIMEOUTS timeouts{};
  if (!GetCommTimeouts(port_, &timeouts)) return lastError_ = GetLastError();
  // Non-blocking: a read returns at once with what has arrived. Blocking: a read waits for the whole count.
  timeouts.ReadIntervalTimeout = blocking ? 0 : MAXDWORD;
  timeouts.ReadTotalTimeoutMultiplier = 0;
  timeouts.ReadTotalTimeoutConstant = 0;
  if (!SetCommTimeouts(port_, &timeouts)) return lastError_ = GetLastError();
  return 0;
}

long CSerial::GetBaudRate() {
  lastError_ = 0;
  DCB dcb;
  return ReadDcb(dcb) == 0 ? static_cast<long>(dcb.BaudRate) : -1;
}

long CSerial::GetDataBits() {
  lastError_ = 0;
  DCB dcb;
  return ReadDcb(dcb) == 0 ? dcb.ByteSize : -1;
}

long CSerial::GetParity() {
  lastError_ = 0;
  DCB dcb;
  if (ReadDcb(dcb) != 0) return -1;
  return dcb.fParity ? dcb.Parity : 0;
}

long CSerial::GetStopBits() {
  lastError_ = 0;
  DCB dcb;
  return ReadDcb(dcb) == 0 ? dcb.StopBits : -1;
}

long CSerial::GetHandshake() {
  lastError_ = 0;
  DCB dcb;
  if (ReadDcb(dcb) != 0) return -1;
  if (dcb.fDtrControl == DTR_CONTROL_HANDSHAKE && dcb.fRtsControl == RTS_CONTROL_HANDSHAKE) return 1;
  if (dcb.fOutX && dcb.fInX) return 2;
  return 0;
}

DWORD CSerial::GetEventMask() {
  lastError_ = IsOpen() ? 0 : ERROR_INVALID_HANDLE;
  return IsOpen() ? eventMask_ : 0;
}

BYTE CSerial::GetEventChar() {
  lastError_ = 0;
  DCB dcb;
  return ReadDcb(dcb) == 0 ? static_cast<BYTE>(dcb.EvtChar) : 0;
}

DWORD CSerial::Finish(BOOL ok, OVERLAPPED* use, bool own, DWORD timeoutMs, DWORD* count, bool isCommWait) {
  if (ok) {
    if (use != nullptr) {
      DWORD transferred = 0;
      if (count != nullptr && GetOverlappedResult(port_, use, &transferred, FALSE)) *count = transferred;
      // A caller waiting on the structure's event wakes as for a pending call.
      SetEvent(use->hEvent);
    }
    return 0;
  }
  const DWORD error = GetLastError();
  if (error != ERROR_IO_PENDING) return error;
  if (!own) return 0;
  const DWORD wait = WaitForSingleObject(use->hEvent, timeoutMs);
  if (wait == WAIT_OBJECT_0) {
    if (isCommWait) return 0;
    DWORD transferred = 0;
    if (!GetOverlappedResult(port_, use, &transferred, FALSE)) return GetLastError();
    *count = transferred;
    return 0;
  }
  if (wait != WAIT_TIMEOUT) return GetLastError();
  CancelPendingIo();
  // A comm wait ends only through a new mask on some systems; every cancelled operation still completes into the
  // structure, which must not be reused before it has.
  if (isCommWait) SetCommMask(port_, eventMask_);
  if (WaitForSingleObject(use->hEvent, kCompletionWaitMs) == WAIT_OBJECT_0) {
    DWORD transferred = 0;
    GetOverlappedResult(port_, use, &transferred, FALSE);
  }
  return ERROR_TIMEOUT;
}

DWORD CSerial::BeginIo(OVERLAPPED* overlapped, DWORD timeoutMs, OVERLAPPED*& use, bool& own) {
  lastError_ = 0;
  if (!IsOpen()) return lastError_ = ERROR_INVALID_HANDLE;
  if (event_ == nullptr && (overlapped != nullptr || timeoutMs != INFINITE)) return lastError_ = ERROR_INVALID_FUNCTION;
  use = overlapped;
  own = overlapped == nullptr && event_ != nullptr;
  if (own) {
    ownOverlapped_ = OVERLAPPED{};
    ownOverlapped_.hEvent = event_;
    use = &ownOverlapped_;
  }
  return 0;
}

DWORD CSerial::WaitEvent(OVERLAPPED* overlapped, DWORD timeoutMs) {
  OVERLAPPED* use = nullptr;
  bool own = false;
  if (BeginIo(overlapped, timeoutMs, use, own) != 0) return lastError_;
  lastEvent_ = 0;
  const BOOL ok = WaitCommEvent(port_, &lastEvent_, use);
  return lastError_ = Finish(ok, use, own, timeoutMs, nullptr, true);
}

DWORD CSerial::Write(const void* data, DWORD length, DWORD* written, OVERLAPPED* overlapped, DWORD timeoutMs) {
  DWORD local = 0;
  if (written == nullptr) written = &local;
  *written = 0;
  OVERLAPPED* use = nullptr;
  bool own = false;
  if (BeginIo(overlapped, timeoutMs, use, own) != 0) return lastError_;
  const BOOL ok = WriteFile(port_, data, length, use == nullptr ? written : nullptr, use);
  return lastError_ = Finish(ok, use, own, timeoutMs, written, false);
}

DWORD CSerial::WriteText(const char* text, DWORD* written, OVERLAPPED* overlapped, DWORD timeoutMs) {
  const DWORD length = text == nullptr ? 0 : static_cast<DWORD>(std::string_view(text).size());
  return Write(text, length, written, overlapped, timeoutMs);
}

DWORD CSerial::Read(void* buffer, DWORD size, DWORD* read, OVERLAPPED* overlapped, DWORD timeoutMs) {
  DWORD local = 0;
  if (read == nullptr) read = &local;
  *read = 0;
  OVERLAPPED* use = nullptr;
  bool own = false;
  if (BeginIo(overlapped, timeoutMs, use, own) != 0) return lastError_;
  const BOOL ok = ReadFile(port_, buffer, size, use == nullptr ? read : nullptr, use);
  return lastError_ = Finish(ok, use, own, timeoutMs, read, false);
}

void CSerial::CancelPendingIo() {
  if (IsOpen()) CancelIo(port_);
}

DWORD CSerial::TakeEvents() {
  const DWORD events = lastEvent_ & eventMask_;
  lastEvent_ = 0;
  return events;
}

DWORD CSerial::GetCommErrors() {
  lastError_ = 0;
  if (!IsOpen()) {
    lastError_ = ERROR_INVALID_HANDLE;
    return 0;
  }
  DWORD errors = 0;
  if (!ClearCommError(port_, &errors, nullptr)) {
    lastError_ = GetLastError();
    return 0;
  }
  errors |= pendingErrors_;
  pendingErrors_ = 0;
  return errors;
}

DWORD CSerial::QueuedInputBytes() {
  if (!IsOpen()) return 0;
  DWORD errors = 0;
  COMSTAT status{};
  if (!ClearCommError(port_, &errors, &status)) return 0;
  pendingErrors_ |= errors;
  return status.cbInQue;
}

bool CSerial::GetDsrState() {
  lastError_ = 0;
  if (!IsOpen()) {
    lastError_ = ERROR_INVALID_HANDLE;
    return false;
  }
  DWORD status = 0;
  if (!GetCommModemStatus(port_, &status)) {
    lastError_ = GetLastError();
    return false;
  }
  return (status & MS_DSR_ON) != 0;
}

void CSerial::Notify(int event, unsigned char* data, unsigned length) {
  if (callback_ && callback_(event, data, length) == 0) stopFlag_.exchange(1);
}

void CSerial::DeliverEvents(DWORD events, unsigned char* buffer, DWORD& code) {
  unsigned char word[4];
  if (events & EV_BREAK) Notify(SerialEvent::Break, nullptr, 0);
  if (events & EV_CTS) Notify(SerialEvent::Cts, nullptr, 0);
  if (events & EV_DSR) {
    PutLe32(GetDsrState() ? 1 : 0, word);
    Notify(SerialEvent::Dsr, word, 4);
  }
  if (events & EV_ERR) {
    PutLe32(GetCommErrors(), word);
    Notify(SerialEvent::Err, word, 4);
  }
  if (events & EV_RING) Notify(SerialEvent::Ring, nullptr, 0);
  if (events & EV_RLSD) Notify(SerialEvent::Rlsd, nullptr, 0);
  if ((events & EV_RXCHAR) == 0) return;
  // Each read takes up to 100 of the bytes already queued, so it never waits for bytes still to come; the buffer
  // keeps one byte more for the terminating zero.
  for (;;) {
    const DWORD queued = QueuedInputBytes();
    if (queued == 0) return;
    DWORD count = 0;
    const DWORD readCode = Read(buffer, std::min(queued, kReadChunk), &count, nullptr, kReadWaitMs);
    if (readCode == ERROR_TIMEOUT) return;
    if (readCode != 0) {
      code = readCode;
      return;
    }
    if (count == 0) return;
    buffer[count] = 0;
    Notify(SerialEvent::RxChar, buffer, count);
  }
}

void CSerial::EndPendingCommWait(OVERLAPPED& overlapped) {
  if (HasOverlappedIoCompleted(&overlapped)) return;
  // A new mask ends a pending comm wait; CancelIo does not reach it on every system.
  SetCommMask(port_, 0);
  if (WaitForSingleObject(overlapped.hEvent, kCompletionWaitMs) == WAIT_OBJECT_0) return;
  CancelIo(port_);
  WaitForSingleObject(overlapped.hEvent, kCompletionWaitMs);
}

DWORD CSerial::Listen() {
  HANDLE commEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (commEvent == nullptr) return lastError_ = GetLastError();
  listenOverlapped_ = OVERLAPPED{};
  listenOverlapped_.hEvent = commEvent;
  const std::array<HANDLE, 2> handles = {commEvent, stopEvent_};
  std::array<unsigned char, kReadChunk + 1> buffer{};

  DWORD code = 0;
  bool closePort = true;
  while (stopFlag_.load() == 0) {
    DWORD waitCode = WaitEvent(&listenOverlapped_, INFINITE);
    if (waitCode == 0) {
      const DWORD woken = WaitForMultipleObjects(2, handles.data(), FALSE, INFINITE);
      if (woken == WAIT_OBJECT_0 + 1) {
        stopFlag_.exchange(1);
        EndPendingCommWait(listenOverlapped_);
        break;
      }
      if (woken != WAIT_OBJECT_0) {
        code = GetLastError();
        EndPendingCommWait(listenOverlapped_);
        closePort = false;
        break;
      }
      DWORD unused = 0;
      if (!GetOverlappedResult(port_, &listenOverlapped_, &unused, FALSE)) waitCode = GetLastError();
    }
    // A wait ended by a new event mask (995) delivers no events, like a wait that reports a mask of 0.
    if (waitCode == ERROR_OPERATION_ABORTED) {
      lastEvent_ = 0;
      if (WaitForSingleObject(stopEvent_, kAbortedWaitPauseMs) == WAIT_OBJECT_0) stopFlag_.exchange(1);
      continue;
    }
    if (waitCode != 0) {
      code = waitCode;
      closePort = false;
      break;
    }
    DeliverEvents(TakeEvents(), buffer.data(), code);
    if (code != 0) {
      closePort = false;
      break;
    }
  }
  CloseHandle(commEvent);
  if (!closePort) return lastError_ = code;
  Close();
  return 0;
}

DWORD WINAPI SerialListenerThread(LPVOID parameter) {
  CSerial* serial = FromHandle(reinterpret_cast<SerialHandle>(parameter));
  if (serial == nullptr) return ERROR_INVALID_HANDLE;
  return serial->Listen();
}

SerialHandle SerialCreate() {
  CSerial* serial = new (std::nothrow) CSerial();
  return serial == nullptr ? SerialHandle{-1} : reinterpret_cast<SerialHandle>(serial);
}

void SerialDestroy(SerialHandle handle) { delete FromHandle(handle); }

uint32_t SerialOpen(SerialHandle handle, const wchar_t* name) {
  CSerial* serial = FromHandle(handle);
  if (serial == nullptr) return SerialCode::InvalidHandle;
  if (name == nullptr || name[0] == L'\0') return SerialCode::InvalidParameter;
  return serial->Open(name, 0, 0, true);
}

uint32_t SerialSetup(SerialHandle handle, unsigned baud, unsigned dataBits, unsigned parity, unsigned stopBits) {
  CSerial* serial = FromHandle(handle);
  if (serial == nullptr) return SerialCode::InvalidHandle;
  if (const uint32_t code = CheckSerialSetup(baud, dataBits, parity, stopBits); code != 0) return code;
  return serial->SetLineFormat(baud, static_cast<BYTE>(dataBits), static_cast<BYTE>(parity),
                               static_cast<BYTE>(stopBits));
}

uint32_t SerialSetHandshake(SerialHandle handle, unsigned mode) {
  CSerial* serial = FromHandle(handle);
  if (serial == nullptr) return SerialCode::InvalidHandle;
  if (const uint32_t code = CheckSerialHandshake(mode); code != 0) return code;
  return serial->SetHandshake(mode);
}

uint32_t SerialSetEventMask(SerialHandle handle, uint32_t mask) {
  CSerial* serial = FromHandle(handle);
  if (serial == nullptr) return SerialCode::InvalidHandle;
  return serial->SetEventMask(mask);
}

uint32_t SerialSetReadMode(SerialHandle handle, unsigned blocking) {
  CSerial* serial = FromHandle(handle);
  if (serial == nullptr) return SerialCode::InvalidHandle;
  return serial->SetReadMode(blocking != 0 ? 1 : 0);
}

uint32_t SerialStartListener(SerialHandle handle) {
  CSerial* serial = FromHandle(handle);
  if (serial == nullptr) return SerialCode::InvalidHandle;
  if (serial->thread_ != nullptr) {
    // One listener per port: a listener that ended by itself is released first, a running one is kept.
    if (WaitForSingleObject(serial->thread_, 0) != WAIT_OBJECT_0) return SerialCode::AlreadyInitialized;
    CloseHandle(serial->thread_);
    serial->thread_ = nullptr;
  }
  if (serial->stopEvent_ == nullptr) {
    serial->stopEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (serial->stopEvent_ == nullptr) return GetLastError();
  }
  ResetEvent(serial->stopEvent_);
  serial->stopFlag_.exchange(0);
  serial->thread_ = CreateThread(nullptr, 0, SerialListenerThread, serial, 0, nullptr);
  if (serial->thread_ == nullptr) return GetLastError();
  return 0;
}

void SerialStopListener(SerialHandle handle) {
  CSerial* serial = FromHandle(handle);
  if (serial == nullptr) return;
  serial->stopFlag_.exchange(1);
  // The object's own stop event wakes the listener; it ends its pending comm wait and closes the port itself, so
  // this thread never touches the port while the listener may be closing it.
  if (serial->stopEvent_ != nullptr) SetEvent(serial->stopEvent_);
  if (serial->thread_ == nullptr) return;
  const HANDLE thread = serial->thread_;
  ui::WaitDispatching(std::span<const HANDLE>(&thread, 1), INFINITE);
  CloseHandle(thread);
  serial->thread_ = nullptr;
}

void SerialSetCallback(SerialHandle handle, SerialCallback callback) {
  CSerial* serial = FromHandle(handle);
  if (serial != nullptr) serial->callback_ = std::move(callback);
}

uint32_t SerialWrite(SerialHandle handle, const void* data, uint32_t length, uint32_t* written) {
  uint32_t local = 0;
  if (written == nullptr) written = &local;
  *written = 0;
  CSerial* serial = FromHandle(handle);
  if (serial == nullptr) return SerialCode::InvalidHandle;
  DWORD count = 0;
  const DWORD code = serial->Write(data, length, &count, nullptr, kSerialWriteWaitMs);
  *written = count;
  return code;
}

}  // namespace kestrune
