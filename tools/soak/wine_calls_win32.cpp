// kestrune-wine-calls: a minimal program that makes one kind of system call over and over and nothing else, so the
// soak tool can tell growth inside wine from growth in Kestrune.exe. It runs until it is ended.
//
//   kestrune-wine-calls wts <per second>       WTSEnumerateProcessesW, then WTSFreeMemory (the simulator watch)
//   kestrune-wine-calls toolhelp <per second>  CreateToolhelp32Snapshot, Process32FirstW/NextW, CloseHandle
//   kestrune-wine-calls ntquery <per second>   NtQuerySystemInformation(SystemProcessInformation) into a 32 kB
//                                              block of the process heap, as WTSEnumerateProcessesW asks
//   kestrune-wine-calls heap <per second>      HeapAlloc and HeapFree of a 32 kB block of the process heap
//   kestrune-wine-calls udptable <per second>  GetExtendedUdpTable with owner modules (the link's port probe)
//   kestrune-wine-calls select <threads>       each thread: select() on a UDP socket with a 20 ms time-out, as the
//                                              socket servers' worker threads wait
//   kestrune-wine-calls d3d <per second>       the desktop-duplication set-up of the capture: DXGI factory, adapters
//                                              and outputs, a Direct3D 11 device, DuplicateOutput, all released
//   kestrune-wine-calls grab <per second>      one GDI blit of a 426 x 461 MFCD half from the screen into a DIB
//                                              section, as the capture reads the screen where duplication is refused
//   kestrune-wine-calls jpeg <per second>      GDI+ JPEG encoding of a 426 x 461 picture into a stream on a global
//                                              memory block (the capture's EncodeJpeg)
//   kestrune-wine-calls send <per second>      one 20 kB TCP send over loopback to a reader in the same process
//   kestrune-wine-calls timers                 a window with a 30 ms and a 50 ms timer and its message loop
//   kestrune-wine-calls sleep                  nothing at all
// Rates may have decimals (0.05: once every 20 s).
#include <winsock2.h>
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <d3d11.h>
#include <dxgi1_2.h>
#include <iphlpapi.h>
#include <tlhelp32.h>
#include <wrl/client.h>
#include <wtsapi32.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <thread>
#include <vector>

#include "capture/jpeg_encoder_win32.h"

namespace {

using Microsoft::WRL::ComPtr;

constexpr int kHalfWidth = 426;
constexpr int kHalfHeight = 461;

void EnumerateWithWts() {
  WTS_PROCESS_INFOW* info = nullptr;
  DWORD count = 0;
  if (::WTSEnumerateProcessesW(WTS_CURRENT_SERVER_HANDLE, 0, 1, &info, &count)) ::WTSFreeMemory(info);
}

// The process list as the enumeration above asks the system for it, into a block of the process heap.
void QueryProcessInformation() {
  using Query = LONG(WINAPI*)(int, void*, ULONG, ULONG*);
  static const auto query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  constexpr int kSystemProcessInformation = 5;
  void* buffer = ::HeapAlloc(::GetProcessHeap(), 0, 0x8000);
  if (buffer != nullptr && query != nullptr) query(kSystemProcessInformation, buffer, 0x8000, nullptr);
  ::HeapFree(::GetProcessHeap(), 0, buffer);
}

void AllocateFromProcessHeap() {
  void* block = ::HeapAlloc(::GetProcessHeap(), 0, 0x8000);
  static_cast<volatile char*>(block)[0] = 1;
  ::HeapFree(::GetProcessHeap(), 0, block);
}

void EnumerateWithToolhelp() {
  const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry)) {
  }
  ::CloseHandle(snapshot);
}

void ReadUdpTable() {
  DWORD size = 0;
  ::GetExtendedUdpTable(nullptr, &size, FALSE, AF_INET, UDP_TABLE_OWNER_MODULE, 0);
  std::vector<unsigned char> buffer(size + 1024);
  size = static_cast<DWORD>(buffer.size());
  ::GetExtendedUdpTable(buffer.data(), &size, FALSE, AF_INET, UDP_TABLE_OWNER_MODULE, 0);
}

void SelectForever() {
  const SOCKET socket = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
  ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
  for (;;) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket, &readable);
    timeval time{0, 20000};
    ::select(0, &readable, nullptr, nullptr, &time);
  }
}

