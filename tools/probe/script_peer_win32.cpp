#include "tools/probe/script_peer_win32.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

namespace kestrune::probe {
namespace {

constexpr DWORD kReceiveSliceMs = 200;

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
  address.sin_port = ::htons(static_cast<u_short>(port));
  return address;
}

// A "dcsworld" line of the script (source 1): type, plane, device and length as decimal text, then the data.
std::string ScriptLine(int type, int plane, int device, const std::string& data) {
  return "dcsworld,2,0,1," + std::to_string(type) + "," + std::to_string(plane) + "," + std::to_string(device) + "," +
         std::to_string(data.size()) + "," + data;
}

}  // namespace

int LinkPortOf(DWORD processId) {
  ULONG size = 0;
  ::GetExtendedUdpTable(nullptr, &size, FALSE, AF_INET, UDP_TABLE_OWNER_PID, 0);
  std::vector<unsigned char> buffer(size + 1024);
  size = static_cast<ULONG>(buffer.size());
  if (::GetExtendedUdpTable(buffer.data(), &size, FALSE, AF_INET, UDP_TABLE_OWNER_PID, 0) != NO_ERROR) return 0;
  const auto* table = reinterpret_cast<const MIB_UDPTABLE_OWNER_PID*>(buffer.data());
  for (DWORD i = 0; i < table->dwNumEntries; ++i) {
    const MIB_UDPROW_OWNER_PID& row = table->table[i];
    const int port = ::ntohs(static_cast<u_short>(row.dwLocalPort));
    if (row.dwOwningPid == processId && row.dwLocalAddr == ::htonl(INADDR_LOOPBACK) && port >= 9100 && port <= 9111) {
      return port;
    }
  }
  return 0;
}

ScriptPeer::ScriptPeer(int linkPort) : linkPort_(linkPort) {
  WSADATA data;
  ::WSAStartup(MAKEWORD(2, 2), &data);
  const SOCKET s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  socket_ = s;
  const sockaddr_in local = Loopback(0);
  ::bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local);
  DWORD timeout = kReceiveSliceMs;
  ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
}

ScriptPeer::~ScriptPeer() {
  ::closesocket(static_cast<SOCKET>(socket_));
  ::WSACleanup();
}

void ScriptPeer::Send(const std::string& line) {
  const sockaddr_in link = Loopback(linkPort_);
  ::sendto(static_cast<SOCKET>(socket_), line.data(), static_cast<int>(line.size()), 0,
           reinterpret_cast<const sockaddr*>(&link), sizeof link);
}

void ScriptPeer::Ping(int plane) { Send(ScriptLine(8, plane, 0, "")); }

void ScriptPeer::SendDisplay(int plane, int device, const std::string& text) {
  Send(ScriptLine(2, plane, device, text));
}

bool ScriptPeer::WaitForLine(const std::string& expected, DWORD timeoutMs) {
  const ULONGLONG start = ::GetTickCount64();
  while (::GetTickCount64() - start < timeoutMs) {
    Ping(0);
    char buffer[2048];
    const int n = ::recv(static_cast<SOCKET>(socket_), buffer, sizeof buffer, 0);
    if (n > 0) {
      received.emplace_back(buffer, static_cast<size_t>(n));
      if (received.back() == expected) return true;
    }
  }
  return false;
}

}  // namespace kestrune::probe
