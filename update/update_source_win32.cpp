#include "update/update_source_win32.h"

#include <wininet.h>

#include <vector>

#include "base/text_convert.h"
#include "base/text_convert_win32.h"
#include "net/socket_api.h"
#include "ui/profile.h"
#include "update/update_info.h"
#include "vjoy/private_folder_win32.h"

namespace kestrune {
namespace {

constexpr wchar_t kUserAgent[] = L"AutoUpdate";
constexpr DWORD kNoCache = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI;
constexpr DWORD kDownloadPiece = 8192;

class InternetHandle {
 public:
  explicit InternetHandle(HINTERNET handle = nullptr) : handle_(handle) {}
  ~InternetHandle() {
    if (handle_ != nullptr) ::InternetCloseHandle(handle_);
  }
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  HINTERNET Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  HINTERNET handle_;
};

struct HttpUrl {
  std::wstring host;
  INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
  std::wstring object;  // path and query
};

// Only plain http URLs with a host are taken.
std::optional<HttpUrl> CrackHttpUrl(const std::string& url) {
  const std::optional<std::wstring> wide = WidenStrict(url);
  if (!wide || wide->empty()) return std::nullopt;
  std::vector<wchar_t> host(256), path(2048), extra(2048);
  URL_COMPONENTSW parts{};
  parts.dwStructSize = sizeof parts;
  parts.lpszHostName = host.data();
  parts.dwHostNameLength = static_cast<DWORD>(host.size());
  parts.lpszUrlPath = path.data();
  parts.dwUrlPathLength = static_cast<DWORD>(path.size());
  parts.lpszExtraInfo = extra.data();
  parts.dwExtraInfoLength = static_cast<DWORD>(extra.size());
  if (!::InternetCrackUrlW(wide->c_str(), 0, 0, &parts) || parts.nScheme != INTERNET_SCHEME_HTTP ||
      parts.dwHostNameLength == 0) {
    return std::nullopt;
  }
  HttpUrl result;
  result.host.assign(host.data(), parts.dwHostNameLength);
  result.port = parts.nPort;
  result.object.assign(path.data(), parts.dwUrlPathLength);
  result.object.append(extra.data(), parts.dwExtraInfoLength);
  if (result.object.empty()) result.object = L"/";
  return result;
}

// The internet client with the program's user agent, the system's proxy settings and the time-outs.
HINTERNET OpenSession() {
  HINTERNET session = ::InternetOpenW(kUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (session == nullptr) return nullptr;
  DWORD connect = WinInetUpdateSource::kConnectTimeoutMs;
  DWORD receive = WinInetUpdateSource::kReceiveTimeoutMs;
  ::InternetSetOptionW(session, INTERNET_OPTION_CONNECT_TIMEOUT, &connect, sizeof connect);
  ::InternetSetOptionW(session, INTERNET_OPTION_SEND_TIMEOUT, &receive, sizeof receive);
  ::InternetSetOptionW(session, INTERNET_OPTION_RECEIVE_TIMEOUT, &receive, sizeof receive);
  ::InternetSetOptionW(session, INTERNET_OPTION_DATA_RECEIVE_TIMEOUT, &receive, sizeof receive);
  return session;
}

// A host that does not answer within the connect time-out fails here at once, whatever WinINet would do.
bool HostAnswers(const HttpUrl& url) {
  if (!InitWinsock()) return false;
  SocketHandle probe = ConnectWithTimeout(Narrow(url.host), url.port, WinInetUpdateSource::kConnectTimeoutMs / 1000);
  if (probe == kInvalidSocket) return false;
  CloseSocket(probe);
  return true;
}

int StatusCode(HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!::HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) return 0;
  return static_cast<int>(status);
}

// The Content-Length header as a whole decimal number; nothing when it is absent or not a number.
std::optional<uint64_t> ContentLength(HINTERNET request) {
  wchar_t text[32] = {};
  DWORD size = sizeof text;
  if (!::HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr)) return std::nullopt;
  const size_t length = size / sizeof(wchar_t);
  if (length == 0 || length > 19) return std::nullopt;
  uint64_t value = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] < L'0' || text[i] > L'9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(text[i] - L'0');
  }
  return value;
}

// A download in its private folder. While it is checked it is held open for reading with read sharing only, so
// nothing can change it; unless kept, it is deleted with its folder.
class DownloadedFile : public IDownloadedFile {
 public:
  DownloadedFile(std::wstring folder, std::wstring path) : folder_(std::move(folder)), path_(std::move(path)) {}
  ~DownloadedFile() override {
    Release();
    if (!kept_) {
      ::DeleteFileW(path_.c_str());
      ::RemoveDirectoryW(folder_.c_str());
    }
  }
  std::string Path() const override { return Narrow(path_); }
  void Keep() override {
    kept_ = true;
    Release();
  }
  const std::wstring& WidePath() const { return path_; }
  // Opens the file for writing with no sharing at all; the handle is returned to the caller's use.
  HANDLE CreateForWriting() {
    held_ = ::CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    return held_;
  }
  // Ends the writing and holds the file for reading: others may read it (the signature check does), no one may
  // write it.
  bool HoldForChecking() {
    if (held_ == INVALID_HANDLE_VALUE) return false;
    const bool flushed = ::FlushFileBuffers(held_) != FALSE;
    Release();
    held_ = ::CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    return flushed && held_ != INVALID_HANDLE_VALUE;
  }

