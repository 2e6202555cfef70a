#pragma once
// The update server over WinINet: the update information and the download of the new executable.
//
// Every request has connect and receive time-outs. The information file is read in a loop up to 4096 bytes. A
// download goes into a new folder of this process's own (only its owner and the system may change it), is written
// while no one else may open it, then held open for reading only while it is checked; a download that did not
// arrive whole, or that the caller does not keep, is deleted with its folder.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "update/update_flow.h"

namespace kestrune {

// The update server's base URL: the profile value Settings\UpdateServer (REG_SZ), or kDefaultUpdateServer when
// it is absent or empty. UTF-8.
std::string ConfiguredUpdateServer();

class WinInetUpdateSource : public IUpdateSource {
 public:
  static constexpr DWORD kConnectTimeoutMs = 3000;
  static constexpr DWORD kReceiveTimeoutMs = 15000;

  // infoUrl: the information file's URL (UpdateInfoUrl of the server's base URL), UTF-8.
  explicit WinInetUpdateSource(std::string infoUrl);

  std::optional<UpdateInfo> FetchUpdateInfo() override;
  std::unique_ptr<IDownloadedFile> Download(const UpdateInfo& info, const DownloadProgress& progress) override;

 private:
  std::string infoUrl_;
};

}  // namespace kestrune
