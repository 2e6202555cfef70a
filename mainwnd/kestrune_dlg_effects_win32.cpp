// What the server's events show in the main window: the fan-out's effects (plane row, incoming blink, redraw of
// the CDU and DED screens) and the remote-client list drawn from the registry's rows.
#include <windows.h>

#include "mainwnd/kestrune_dlg_win32.h"
#include "ui/strings.h"

namespace kestrune {
namespace {

// The DED screen's rectangle in the main window's client area.
constexpr RECT kDedScreenRect{682, 105, 992, 265};

// Runs on the simulator link's datagram thread: only posts and invalidations reach the window from here.
class WindowFanOutEffects final : public IFanOutEffects {
 public:
  explicit WindowFanOutEffects(CKestruneDlg& window) : window_(window) {}

  void PostPlaneStatus(bool known) override {
    ::PostMessageW(window_.Handle(), WM_PLANE_STATUS, known ? 1 : 0, 0);
  }
  void BlinkIncoming() override { window_.BlinkIncoming(); }
  void InvalidateCdu() override { ::InvalidateRect(window_.Handle(), nullptr, TRUE); }
  void InvalidateDed() override { ::InvalidateRect(window_.Handle(), &kDedScreenRect, TRUE); }
  bool IsDebugViewVisible() override { return window_.DebugViewVisible(); }
  void UpdateDebugView(const PacketHeader& header, const IndicationNode* list, const uint8_t* data,
                       int length) override {
    window_.UpdateDebugView(header, list, data, length);
  }
  // The capture stream follows the script: started on the link's thread, stopped on the user-interface thread.
  void StartCapture() override { window_.StartCapture(); }
  void StopCapture() override { window_.StopCapture(); }

 private:
  CKestruneDlg& window_;
};

}  // namespace

std::unique_ptr<IFanOutEffects> MakeWindowFanOutEffects(CKestruneDlg& window) {
  return std::make_unique<WindowFanOutEffects>(window);
}

void CKestruneDlg::ShowClientRows() {
  const ClientRows& model = core_->Registry().Rows();
  const uint64_t revision = model.Revision();
  if (revision == shownClientRevision_ || clientList_.Handle() == nullptr) return;
  shownClientRevision_ = revision;
  const std::vector<ClientRow> rows = model.Rows();
  while (clientList_.ItemCount() > static_cast<int>(rows.size())) clientList_.DeleteItem(clientList_.ItemCount() - 1);
  for (size_t i = 0; i < rows.size(); ++i) {
    const int index = static_cast<int>(i);
    const ClientRow& row = rows[i];
    if (index >= clientList_.ItemCount()) clientList_.InsertItem(index, ui::Widen(row.type));
    clientList_.SetItemText(index, 0, ui::Widen(row.type));
    clientList_.SetItemText(index, 1, ui::Widen(row.address));
    clientList_.SetItemText(index, 2, ui::Widen(row.port));
    clientList_.SetItemImage(index, static_cast<int>(row.image));
  }
}

}  // namespace kestrune