void SetUpDuplication() {
  if (FAILED(::CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return;
  {
    ComPtr<IDXGIFactory1> factory;
    if (SUCCEEDED(::CreateDXGIFactory1(__uuidof(IDXGIFactory1), reinterpret_cast<void**>(factory.GetAddressOf())))) {
      ComPtr<IDXGIAdapter1> adapter;
      for (UINT a = 0; factory->EnumAdapters1(a, adapter.ReleaseAndGetAddressOf()) != DXGI_ERROR_NOT_FOUND; ++a) {
        ComPtr<ID3D11Device> device;
        ComPtr<ID3D11DeviceContext> context;
        if (FAILED(::D3D11CreateDevice(adapter.Get(), D3D_DRIVER_TYPE_UNKNOWN, nullptr, 0, nullptr, 0,
                                       D3D11_SDK_VERSION, device.GetAddressOf(), nullptr, context.GetAddressOf()))) {
          continue;
        }
        ComPtr<IDXGIOutput> output;
        for (UINT o = 0; adapter->EnumOutputs(o, output.ReleaseAndGetAddressOf()) != DXGI_ERROR_NOT_FOUND; ++o) {
          ComPtr<IDXGIOutput1> output1;
          ComPtr<IDXGIOutputDuplication> duplication;
          if (SUCCEEDED(output.As(&output1))) output1->DuplicateOutput(device.Get(), duplication.GetAddressOf());
        }
      }
    }
  }
  ::CoUninitialize();
}

void GrabHalf() {
  static void* bits = nullptr;
  static const HBITMAP bitmap = [] {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kHalfWidth;
    info.bmiHeader.biHeight = -kHalfHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  }();
  const HDC screen = ::GetDC(nullptr);
  const HDC memory = ::CreateCompatibleDC(screen);
  const HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, kHalfWidth, kHalfHeight, screen, 1494, 0, SRCCOPY | CAPTUREBLT);
  ::SelectObject(memory, old);
  ::GdiFlush();
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
}

void EncodeHalf() {
  static const bool started = [] {
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  }();
  static const kestrune::Rgb555Image image = [] {
    kestrune::Rgb555Image picture;
    picture.width = kHalfWidth;
    picture.height = kHalfHeight;
    picture.pixels.assign(static_cast<size_t>(picture.stride()) * kHalfHeight, 0x7C00);  // red
    return picture;
  }();
  std::vector<uint8_t> jpeg;
  if (started) kestrune::EncodeJpeg(image, jpeg);
}

// A connected pair of loopback sockets; a thread reads and drops everything that arrives.
SOCKET ConnectedSender() {
  WSADATA data;
  ::WSAStartup(MAKEWORD(2, 2), &data);
  const SOCKET listening = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
  int size = sizeof address;
  ::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listening, 1);
  ::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &size);
  const SOCKET sender = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  ::connect(sender, reinterpret_cast<sockaddr*>(&address), sizeof address);
  const SOCKET receiver = ::accept(listening, nullptr, nullptr);
  std::thread([receiver] {
    std::vector<char> buffer(65536);
    while (::recv(receiver, buffer.data(), static_cast<int>(buffer.size()), 0) > 0) {
    }
  }).detach();
  return sender;
}

void SendPacket() {
  static const SOCKET sender = ConnectedSender();
  static const std::vector<char> packet(20000, 'x');
  ::send(sender, packet.data(), static_cast<int>(packet.size()), 0);
}

LRESULT CALLBACK TimerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// A visible window with two timers, 30 ms and 50 ms, and a message loop that only dispatches.
void RunTimerWindow() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = TimerWindowProc;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"KestruneWineCallsTimers";
  ::RegisterClassW(&windowClass);
  const HWND window = ::CreateWindowW(windowClass.lpszClassName, L"timers", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                      400, 300, nullptr, nullptr, windowClass.hInstance, nullptr);
  ::SetTimer(window, 1, 30, nullptr);
  ::SetTimer(window, 2, 50, nullptr);
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
}

void Repeat(void (*call)(), double perSecond) {
  const DWORD period = static_cast<DWORD>(1000.0 / (perSecond > 0 ? perSecond : 1.0));
  for (;;) {
    call();
    ::Sleep(period);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring call = argc > 1 ? argv[1] : L"";
  const double number = argc > 2 ? std::wcstod(argv[2], nullptr) : 1.0;
  if (call == L"wts") Repeat(EnumerateWithWts, number);
  if (call == L"toolhelp") Repeat(EnumerateWithToolhelp, number);
  if (call == L"ntquery") Repeat(QueryProcessInformation, number);
  if (call == L"heap") Repeat(AllocateFromProcessHeap, number);
  if (call == L"udptable") Repeat(ReadUdpTable, number);
  if (call == L"d3d") Repeat(SetUpDuplication, number);
  if (call == L"grab") Repeat(GrabHalf, number);
  if (call == L"jpeg") Repeat(EncodeHalf, number);
  if (call == L"send") Repeat(SendPacket, number);
  if (call == L"select") {
    WSADATA data;
    ::WSAStartup(MAKEWORD(2, 2), &data);
    std::vector<std::thread> threads;
    for (int i = 0; i < static_cast<int>(number); ++i) threads.emplace_back(SelectForever);
    for (std::thread& thread : threads) thread.join();
  }
  if (call == L"timers") RunTimerWindow();
  if (call == L"sleep") {
    for (;;) ::Sleep(1000);
  }
  std::fputs("usage: kestrune-wine-calls wts|toolhelp|ntquery|heap|udptable|d3d|grab|jpeg|send <per second> | "
             "select <threads> | timers | sleep\n",
             stderr);
  return 2;
}
