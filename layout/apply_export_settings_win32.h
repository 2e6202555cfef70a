#pragma once
// The message box that tells the user what the export settings' apply could not do.
#include <windows.h>

#include "layout/apply_export_settings.h"

namespace kestrune {

// Shows the outcome's problems under the "Warning" caption, with the texts of the language in use: the error icon
// when something could not be written, the warning icon when files were only not found. Nothing when all went
// well.
void ShowApplyProblems(HWND owner, const ApplyOutcome& outcome);

}  // namespace kestrune
