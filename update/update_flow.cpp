#include "update/update_flow.h"

namespace kestrune {
namespace {

constexpr unsigned kKeyEnter = 0x0D;
constexpr unsigned kKeyEscape = 0x1B;

}  // namespace

void UpdateFlow::Start() {
  s_.view.SetAutoUpdateChecked(s_.autoUpdate.Get() != 0);
  Status("Ready!");
  s_.timers.Arm(UpdateTimer::Dots1, 100);
  s_.view.StartMarquee();
}

void UpdateFlow::Status(const std::string& text) { s_.view.SetStatusText(text); }

void UpdateFlow::OnTimer(int timerId) {
  using namespace UpdateTimer;
  if (timerId < Dots1 || timerId > Failed) return;
  s_.timers.Kill(timerId);
  IUpdateView& view = s_.view;
  switch (timerId) {
    case Dots1:
      Status("Check update server.");
      s_.timers.Arm(Dots2, 50);
      break;
    case Dots2:
      Status("Check update server..");
      s_.timers.Arm(Dots3, 50);
      break;
    case Dots3:
      Status("Check update server...");
      // Four passes the first time the dialog opens in this process, one on every later opening.
      if (s_.dotPasses++ < kDotPassesFirstTime - 1) {
        s_.timers.Arm(Dots1, 50);
      } else {
        view.MeasureSizes();
        s_.timers.Arm(Fetch, 200);
      }
      break;
    case Fetch:
      if (auto info = s_.source.FetchUpdateInfo()) {
        s_.latest = std::move(*info);
        Status("Read update information.");
        s_.timers.Arm(CheckVersion, 300);
      } else {
        Status("Connect failed.");
        s_.timers.Arm(Failed, 300);
      }
      break;
    case CheckVersion:
      if (s_.latest.version.empty()) {
        view.EndDialog(kUpdateResultCancel);  // nothing offered: close without a word
        return;
      }
      Status("Compare lastest version.");
      s_.timers.Arm(Compare, 500);
      break;
    case Compare:
      if (IsNewerVersion(FormatVersion(s_.runningVersion), s_.latest.version)) {
        // The offered version is text from outside: it is put into the message, never used as a format.
        Status("New version [" + s_.latest.version + "] found. Update now?");
        view.ShowButton(UpdateButton::Ok, false);
        view.EnableAutoUpdate();
        view.SetExpanded(true);
      } else {
        Status("The latest version.");
        s_.timers.Arm(UpToDate, 500);
      }
      break;
    case Download: {
      view.SetExpanded(false);
      view.StopMarquee();
      std::unique_ptr<IDownloadedFile> file = s_.source.Download(s_.latest, [&view](uint64_t total, uint64_t received) {
        if (total == 0) return;
        view.SetProgress(static_cast<int>(static_cast<double>(received) / static_cast<double>(total) * 100.0));
      });
      if (file && s_.verifier.Verify(file->Path(), s_.latest.version)) {
        downloadedFile_ = file->Path();
        file->Keep();
        Status("Download complete.");
        s_.timers.Arm(Complete, 500);
      } else {
        file.reset();  // an unverified download is deleted
        Status("Download failed.");
        s_.timers.Arm(Failed, 500);
      }
      break;
    }
    case Complete:
      Status("Update complete.");
      view.ShowButton(UpdateButton::Update, false);
      view.ShowButton(UpdateButton::Later, false);
      view.ShowButton(UpdateButton::Ok, true);
      view.SetExpanded(true);
      break;
    case UpToDate:
      view.EndDialog(kUpdateResultCancel);
      return;
    case Failed:
      ShowError();
      break;
    default:
      return;
  }
  view.Redraw();
}

void UpdateFlow::ShowError() {
  IUpdateView& view = s_.view;
  view.ShowButton(UpdateButton::Update, false);
  view.ShowButton(UpdateButton::Later, false);
  view.ShowButton(UpdateButton::Ok, true);
  view.EnableAutoUpdate();
  error_ = true;
  view.StopMarquee();
  view.SetProgress(100);
  view.SetExpanded(true);
}

void UpdateFlow::OnUpdate() { s_.timers.Arm(UpdateTimer::Download, 200); }

void UpdateFlow::OnLater() { s_.view.EndDialog(kUpdateResultCancel); }

void UpdateFlow::OnOk() {
  // Ok hands a download to the caller only when one was verified; after an error it is Cancel.
  const bool ready = !error_ && !downloadedFile_.empty();
  s_.view.EndDialog(ready ? kUpdateResultOk : kUpdateResultCancel);
}

void UpdateFlow::OnAutoUpdate(bool checked) { s_.autoUpdate.Set(checked ? 1 : 0); }

bool UpdateFlow::SwallowsKey(unsigned virtualKey) { return virtualKey == kKeyEnter || virtualKey == kKeyEscape; }

}  // namespace kestrune
