#include "update/update_flow.h"

namespace kestrune {
namespace {

constexpr unsigned kKeyEnter = 0x0D;
constexpr unsigned kKeyEscape = 0x1B;

constexpr UpdateButton kButtons[] = {UpdateButton::Update, UpdateButton::Later, UpdateButton::Ok};

size_t Index(UpdateButton button) { return static_cast<size_t>(button); }

}  // namespace

void UpdateFlow::Start() {
  ApplyButtonStates();  // the window starts collapsed: no button can be seen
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
        Show(UpdateButton::Ok, false);
        view.EnableAutoUpdate();
        Expand(true);
      } else {
        Status("The latest version.");
        s_.timers.Arm(UpToDate, 500);
      }
      break;
    case Download: {
      Expand(false);
      view.StopMarquee();
      std::unique_ptr<IDownloadedFile> file = s_.source.Download(s_.latest, [&view](uint64_t total, uint64_t received) {
        if (total == 0) return;
        view.SetProgress(static_cast<int>(static_cast<double>(received) / static_cast<double>(total) * 100.0));
      });
      if (file && s_.verifier.Verify(file->Path(), s_.latest.version)) {
        download_ = std::move(file);  // held until it is handed over; deleted with the flow otherwise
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
      ShowOnlyOk();
      Expand(true);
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
  ShowOnlyOk();
  view.EnableAutoUpdate();
  error_ = true;
  view.StopMarquee();
  view.SetProgress(100);
  Expand(true);
}

void UpdateFlow::ShowOnlyOk() {
  Show(UpdateButton::Update, false);
  Show(UpdateButton::Later, false);
  Show(UpdateButton::Ok, true);
}

void UpdateFlow::Show(UpdateButton button, bool show) {
  shown_[Index(button)] = show;
  s_.view.ShowButton(button, show);
  ApplyButtonStates();
}

// Buttons are disabled before the window collapses over them and enabled only after it has expanded, so that at
// no moment can a button below the edge be pressed.
void UpdateFlow::Expand(bool expanded) {
  expanded_ = expanded;
  if (!expanded) ApplyButtonStates();
  s_.view.SetExpanded(expanded);
  if (expanded) ApplyButtonStates();
}

void UpdateFlow::ApplyButtonStates() {
  for (const UpdateButton button : kButtons) s_.view.EnableButton(button, ButtonUsable(button));
}

bool UpdateFlow::ButtonUsable(UpdateButton button) const { return expanded_ && shown_[Index(button)]; }

void UpdateFlow::OnUpdate() {
  if (!ButtonUsable(UpdateButton::Update)) return;
  s_.timers.Arm(UpdateTimer::Download, 200);
}

void UpdateFlow::OnLater() {
  if (!ButtonUsable(UpdateButton::Later)) return;
  s_.view.EndDialog(kUpdateResultCancel);
}

void UpdateFlow::OnOk() {
  if (!ButtonUsable(UpdateButton::Ok)) return;
  // Ok hands a download to the caller only when one was verified; after an error it is Cancel.
  endedWithOk_ = !error_ && download_ != nullptr;
  s_.view.EndDialog(endedWithOk_ ? kUpdateResultOk : kUpdateResultCancel);
}

std::string UpdateFlow::HandOverDownload() {
  if (!endedWithOk_ || download_ == nullptr) return {};
  std::string path = download_->Path();
  download_->Keep();
  download_.reset();
  return path;
}

void UpdateFlow::OnAutoUpdate(bool checked) { s_.autoUpdate.Set(checked ? 1 : 0); }

bool UpdateFlow::SwallowsKey(unsigned virtualKey) { return virtualKey == kKeyEnter || virtualKey == kKeyEscape; }

}  // namespace kestrune
