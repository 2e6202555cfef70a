#include "mainwnd/adapter_list_win32.h"

#include <winsock2.h>
#include <iphlpapi.h>

#include <vector>

#include "ui/strings.h"

namespace kestrune {
namespace {

// Adapter texts come in the system's code page.
std::string FromSystemCodePage(const char* text) {
  const int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (n <= 1) return {};
  std::wstring wide(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
  wide.resize(static_cast<size_t>(n - 1));
  return ui::Narrow(wide);
}

class AdapterListDiscovery final : public IDiscovery {
 public:
  bool Init(uint16_t) override {
    rows_.clear();
    ULONG size = 0;
    if (::GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW || size == 0) return false;
    std::vector<unsigned char> buffer(size);
    auto* first = reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data());
    if (::GetAdaptersInfo(first, &size) != NO_ERROR) return false;
    for (const IP_ADAPTER_INFO* a = first; a != nullptr; a = a->Next) {
      AdapterRow row;
      row.name = FromSystemCodePage(a->Description);
      row.address = FromSystemCodePage(a->IpAddressList.IpAddress.String);
      rows_.push_back(std::move(row));
    }
    return true;
  }
  std::vector<AdapterRow> Adapters() const override { return rows_; }
  int AdapterCount() const override { return static_cast<int>(rows_.size()); }

 private:
  std::vector<AdapterRow> rows_;
};

}  // namespace

std::unique_ptr<IDiscovery> MakeAdapterListDiscovery() { return std::make_unique<AdapterListDiscovery>(); }

}  // namespace kestrune
