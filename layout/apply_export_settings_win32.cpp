#include "layout/apply_export_settings_win32.h"

#include "ui/shell.h"
#include "ui/strings.h"

namespace kestrune {
namespace {

constexpr UINT kWarningCaption = 186;
constexpr UINT kNotWrittenText = 240;      // "These files could not be written:\n%s"
constexpr UINT kNotFoundText = 241;        // "These files or folders were not found:\n%s"
constexpr UINT kBackupsNotMadeText = 242;  // "These backups could not be written, so ...:\n%s"

}  // namespace

void ShowApplyProblems(HWND owner, const ApplyOutcome& outcome) {
  if (outcome.Succeeded()) return;
  const ApplyMessageTexts texts{ui::LoadTextUtf8(kNotWrittenText), ui::LoadTextUtf8(kBackupsNotMadeText),
                                ui::LoadTextUtf8(kNotFoundText)};
  ui::MessageBoxText(owner, ui::Widen(ApplyProblemsMessage(outcome, texts)), ui::LoadText(kWarningCaption),
                     MB_OK | (outcome.AnythingNotWritten() ? MB_ICONERROR : MB_ICONWARNING));
}

}  // namespace kestrune
