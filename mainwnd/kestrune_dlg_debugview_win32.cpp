// The main window's side of the debug view: the dialog is made with the window, created hidden during its
// initialisation, shown and hidden with Ctrl+Shift+D (pressed in either window), and fed by the fan-out while it is
// visible.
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
  const HWND dialog = debugView_->Handle();
  const bool show = !::IsWindowVisible(dialog);
  const bool dialogActive = ::GetForegroundWindow() == dialog;
  ::ShowWindow(dialog, show ? SW_SHOW : SW_HIDE);
  if (show) {
    ::SetForegroundWindow(dialog);
  } else if (dialogActive) {
    ::SetForegroundWindow(Handle());  // the keys, the next Ctrl+Shift+D among them, come back to this window
  }
}

bool CKestruneDlg::DebugViewVisible() const { return debugView_ && debugView_->IsDebugViewVisible(); }

void CKestruneDlg::UpdateDebugView(const PacketHeader& header, const IndicationNode* list, const uint8_t* data,
                                   int length) {
  if (debugView_) debugView_->UpdateDebugView(header, list, data, length);
}

}  // namespace kestrune