 private:
  void Release() {
    if (held_ != INVALID_HANDLE_VALUE) ::CloseHandle(held_);
    held_ = INVALID_HANDLE_VALUE;
  }
  std::wstring folder_;
  std::wstring path_;
  HANDLE held_ = INVALID_HANDLE_VALUE;
  bool kept_ = false;
};

}  // namespace

std::string ConfiguredUpdateServer() {
  const std::wstring value = ui::RegistryProfile().GetString(L"Settings", L"UpdateServer", L"");
  const std::string text = Narrow(value);
  return text.empty() ? std::string(kDefaultUpdateServer) : text;
}

WinInetUpdateSource::WinInetUpdateSource(std::string infoUrl) : infoUrl_(std::move(infoUrl)) {}

std::optional<UpdateInfo> WinInetUpdateSource::FetchUpdateInfo() {
  const std::optional<HttpUrl> url = CrackHttpUrl(infoUrl_);
  if (!url || !HostAnswers(*url)) return std::nullopt;
  InternetHandle session(OpenSession());
  if (!session) return std::nullopt;
  InternetHandle file(::InternetOpenUrlW(session.Get(), Widen(infoUrl_).c_str(), nullptr, 0,
                                         INTERNET_FLAG_TRANSFER_BINARY | kNoCache, 0));
  if (!file || StatusCode(file.Get()) != 200) return std::nullopt;

  std::string bytes(kUpdateInfoReadLimit, '\0');
  size_t filled = 0;
  while (filled < bytes.size()) {
    DWORD read = 0;
    if (!::InternetReadFile(file.Get(), bytes.data() + filled, static_cast<DWORD>(bytes.size() - filled), &read)) {
      return std::nullopt;
    }
    if (read == 0) break;
    filled += read;
  }
  bytes.resize(filled);
  std::optional<UpdateInfo> info = ParseUpdateInfo(bytes);
  if (!info) return std::nullopt;
  info->date = AnsiToUtf8(info->date);
  info->name = AnsiToUtf8(info->name);
  info->version = AnsiToUtf8(info->version);
  return info;
}

std::unique_ptr<IDownloadedFile> WinInetUpdateSource::Download(const UpdateInfo& info,
                                                               const DownloadProgress& progress) {
  if (info.size <= 0) return nullptr;
  const std::optional<HttpUrl> url = CrackHttpUrl(info.name);
  if (!url) return nullptr;
  InternetHandle session(OpenSession());
  if (!session) return nullptr;
  InternetHandle connection(::InternetConnectW(session.Get(), url->host.c_str(), url->port, nullptr, nullptr,
                                               INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return nullptr;
  InternetHandle request(::HttpOpenRequestW(connection.Get(), L"GET", url->object.c_str(), nullptr, nullptr,
                                            nullptr, kNoCache, 0));
  if (!request) return nullptr;

  const std::wstring folder = CreatePrivateFolder(GetTempFolder(), L"Kestrune-update-");
  if (folder.empty()) return nullptr;
  auto file = std::make_unique<DownloadedFile>(folder.substr(0, folder.size() - 1), folder + L"Kestrune.exe");
  const HANDLE out = file->CreateForWriting();
  if (out == INVALID_HANDLE_VALUE) return nullptr;
  if (!::HttpSendRequestW(request.Get(), nullptr, 0, nullptr, 0)) return nullptr;

  DownloadOutcome outcome;
  outcome.status = StatusCode(request.Get());
  outcome.contentLength = ContentLength(request.Get());
  const auto expected = static_cast<uint64_t>(info.size);
  std::vector<char> piece(kDownloadPiece);
  for (;;) {
    DWORD read = 0;
    if (!::InternetReadFile(request.Get(), piece.data(), kDownloadPiece, &read)) return nullptr;
    if (read == 0) break;
    outcome.received += read;
    if (outcome.received > expected) return nullptr;  // more than announced: never fill the disk
    DWORD written = 0;
    if (!::WriteFile(out, piece.data(), read, &written, nullptr) || written != read) return nullptr;
    if (progress) progress(outcome.contentLength.value_or(0), outcome.received);
  }
  if (!IsCompleteDownload(outcome, info.size) || !file->HoldForChecking()) return nullptr;
  return file;
}

}  // namespace kestrune
