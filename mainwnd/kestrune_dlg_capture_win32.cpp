// The capture stream in the main window: the desktop capture, the phones that receive its frames (the server
// core's client list), the multimedia clock and the stream that decides each tick, with the window as the
// stream's host (enabled flag, link state, plane, the capture-rate text, Settings\SCPS, the virtual screen and
// the log).
#include <windows.h>
#include <commctrl.h>

#include <ctime>
#include <iostream>

#include "base/process_list.h"
#include "base/process_list_win32.h"
#include "capture/capture_clock_win32.h"
#include "capture/client_list_recipients.h"
#include "capture/desktop_capture_win32.h"
#include "mainwnd/kestrune_dlg_win32.h"
#include "ui/profile.h"

namespace kestrune {

// The capture-rate text's part of the client area, redrawn when a new second's count is known.
constexpr RECT kCaptureRateRect{475, 0, 700, 50};

struct CKestruneDlg::CaptureParts final : ICaptureHost {
  explicit CaptureParts(CKestruneDlg& window)
      : window(window),
        recipients(window.Core().Registry().Clients()),
        stream(desktop, recipients, *this, clock, window.capturesPerSecond_),
        clock([this] { stream.OnCaptureTimer(); }) {}

  // On the clock's thread.
  bool IsEnabled() const override { return window.IsEnabled(); }
  int LinkState() const override { return static_cast<int>(window.Core().Udp().GetLinkState()); }
  int64_t CurrentPlane() const override { return window.Core().Plane().Get(); }
  int64_t NowSeconds() const override { return static_cast<int64_t>(std::time(nullptr)); }
  void InvalidateRateText() override {
    window.capturesLastSecond_.store(stream.CapturesLastSecond());
    ::InvalidateRect(window.Handle(), &kCaptureRateRect, TRUE);
  }
  // On the user-interface thread.
  void WriteRateSetting(int rate) override { ui::RegistryProfile().WriteInt(L"Settings", L"SCPS", rate); }
  // On the thread that starts capture.
  IntRect VirtualScreen() const override {
    const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN), top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  }
  // Standard output, where the firewall rules write their failures as well.
  void WriteLogLine(const std::string& line) override { std::cout << line << "\n" << std::flush; }

  CKestruneDlg& window;
  CDesktopCapture desktop;
  ClientListCaptureRecipients recipients;
  CaptureStream stream;
  // Last, so it goes first: its stop waits for a running tick while the stream and the capture still exist.
  CMultimediaCaptureClock clock;
};

namespace {

// The image path of the running "DCS.exe"; empty when it does not run.
std::string RunningSimulatorPath() { return GetProcessImagePathByName(WtsProcessList(), "DCS.exe"); }

}  // namespace

void CKestruneDlg::CapturePartsDeleter::operator()(CaptureParts* parts) const { delete parts; }

void CKestruneDlg::MakeCaptureParts() { capture_.reset(new CaptureParts(*this)); }

void CKestruneDlg::SetCaptureRate(int rate) {
  capture_->stream.SetCaptureRate(rate);
  capturesPerSecond_ = capture_->stream.GetCaptureRate();
}

// On the simulator link's thread, right after the script connected: without installations there is nothing to
// capture, and the process list is not walked.
int CKestruneDlg::StartCapture() {
  const std::vector<CaptureInstallationView> views = installations_->CaptureViews();
  return capture_->stream.StartCapture(views.empty() ? std::string() : RunningSimulatorPath(), views);
}

int CKestruneDlg::StopCapture() { return capture_->stream.StopCapture(); }

int CKestruneDlg::SyncCaptureWithScript(bool loadingLinePresent) {
  return capture_->stream.SyncCaptureWithScript(loadingLinePresent, RunningSimulatorPath(),
                                                installations_->CaptureViews());
}

void CKestruneDlg::StopCaptureClock() {
  if (capture_) capture_->stream.StopClock();
}

// UDN_DELTAPOS of the capture-rate spin control (1052): a position change of -1 raises the rate by 1.
void CKestruneDlg::OnDeltaposCaptureRate(ui::Message& m) {
  const auto* change = m.Notify<NMUPDOWN>();
  m.result = 0;
  capture_->stream.OnDeltaposCaptureRate(change->iDelta);
  capturesPerSecond_ = capture_->stream.GetCaptureRate();
  ::InvalidateRect(Handle(), nullptr, TRUE);
}

}  // namespace kestrune
