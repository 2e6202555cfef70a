// The workers that run beside the main window: the Falcon BMS reader (process-wide, started and stopped by the
// simulator watch) and the ICP panel with its serial port. The window forwards WM_ICP_PORT and WM_DEVICECHANGE
// to the panel's port manager and supplies its status row and its port messages (IIcpPortHost).
#include <span>
#include <thread>

#include "icp/bms/bms_reader_win32.h"
#include "icp/icp_panel_win32.h"
#include "mainwnd/kestrune_dlg_win32.h"
#include "ui/strings.h"
#include "ui/thread.h"

namespace kestrune {
namespace {

class WindowSideWorkers final : public ISideWorkers, private IBmsPlaneSink, private IIcpPortHost {
 public:
  explicit WindowSideWorkers(CKestruneDlg& window)
      : window_(window),
        panel_(window.DisplayBuffer(), window.BmsBuffer(),
               window.GetCurrentPlane(), window.GetUdpServer(), *this) {}

  // The window calls the Stop and Close operations at its destruction; this covers a window that was never
  // shown. The port manager's own destructor joins the listener as well.
  ~WindowSideWorkers() override {
    if (readerRunning_) kestrune::StopBmsReader();
  }

  // The capture clock belongs to the window's capture stream, which the window stops itself
  // (CKestruneDlg::StopCaptureClock) before it asks the side workers to stop; none runs here.
  void StopCaptureClock() override {}

  bool StartBmsReader() override {
    readerRunning_ = kestrune::StartBmsReader(*this, window_.BmsBuffer()) || readerRunning_;
    return readerRunning_;
  }
  void StopBmsReader() override {
    if (!readerRunning_) {
      kestrune::StopBmsReader();  // sets the stop flag; there is no thread to join
      return;
    }
    // The reader reports planes to the window's handlers on its own thread: the join keeps this thread's sent
    // messages handled, so the reader can always finish.
    std::thread stopper([] { kestrune::StopBmsReader(); });
    ui::JoinDispatching(stopper);
    readerRunning_ = false;
  }
  bool IsBmsReaderStopped() const override { return kestrune::IsBmsReaderStopped(); }

  IcpPortManager& IcpPorts() override { return panel_.Ports(); }
  void CloseIcpPort() override { panel_.Ports().OnIcpPortMessage(0); }

 private:
  // On the reader's thread: the window forwards plane changes to the core also at shutdown.
  void OnPlaneChanged(int64_t plane) override { window_.OnPlaneChanged(static_cast<int>(plane)); }

  void ShowIcpStatus(bool ready, const std::string& description) override {
    window_.ShowIcpStatus(ready, description);
  }
  void PostIcpPortMessage(int open) override { window_.PostIcpPortMessage(open); }

  CKestruneDlg& window_;
  IcpPanel panel_;
  bool readerRunning_ = false;  // started by this window and not stopped since
};

}  // namespace

std::unique_ptr<ISideWorkers> MakeWindowSideWorkers(CKestruneDlg& window) {
  return std::make_unique<WindowSideWorkers>(window);
}

// --- ICP panel port ----------------------------------------------------------------------------------------

IcpPortManager& CKestruneDlg::IcpPorts() {
  // The setting lives in the window (the profile's Settings\Serial); the manager decides with the current one.
  IcpPortManager& ports = sideWorkers_->IcpPorts();
  ports.SetSetting(ui::Narrow(serialSetting_));
  return ports;
}

void CKestruneDlg::OnIcpPortMessage(ui::Message& m) { m.result = IcpPorts().OnIcpPortMessage(m.wParam); }

void CKestruneDlg::OnDeviceChange(ui::Message& m) {
  // The platform's default handling follows (the dialog manager's), and its result stands.
  IcpPorts().OnDeviceChange(static_cast<uint32_t>(m.wParam));
  m.handled = false;
}

void CKestruneDlg::PostIcpPortMessage(int open) { Post(WM_ICP_PORT, open != 0 ? 1 : 0); }

void CKestruneDlg::ShowIcpStatus(bool ready, const std::string& description) {
  // Also called on the listener thread, which must never wait for this thread (this thread may be joining it):
  // the row is queued and written when the posted message arrives.
  {
    std::lock_guard<std::mutex> lock(icpStatusLock_);
    pendingIcpStatus_.emplace_back(ready, description);
  }
  Post(WM_ICP_STATUS);
}

void CKestruneDlg::OnIcpStatus(ui::Message& m) {
  std::vector<std::pair<bool, std::string>> pending;
  {
    std::lock_guard<std::mutex> lock(icpStatusLock_);
    pending.swap(pendingIcpStatus_);
  }
  for (const auto& [ready, description] : pending) {
    const int image = ready ? StatusImage::GreenTick : StatusImage::GreyTick;
    const std::wstring status = ui::LoadText(ready ? StringId::StandBy : StringId::NotAvailable);
    SetStatusRow(StatusRowId::Icp, image, ui::Widen(kIcpItem), status, ui::Widen(description));
  }
  m.result = 0;
}

}  // namespace kestrune
