#pragma once
// CKestruneDlg: the server's main window (dialog 135) and its central object. It owns the server core (simulator
// link, client server, network events and discovery broadcaster), the simulator installations, the virtual
// joystick and the side workers. It runs the core's start from its checklist and its periodic work from its
// timers, and gives the core what only the window has: the effects shown in it, the joystick, the incoming blink
// and a wait that keeps dispatching messages.
//
// This file holds the window's construction, initialisation, keyboard pre-processing, end of session and the
// order of shutdown. The checklist steps that run on its timers are in kestrune_dlg_checklist_win32.cpp.
#include <windows.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "debugview/debug_dialog_win32.h"
#include "icp/bms_ded_buffer.h"
#include "mainwnd/model/activity_blink.h"
#include "mainwnd/model/header_paint.h"
#include "mainwnd/model/status_rows.h"
#include "mainwnd/model/ui_text.h"
#include "mainwnd/model/window_timers.h"
#include "mainwnd/window_services.h"
#include "net/current_plane.h"
#include "net/udp_server.h"
#include "server/server_core.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/gdi.h"
#include "vjoy/vjoy_interface_win32.h"

namespace kestrune {

// Window messages of the program.
inline constexpr UINT WM_TRAY_NOTIFY = WM_USER + 3;
inline constexpr UINT WM_SHOW_INSTANCE = WM_USER + 4;
inline constexpr UINT WM_PLANE_STATUS = WM_USER + 5;
inline constexpr UINT WM_ICP_PORT = WM_USER + 6;
// The registered message "TaskbarCreated", which the shell broadcasts when the taskbar is created again.
extern const UINT TaskbarCreatedMessage;

// The ICP port manager's status row, written from the listener thread: posted to the window (timers, checklist).
inline constexpr UINT WM_ICP_STATUS = WM_APP + 6;

// The base port of the discovery broadcast.
inline constexpr uint16_t kDiscoveryBase = 9100;

// The subsystems the window drives; any left empty gets the program's own.
struct MainWindowParts {
  std::unique_ptr<IInstallations> installations;
  std::unique_ptr<ISideWorkers> sideWorkers;
};

// The installed-games list (1004): each row's item data is its installation's MFCD use (bit 0 MFCD 1, bit 1
// MFCD 2), which the list marks with one of four small icons at the row's left edge.
class CListCtrlIcon : public ui::ListView {
 public:
  ~CListCtrlIcon() override;

 protected:
  const ui::MessageMap* Messages() const override;

 private:
  void OnCustomDraw(ui::Message& m);  // the parent's NM_CUSTOMDRAW, reflected
  std::array<HICON, 4> marks_{};       // owned; taken from the list's small images at the first drawing
};

class CKestruneDlg : public ui::Dialog {
 public:
  // startedWithSkip: the program was started with the single argument "skip" (after an update).
  explicit CKestruneDlg(bool startedWithSkip, MainWindowParts parts = {});
  ~CKestruneDlg() override;

  // The verified download of "Check for updates" after the window ended; empty when there is none.
  const std::wstring& PendingUpdateFile() const { return pendingUpdateFile_; }

  // The core's one switch: off once shutdown has begun.
  bool IsEnabled() const { return core_->HandlersEnabled(); }
  // A plane reported by the Falcon BMS reader; works also at shutdown.
  int OnPlaneChanged(int plane) { return core_->FanOut().OnPlaneChanged(plane); }

  // Writes one row of the status list: item, status and description where not empty, and the image. Rows up to
  // `row` are added first as "..." rows.
  bool SetStatusRow(int row, int image, const std::wstring& item, const std::wstring& status,
                    const std::wstring& description);

  ServerCore& Core() { return *core_; }
  UdpServer& GetUdpServer() { return core_->Udp(); }
  CurrentPlane& GetCurrentPlane() { return core_->Plane(); }
  // The screen the last CDU or DED export rendered; copy from it under the display lock.
  std::span<const uint8_t> DisplayBuffer() const { return core_->FanOut().DisplayBuffer(); }
  CvJoyInterface& Joystick() { return joystick_; }

  bool PreTranslateMessage(MSG& msg) override;

  // The debug view (kestrune_dlg_debugview_win32.cpp): created hidden at initialisation; Ctrl+Shift+D shows and
  // hides it, whether this window or the dialog has the focus. The fan-out hands it exports, from the link thread,
  // only while it is visible.
  bool DebugViewVisible() const;
  void UpdateDebugView(const PacketHeader& header, const IndicationNode* list, const uint8_t* data, int length);
  void ToggleDebugView();
  debugview::CDialogPlaneStatusDebug* DebugView() { return debugView_.get(); }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  const ui::MessageMap* Messages() const override;

