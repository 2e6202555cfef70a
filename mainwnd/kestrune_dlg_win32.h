#pragma once
// CKestruneDlg: the server's main window (dialog 135) and its central object. It owns the simulator-link server,
// the client server, the discovery broadcaster, the simulator installations, the virtual joystick and the side
// workers, and it receives every network event through the network-handler operations, which it forwards to the
// server core while its handlers are enabled.
//
// This file holds the window's construction, initialisation, keyboard pre-processing, end of session and the
// order of shutdown. The checklist steps that run on its timers are in kestrune_dlg_checklist_win32.cpp.
#include <windows.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mainwnd/window_services.h"
#include "net/current_plane.h"
#include "net/network_events.h"
#include "net/udp_server.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "vjoy/vjoy_interface_win32.h"

namespace kestrune {

// Window messages of the program.
inline constexpr UINT WM_TRAY_NOTIFY = WM_USER + 3;
inline constexpr UINT WM_SHOW_INSTANCE = WM_USER + 4;
inline constexpr UINT WM_PLANE_STATUS = WM_USER + 5;
inline constexpr UINT WM_ICP_PORT = WM_USER + 6;

// Window timers the window arms itself.
inline constexpr UINT_PTR kChecklistFirstTimer = 1;
inline constexpr UINT_PTR kChecklistLastTimer = 10;
inline constexpr UINT_PTR kSimulatorWatchTimer = 777;
inline constexpr UINT_PTR kBroadcastTimer = 999;
inline constexpr UINT_PTR kBlinkTimer = 1000;
inline constexpr UINT_PTR kGameWindowTimer = 1003;
inline constexpr UINT_PTR kIconPulseTimer = 1004;
inline constexpr UINT_PTR kHelpTourTimer = 1005;
inline constexpr UINT_PTR kChangeHistoryTimer = 3333;

// The base port of the discovery broadcast.
inline constexpr uint16_t kDiscoveryBase = 9100;

// The subsystems the window drives; any left empty gets the program's own (the network parts) or its stand-in.
struct MainWindowParts {
  std::unique_ptr<IClientServer> clientServer;
  std::unique_ptr<IDiscovery> discovery;
  std::unique_ptr<IInstallations> installations;
  std::unique_ptr<ISideWorkers> sideWorkers;
};

class CKestruneDlg : public ui::Dialog, public INetworkHandler {
 public:
  // startedWithSkip: the program was started with the single argument "skip" (after an update).
  explicit CKestruneDlg(bool startedWithSkip, MainWindowParts parts = {});
  ~CKestruneDlg() override;

  // Network handlers: routed to the network events; all but OnPlaneChanged report 0 once the window is disabled.
  int OnDcsData(SocketHandle socket, const PacketHeader& header, uint8_t* data, int length,
                const Ipv4Endpoint& sender) override;
  int OnDcsConnected(SocketHandle clients) override;
  int OnDcsPaused(SocketHandle clients) override;
  int OnDcsResumed(SocketHandle clients) override;
  int OnDcsDisconnected(SocketHandle clients) override;
  int OnPlaneChanged(int plane) override;
  int OnClientAccepted(SocketHandle client) override;
  int OnClientData(SocketHandle client, const uint8_t* data, int length) override;
  int OnClientClosed(SocketHandle client) override;

  bool IsEnabled() const { return enabled_.load() != 0; }
  // The lock of the client registry; taken by the network handlers, the client-list refresh and the capture tick.
  void LockClientList() { ::EnterCriticalSection(&clientListLock_); }
  void UnlockClientList() { ::LeaveCriticalSection(&clientListLock_); }

  // Writes one row of the status list: item, status and description where not empty, and the image. Rows up to
  // `row` are added first as "..." rows.
  bool SetStatusRow(int row, int image, const std::wstring& item, const std::wstring& status,
                    const std::wstring& description);

  UdpServer& GetUdpServer() { return udpServer_; }
  const CurrentPlane& GetCurrentPlane() const { return currentPlane_; }
  uint8_t* DisplayBuffer() { return displayBuffer_.data(); }
  CvJoyInterface& Joystick() { return joystick_; }

  bool PreTranslateMessage(MSG& msg) override;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  const ui::MessageMap* Messages() const override;

 private:
  void OnTimer(ui::Message& m);
  void OnDestroy(ui::Message& m);
  void OnQueryEndSession(ui::Message& m);
  void OnEndSession(ui::Message& m);
  void OnShowInstance(ui::Message& m);
  void BroadcastPresence();

  // Initialisation steps.
  void SetUpSystemMenu();
  void ApplyLanguage(bool korean);
  void SetUpLists();
  void PlaceHeader();
  void LoadLinkIcons();
  void LoadMenuBitmaps();
  void UpdateTrayIcon(DWORD request);

  // Checklist steps (kestrune_dlg_checklist_win32.cpp).
  void RunChecklistStep(int step);
  void ArmNextStep(int step);
  void CheckFirewall();
  void ListAdapters();
  void OpenSimulatorLink();
  void OpenClientServer();
  void InstallExportScripts();
  void CheckJoystick();
  void RemoveServerFirewallRules();

  // Shutdown (OnDestroy), in order.
  void Shutdown();

  bool startedWithSkip_;
  CurrentPlane currentPlane_;
  UdpServer udpServer_;
  std::unique_ptr<NetworkEvents> core_;  // built in the constructor, once the joystick exists
  std::unique_ptr<IClientServer> clientServer_;
  std::unique_ptr<IDiscovery> discovery_;
  std::unique_ptr<IInstallations> installations_;
  std::unique_ptr<ISideWorkers> sideWorkers_;

  ui::ToolTip tooltip_;
  int helpTourStep_ = 0;
  RECT headerRect_{};
  int64_t blinkDirection_ = 0;
  int64_t blinkActive_ = 0;
  int64_t blinkCounter_ = 0;
  CRITICAL_SECTION clientListLock_;
  std::atomic<int64_t> enabled_{1};
  ui::ListView installedList_;
  ui::ListView statusList_;
  ui::ListView adapterList_;
  ui::ImageList statusImages_;
  ui::ImageList adapterImages_;
  HWND logoHolder_ = nullptr;
  HBITMAP logoBitmap_ = nullptr;  // owned by the logo holder
  int hoverState_ = 0;
  RECT logoRect_{};
  RECT exportIconRect_{};
  HCURSOR handCursor_ = nullptr;
  HCURSOR cellCursor_ = nullptr;
  HWND gameWindow_ = nullptr;
  std::array<uint8_t, 480> displayBuffer_{};
  HICON appIcon_ = nullptr;
  ui::ListView clientList_;
  int capturesPerSecond_ = 2;
  std::atomic<int64_t> firewallRulesAdded_{0};
  CvJoyInterface joystick_;
  int joystickReady_ = 0;
  std::wstring serialSetting_ = L"Off";
  ui::ImageList linkIconImages_;
  std::array<HICON, 5> linkIcons_{};
  std::array<RECT, 5> linkIconRects_{};
  std::vector<HBITMAP> menuBitmaps_;
  bool trayIconAdded_ = false;
  bool shutDown_ = false;
};

// The simulator installations over the system's registry, folders and files.
std::unique_ptr<IInstallations> MakeSimulatorInstallations();

// The top-level window titled "Digital Combat Simulator", or null.
HWND FindGameWindow();

}  // namespace kestrune
