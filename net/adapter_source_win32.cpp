// The system's adapters on Windows: the IPv4 adapter table (GetAdaptersInfo) and the network-connections list
// (INetConnectionManager), which gives each adapter its connection name and state.
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <netcon.h>
#include <objbase.h>

#include <string>
#include <vector>

#include "base/text_convert.h"
#include "base/text_convert_win32.h"
#include "net/udp_client_broadcast.h"

namespace kestrune {
namespace {

// libuuid has no definitions of these two, so they are spelled out here.
constexpr CLSID kConnectionManagerClass = {0xBA126AD1, 0x2166, 0x11D1, {0xB1, 0xD0, 0x00, 0x80, 0x5F, 0xC1, 0x27, 0x0E}};
constexpr IID kConnectionManagerInterface = {0xC08956A2, 0x1CD3, 0x11D1, {0xB1, 0xC5, 0x00, 0x80, 0x5F, 0xC1, 0x27, 0x0E}};

// First size asked for; the table grows to what the system asks for on a machine with many adapters.
constexpr ULONG kFirstAdapterTableSize = 8192;
constexpr int kAdapterTableAttempts = 4;

// The adapter table's texts are in the system's ANSI code page.
std::string Utf8FromAnsi(const char* text) { return text == nullptr ? std::string() : AnsiToUtf8(text); }
std::string Utf8FromWide(const wchar_t* text) { return text == nullptr ? std::string() : Narrow(text); }

AdapterAddress ToAdapterAddress(const IP_ADDR_STRING& entry) {
  return {static_cast<uint32_t>(entry.Context), Utf8FromAnsi(entry.IpAddress.String), Utf8FromAnsi(entry.IpMask.String)};
}

// Releases a COM interface when it goes out of scope.
template <class T>
struct Releaser {
  T* item = nullptr;
  ~Releaser() {
    if (item != nullptr) item->Release();
  }
};

class Win32AdapterSource final : public IAdapterSource {
 public:
  void EnumerateConnections(std::vector<NetConnectionRecord>& connections) override {
    connections.clear();
    if (FAILED(CoInitialize(nullptr))) return;
    ReadConnections(connections);
    CoUninitialize();
  }

  bool ListAdapters(std::vector<AdapterRecord>& adapters) override {
    adapters.clear();
    ULONG size = kFirstAdapterTableSize;
    std::vector<unsigned char> table;
    DWORD result = ERROR_BUFFER_OVERFLOW;
    // The table can grow between the call that sizes it and the call that fills it, so a few attempts are made.
    for (int attempt = 0; attempt < kAdapterTableAttempts && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
      table.assign(size, 0);
      result = GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(table.data()), &size);
    }
    if (result != ERROR_SUCCESS) return false;

    for (const IP_ADAPTER_INFO* info = reinterpret_cast<const IP_ADAPTER_INFO*>(table.data()); info != nullptr;
         info = info->Next) {
      AdapterRecord adapter;
      adapter.name = Utf8FromAnsi(info->AdapterName);
      adapter.description = Utf8FromAnsi(info->Description);
      adapter.type = static_cast<int>(info->Type);
      adapter.address = ToAdapterAddress(info->IpAddressList);
      adapter.gateway = ToAdapterAddress(info->GatewayList);
      adapter.dhcpEnabled = static_cast<int>(info->DhcpEnabled);
      if (adapter.dhcpEnabled != 0) adapter.dhcpServer = ToAdapterAddress(info->DhcpServer);
      adapter.hasWins = info->HaveWins ? 1 : 0;
      if (adapter.hasWins != 0) {
        adapter.primaryWinsServer = ToAdapterAddress(info->PrimaryWinsServer);
        adapter.secondaryWinsServer = ToAdapterAddress(info->SecondaryWinsServer);
      }
      adapters.push_back(std::move(adapter));
    }
    return true;
  }

 private:
  // Without the connections service (wine reports the class as not registered) the list stays empty, and every
  // adapter then counts as connected.
  static void ReadConnections(std::vector<NetConnectionRecord>& connections) {
    Releaser<INetConnectionManager> manager;
    if (FAILED(CoCreateInstance(kConnectionManagerClass, nullptr, CLSCTX_LOCAL_SERVER | CLSCTX_NO_CODE_DOWNLOAD,
                                kConnectionManagerInterface, reinterpret_cast<void**>(&manager.item)))) {
      return;
    }
    Releaser<IEnumNetConnection> enumerator;
    if (FAILED(manager.item->EnumConnections(NCME_DEFAULT, &enumerator.item)) || enumerator.item == nullptr) return;

    for (;;) {
      Releaser<INetConnection> connection;
      ULONG fetched = 0;
      if (enumerator.item->Next(1, &connection.item, &fetched) != S_OK || fetched != 1) return;
      NETCON_PROPERTIES* properties = nullptr;
      if (FAILED(connection.item->GetProperties(&properties)) || properties == nullptr) continue;

      NetConnectionRecord record;
      wchar_t guid[64] = {};
      record.guidText = StringFromGUID2(properties->guidId, guid, 64) > 0 ? Utf8FromWide(guid) : "Unknown";
      record.name = Utf8FromWide(properties->pszwName);
      record.deviceName = Utf8FromWide(properties->pszwDeviceName);
      record.status = static_cast<int>(properties->Status);
      record.mediaType = static_cast<int>(properties->MediaType);
      connections.push_back(std::move(record));

      CoTaskMemFree(properties->pszwName);
      CoTaskMemFree(properties->pszwDeviceName);
      CoTaskMemFree(properties);
    }
  }
};

}  // namespace

std::unique_ptr<IAdapterSource> MakeSystemAdapterSource() { return std::make_unique<Win32AdapterSource>(); }

}  // namespace kestrune
