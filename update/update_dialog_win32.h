#pragma once
// The update dialog (template 148) and the change-history notice (template 149). The update dialog's steps live
// in UpdateFlow; the window forwards its timers, buttons and keys there and shows what it is told.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "ui/dialog.h"
#include "update/update_flow.h"

namespace kestrune {

// The last update information fetched in this process, kept until a later fetch succeeds.
extern UpdateInfo LatestUpdateInfo;

class CDialogUpdate : public ui::Dialog, private IUpdateView, private IUpdateTimers {
 public:
  // runningVersion: the running executable's product version (GetFileVersionNumber); autoUpdate: the profile
  // value Settings\AutoUpdate, written at once when the check box changes.
  CDialogUpdate(uint32_t runningVersion, IAutoUpdateSetting& autoUpdate);
  ~CDialogUpdate() override;

  // After the dialog ended with IDOK: the verified download, from now on the caller's to hand to the updater.
  // Empty otherwise. A download that is not handed over is deleted with the dialog.
  std::wstring HandOverDownload();

  bool PreTranslateMessage(MSG& msg) override;

 protected:
  const ui::MessageMap* Messages() const override;
  bool OnInitDialog() override;

 private:
  void OnTimer(ui::Message& m);
  void OnUpdateButton(ui::Message& m);
  void OnLaterButton(ui::Message& m);
  void OnOkButton(ui::Message& m);
  void OnAutoUpdateBox(ui::Message& m);

  // IUpdateView
  void SetStatusText(const std::string& text) override;
  void ShowButton(UpdateButton button, bool show) override;
  void EnableButton(UpdateButton button, bool enable) override;
  void SetAutoUpdateChecked(bool checked) override;
  void EnableAutoUpdate() override;
  void MeasureSizes() override;
  void SetExpanded(bool expanded) override;
  void StartMarquee() override;
  void StopMarquee() override;
  void SetProgress(int percent) override;
  void Redraw() override;
  void EndDialog(int result) override;
  // IUpdateTimers
  void Arm(int timerId, int milliseconds) override;
  void Kill(int timerId) override;

  std::unique_ptr<IUpdateSource> source_;
  std::unique_ptr<IUpdateVerifier> verifier_;
  UpdateFlow flow_;
  int collapsedHeight_ = 0;
  int expandedHeight_ = 0;
};

// The change-history notice: the release history in the profile's language (LANGUAGE\MENU).
class CDialogNotify : public ui::Dialog {
 public:
  CDialogNotify();

 protected:
  bool OnInitDialog() override;
};

// Runs the update dialog modally without a parent. The verified download's path when it ended with IDOK; the
// caller makes it the pending update file. Nothing for any other end, and a download made in it is deleted.
std::optional<std::wstring> RunUpdateDialog(uint32_t runningVersion, IAutoUpdateSetting& autoUpdate);

// Shows the change-history notice modally.
void ShowChangeHistory();

}  // namespace kestrune