 private:
  void OnTimer(ui::Message& m);
  void OnDestroy(ui::Message& m);
  void OnQueryEndSession(ui::Message& m);
  void OnEndSession(ui::Message& m);
  void BroadcastPresence();

  // Initialisation steps.
  void SetUpLists();
  void PlaceHeader();
  void LoadLinkIcons();
  void LoadMenuBitmaps();
  void MakeDebugView();
  void CreateDebugView();

  // --- timers, checklist, simulator watch and side workers (kestrune_dlg_checklist_win32.cpp,
  //     kestrune_dlg_sideworkers_win32.cpp) ---
 public:
  // Runs the start-up checklist again (the language switch): the rows are rewritten in the current language;
  // nothing that is in place already (firewall rules, servers, adapter rows, the ICP port) is set up twice.
  void RunChecklistAgain();
  StatusRows& StatusRowsModel() { return statusRows_; }
  BmsDedBuffer& BmsBuffer() { return bmsDedBuffer_; }
  // The ICP port manager's host (IIcpPortHost, through the side workers): status row 9, from any thread, and
  // WM_ICP_PORT posted to this window.
  void ShowIcpStatus(bool ready, const std::string& description);
  void PostIcpPortMessage(int open);

 private:
  struct TimerParts;
  void MakeTimerParts();
  void StartChecklist();
  void ShowStatusRow(int row, const StatusRow& content);
  void StepHelpTour();
  void KeepGameWindowPlaced();
  void ShowInstalledGames();
  void RemoveServerFirewallRules();
  IcpPortManager& IcpPorts();
  void OnIcpPortMessage(ui::Message& m);
  void OnIcpStatus(ui::Message& m);
  void OnDeviceChange(ui::Message& m);
  void OnStatusListRightClick(ui::Message& m);
  // Timers 1000 and 1004: the activity blink and the header animation (kestrune_dlg_paint_win32.cpp).
  void OnActivityBlinkTick();
  void OnIconAnimationTick();
  struct TimerPartsDeleter {
    void operator()(TimerParts* parts) const;  // where TimerParts is complete
  };
  std::unique_ptr<TimerParts, TimerPartsDeleter> timerParts_;

  // --- capture stream (kestrune_dlg_capture_win32.cpp) ---
 public:
  // Clamps, stores in Settings\SCPS and restarts the capture clock.
  void SetCaptureRate(int rate);
  int GetCaptureRate() const { return capturesPerSecond_; }
  // The script connected (simulator link's thread) or went (user-interface thread). Always 0.
  int StartCapture();
  int StopCapture();
  // After the export settings: capture follows whether the installation's Export.lua loads the script.
  int SyncCaptureWithScript(bool loadingLinePresent);

 private:
  struct CaptureParts;
  struct CapturePartsDeleter {
    void operator()(CaptureParts* parts) const;  // where CaptureParts is complete
  };
  void MakeCaptureParts();
  void StopCaptureClock();
  void OnDeltaposCaptureRate(ui::Message& m);
  std::unique_ptr<CaptureParts, CapturePartsDeleter> capture_;
  StatusRows statusRows_;
  std::mutex icpStatusLock_;
  std::vector<std::pair<bool, std::string>> pendingIcpStatus_;  // guarded by icpStatusLock_

  // The remote-client list, drawn from the registry's rows when they have changed
  // (kestrune_dlg_effects_win32.cpp).
  void ShowClientRows();
  uint64_t shownClientRevision_ = 0;

  // Shutdown (OnDestroy), in order.
  void Shutdown();

  // --- painting and mouse (kestrune_dlg_paint_win32.cpp) ---
 public:
  // Start the adapter list's activity blink; from any thread.
  void BlinkOutgoing();
  void BlinkIncoming();

