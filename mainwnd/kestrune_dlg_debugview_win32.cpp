// The main window's side of the debug view: the dialog is made with the window, created hidden during its
// initialisation, shown and hidden with Ctrl+Shift+D, and fed by the fan-out while it is visible.
#include <windows.h>

#include "mainwnd/kestrune_dlg_win32.h"

namespace kestrune {

void CKestruneDlg::MakeDebugView() {
  debugScript_ = std::make_unique<UdpScriptLink>(core_->Udp());
  debugView_ = std::make_unique<debugview::CDialogPlaneStatusDebug>(debugScript_.get());
}

void CKestruneDlg::CreateDebugView() {
  if (debugView_ && debugView_->CreateModeless(Handle())) ::ShowWindow(debugView_->Handle(), SW_HIDE);
}

void CKestruneDlg::ToggleDebugView() {
  if (!debugView_ || !debugView_->IsWindow()) return;
  const bool show = !::IsWindowVisible(debugView_->Handle());
  ::ShowWindow(debugView_->Handle(), show ? SW_SHOW : SW_HIDE);
  if (show) ::SetForegroundWindow(debugView_->Handle());
}

bool CKestruneDlg::DebugViewVisible() const { return debugView_ && debugView_->IsDebugViewVisible(); }

void CKestruneDlg::UpdateDebugView(const PacketHeader& header, const IndicationNode* list, const uint8_t* data,
                                   int length) {
  if (debugView_) debugView_->UpdateDebugView(header, list, data, length);
}

}  // namespace kestrune
