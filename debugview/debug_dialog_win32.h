#pragma once
// CDialogPlaneStatusDebug: the modeless debug dialog (136) over the display exports of the simulator link.
//
// It lists each export's elements with their change marks, records and shows snapshots, shows the export's bytes
// in the hex view and finds a selected element there, sends registration lines and free text to the export
// script, and exports the list. The main window creates it hidden; while it is visible the fan-out hands it every
// parsed export through UpdateDebugView, on the link thread. That call only copies the export and posts the dialog
// a message; the dialog's table, lists and hex view are touched by the user-interface thread alone.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "debugview/debug_table.h"
#include "debugview/debug_view_feed.h"
#include "debugview/hex_edit_win32.h"
#include "debugview/table_export_win32.h"
#include "net/script_link.h"
#include "ui/controls.h"
#include "ui/dialog.h"

namespace kestrune::debugview {

// The commands of the element list's menu.
enum ElementListCommand : UINT {
  kCopyToClipboard = 1,
  kSaveToCsv = 2,
  kSaveToXls = 3,
  kRemoveAllItems = 4,
  kShowHideHexView = 5,
};

// A key-down message of Ctrl+Shift+D (IsShowHideKey), with the keyboard state of the message's time; also the
// auto-repeat's key-downs while the keys are held.
bool IsShowHideKeyMessage(const MSG& msg);
// Whether the key was already down before this key-down: an auto-repeat of a held key.
bool IsKeyRepeat(const MSG& msg);

class CDialogPlaneStatusDebug : public ui::Dialog {
 public:
  // script: where the device boxes, "Clear all" and "Send" write; not owned, may be null (nothing is sent).
  explicit CDialogPlaneStatusDebug(IScriptLink* script);
  ~CDialogPlaneStatusDebug() override;

  // Creates the window, hidden, owned by parent.
  bool CreateModeless(HWND parent);

  // --- the fan-out's side, any thread ---
  bool IsDebugViewVisible() const { return feed_.IsDebugViewVisible(); }
  void UpdateDebugView(const PacketHeader& header, const IndicationNode* list, const uint8_t* data, int length) {
    feed_.UpdateDebugView(header, list, data, length);
  }

  // --- user-interface thread ---
  void RemoveAllRows();
  void RefreshHexView();
  // Runs a command of the element list's menu, as the menu does.
  void RunElementListCommand(UINT command);
  const DebugTable& Table() const { return table_; }
  CHexEditBase* HexView() { return hexView_.get(); }
  bool HexViewShown() const { return hexShown_; }
  // The save-file dialog of the CSV and XLS exports (tests answer it themselves).
  void SetSaveFileChooser(SaveFileChooser choose) { choose_ = std::move(choose); }

  bool PreTranslateMessage(MSG& msg) override;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  const ui::MessageMap* Messages() const override;
  // Escape and the close box hide the dialog; it lives as long as the main window.
  void OnOK() override {}
  void OnCancel() override { ::ShowWindow(Handle(), SW_HIDE); }

 private:
  void ApplyUpdate(const DebugExport& update);
  void SyncItemCount();
  void SendLine(std::string_view line);
  void SendFreeText();
  int HeaderColumnCount() const;
  void Layout(int cx, int cy);

  void OnDebugUpdate(ui::Message& m);
  void OnShowWindow(ui::Message& m);
  void OnDestroy(ui::Message& m);
  void OnSize(ui::Message& m);
  void OnLvnItemchangedIndicationList(ui::Message& m);
  void OnNMCustomdrawIndicationList(ui::Message& m);
  void OnLvnGetdispinfoIndicationList(ui::Message& m);
  void OnNMRClickIndicationList(ui::Message& m);
  void OnLvnItemchangedHistoryList(ui::Message& m);
  void OnBnClickedDevice(ui::Message& m);
  void OnBnClickedClearAll(ui::Message& m);
  void OnBnClickedSend(ui::Message& m);
  void OnBnClickedRecord(ui::Message& m);
  void OnBnClickedClear(ui::Message& m);

  IScriptLink* script_;
  DebugViewFeed feed_;
  std::atomic<HWND> window_{nullptr};  // read by the link thread to post the wake-up
  DebugTable table_;
  ui::ListView elementList_;
  ui::ListView historyList_;
  std::unique_ptr<CHexEditBase> hexView_;
  bool hexShown_ = false;
  uint64_t lastRawHash_ = 0;
  SaveFileChooser choose_ = DefaultSaveFileChooser();
};

}  // namespace kestrune::debugview
