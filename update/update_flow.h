#pragma once
// The update dialog's logic: a chain of one-shot timers that checks the update server step by step, offers a
// newer version, downloads and verifies it, and ends the dialog with Ok (a verified download is ready) or Cancel.
// The window (CDialogUpdate) only forwards its timers, buttons and keys here and shows what the view is told.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "update/update_info.h"

namespace kestrune {

// Dialog results, as the window system numbers them.
inline constexpr int kUpdateResultOk = 1;
inline constexpr int kUpdateResultCancel = 2;

enum class UpdateButton { Update, Later, Ok };  // controls 1064, 1005, 1006

class IUpdateTimers {
 public:
  virtual ~IUpdateTimers() = default;
  virtual void Arm(int timerId, int milliseconds) = 0;
  virtual void Kill(int timerId) = 0;
};

class IUpdateView {
 public:
  virtual ~IUpdateView() = default;
  virtual void SetStatusText(const std::string& text) = 0;  // static 1039
  virtual void ShowButton(UpdateButton button, bool show) = 0;
  virtual void EnableButton(UpdateButton button, bool enable) = 0;
  virtual void SetAutoUpdateChecked(bool checked) = 0;  // check box 1066
  virtual void EnableAutoUpdate() = 0;
  // Measures the window and the Ok button: the collapsed height is the window's height now, the expanded one
  // reaches 18 pixels below the Ok button.
  virtual void MeasureSizes() = 0;
  virtual void SetExpanded(bool expanded) = 0;
  virtual void StartMarquee() = 0;
  virtual void StopMarquee() = 0;  // also removes the marquee style, so positions show
  virtual void SetProgress(int percent) = 0;
  virtual void Redraw() = 0;
  virtual void EndDialog(int result) = 0;
};

// Receives the total (the Content-Length) and the bytes received so far.
using DownloadProgress = std::function<void(uint64_t total, uint64_t received)>;

// A downloaded file, held so that nothing else can write it. Destroying it deletes the file unless Keep ran.
class IDownloadedFile {
 public:
  virtual ~IDownloadedFile() = default;
  virtual std::string Path() const = 0;  // UTF-8
  // Releases the hold; the file stays for the updater.
  virtual void Keep() = 0;
};

// The update server.
class IUpdateSource {
 public:
  virtual ~IUpdateSource() = default;
  // Fetches and parses the update information; nothing on any failure.
  virtual std::optional<UpdateInfo> FetchUpdateInfo() = 0;
  // Downloads the file named by info.name; nothing unless it arrived whole (IsCompleteDownload), in which case
  // nothing is left behind.
  virtual std::unique_ptr<IDownloadedFile> Download(const UpdateInfo& info, const DownloadProgress& progress) = 0;
};

// Decides whether a downloaded file may replace the running executable: a valid signature by the running
// executable's own signer, and a version resource equal to the offered version, newer than the running one.
class IUpdateVerifier {
 public:
  virtual ~IUpdateVerifier() = default;
  virtual bool Verify(const std::string& path, const std::string& offeredVersion) = 0;
};

// The profile value Settings\AutoUpdate.
class IAutoUpdateSetting {
 public:
  virtual ~IAutoUpdateSetting() = default;
  virtual int Get() = 0;
  virtual void Set(int value) = 0;
};

struct UpdateFlowServices {
  IUpdateTimers& timers;
  IUpdateView& view;
  IUpdateSource& source;
  IUpdateVerifier& verifier;
  IAutoUpdateSetting& autoUpdate;
  uint32_t runningVersion = 0;  // the running executable's product version; 0 when unreadable
  // How often the dots have run in this process; shared by every opening of the dialog, never reset.
  int& dotPasses;
  // The last information fetched; a later check replaces it only when its fetch succeeds.
  UpdateInfo& latest;
};

namespace UpdateTimer {
enum : int {
  Dots1 = 1, Dots2 = 2, Dots3 = 3, Fetch = 4, CheckVersion = 5, Compare = 6, Download = 7, Complete = 8,
  UpToDate = 9, Failed = 10,
};
}

// The buttons lie below the collapsed window's edge: a button is enabled only while the window is expanded and the
// button is shown, so that Tab and Space can never reach one that cannot be seen, and a press of a button that is
// not enabled does nothing.
//
// A verified download stays with the flow until the caller takes it with HandOverDownload after the dialog ended
// with Ok. When the dialog ends any other way, destroying the flow deletes it.
class UpdateFlow {
 public:
  explicit UpdateFlow(UpdateFlowServices services) : s_(services) {}

  // From OnInitDialog, after the system menu's Close is disabled.
  void Start();
  // A timer expired (every timer is one-shot: it is killed first).
  void OnTimer(int timerId);
  void OnUpdate();
  void OnLater();
  void OnOk();
  void OnAutoUpdate(bool checked);
  // Enter and Esc never end the dialog: true when a key-down of this key is swallowed.
  static bool SwallowsKey(unsigned virtualKey);

  // After the dialog ended with Ok: the verified download's path, which from now on is the caller's to hand to
  // the updater (it is no longer deleted). Empty after any other end; the download, if any, stays with the flow.
  std::string HandOverDownload();
  bool ErrorShown() const { return error_; }
  // Whether a press of the button acts now: the window is expanded and the button shown.
  bool ButtonUsable(UpdateButton button) const;

  static constexpr int kDotPassesFirstTime = 4;

 private:
  void Status(const std::string& text);
  void ShowError();
  void Show(UpdateButton button, bool show);
  void ShowOnlyOk();  // the dialog waits for Ok
  void Expand(bool expanded);
  void ApplyButtonStates();

  UpdateFlowServices s_;
  std::unique_ptr<IDownloadedFile> download_;  // the verified download, until it is handed over
  bool endedWithOk_ = false;
  bool error_ = false;
  bool expanded_ = false;
  std::array<bool, 3> shown_{true, true, true};  // by UpdateButton; the template shows all three
};

}  // namespace kestrune