 private:
  void LayOutHeader(const RECT& rateControl, const RECT& separator);
  void OnEraseBkgndNoErase(ui::Message& m);
  void OnPaint(ui::Message& m);
  void PaintHeader(HDC target);
  void DrawVersionLine(HDC dc, int width, int height);
  void DrawHeaderPictures(HDC dc);
  void DrawCaptureRate(HDC dc, int logoHeight);
  ListHit ListHitAt(POINT screen) const;
  void OnSetCursor(ui::Message& m);
  void OnLButtonDown(ui::Message& m);
  void OpenExportSettings(bool advanced);
  void ShowLinkMenu(int k);
  void OnNMDblclkInstalledGames(ui::Message& m);
  void OnNMDblclkAdapters(ui::Message& m);
  void OnBnClickedCheckPublicIp(ui::Message& m);
  void OnBnClickedAddPath(ui::Message& m);  // kestrune_dlg_installations_win32.cpp
  HeaderGeometry headerGeometry_;
  ActivityBlink activityBlink_;
  int pulsePosition_ = 0;
  ui::Font smallFont_;   // created at the first paint
  ui::Font normalFont_;
  std::unique_ptr<Gdiplus::Bitmap> gearPicture_;
  std::array<std::unique_ptr<Gdiplus::Bitmap>, 5> linkPictures_;
  std::atomic<int> capturesLastSecond_{0};  // counted by the capture clock

  // --- menus, language and notification-area icon (kestrune_dlg_menus_win32.cpp) ---
  void OnSysCommand(ui::Message& m);
  void OnTrayNotify(ui::Message& m);
  void OnShowInstance(ui::Message& m);
  void OnTaskbarCreated(ui::Message& m);
  void OnPlaneStatus(ui::Message& m);
  void SetUpSystemMenu();
  void SelectKorean(int initial);
  void SelectEnglish(int initial);
  void SelectLanguage(UiLanguage language, int initial);
  void RelabelControls(int initial);
  ui::ListView* ListOfControl(int controlId);
  bool ConfirmExit();
  void HideToTray();
  void RestoreWindow();
  void ShowTrayMenu();
  void ExitFromTray();
  void UpdateTrayIcon(DWORD request);
  void RestoreOriginalOptions();
  // --- update check and change history (kestrune_dlg_update_win32.cpp) ---
  void CheckForUpdates();
  void ShowChangeHistory();
  std::wstring pendingUpdateFile_;  // a verified download from "Check for updates"

  bool startedWithSkip_;
  // Declared before the core: destroyed after it, so the link thread never meets a missing view.
  std::unique_ptr<UdpScriptLink> debugScript_;
  std::unique_ptr<debugview::CDialogPlaneStatusDebug> debugView_;
  std::unique_ptr<IFanOutEffects> fanOutEffects_;  // outlives core_, which reports to it
  std::unique_ptr<ServerCore> core_;  // built in the constructor, once the joystick exists
  std::unique_ptr<IInstallations> installations_;
  BmsDedBuffer bmsDedBuffer_;  // written by the Falcon BMS reader, read by the ICP panel
  std::unique_ptr<ISideWorkers> sideWorkers_;

  ui::ToolTip tooltip_;
  int helpTourStep_ = 0;
  RECT headerRect_{};
  CListCtrlIcon installedList_;
  ui::ListView statusList_;
  ui::ListView adapterList_;
  ui::ImageList statusImages_;
  ui::ImageList adapterImages_;
  HWND logoHolder_ = nullptr;
  HBITMAP logoBitmap_ = nullptr;  // owned by the logo holder
  HoverState hoverState_ = HoverState::Elsewhere;
  RECT logoRect_{};
  RECT exportIconRect_{};
  HCURSOR handCursor_ = nullptr;
  HCURSOR cellCursor_ = nullptr;
  HWND gameWindow_ = nullptr;
  HICON appIcon_ = nullptr;
  ui::ListView clientList_;
  int capturesPerSecond_ = 2;
  std::atomic<int64_t> firewallRulesAdded_{0};
  CvJoyInterface joystick_;
  int joystickReady_ = 0;
  std::wstring serialSetting_ = L"Off";
  ui::ImageList linkIconImages_;
  std::array<HICON, 5> linkIcons_{};
  std::vector<HBITMAP> menuBitmaps_;
  bool trayIconAdded_ = false;
  bool shutDown_ = false;
};

// The simulator installations over the system's registry, folders and files.
std::unique_ptr<IInstallations> MakeSimulatorInstallations();

// The fan-out's effects on the window: plane row, incoming blink, redraw of the CDU and DED screens.
std::unique_ptr<IFanOutEffects> MakeWindowFanOutEffects(CKestruneDlg& window);

// The side workers over the Falcon BMS reader and the ICP panel, writing the window's buffers and rows.
std::unique_ptr<ISideWorkers> MakeWindowSideWorkers(CKestruneDlg& window);

// The top-level window titled "Digital Combat Simulator", or null.
HWND FindGameWindow();

// Makes the locale's language the user-interface language of this thread and of the string table; true when
// the thread's language became that language.
bool SetUiLanguage(uint32_t localeId);

}  // namespace kestrune
