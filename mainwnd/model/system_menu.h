#pragma once
// The main window's commands outside the checklist: the system menu (language, options restore, update check,
// change history, close and minimise), the language tables, the relabelling of captions and column titles, and
// the notification-area icon with its menu.
#include <cstdint>
#include <string_view>
#include <vector>

#include "mainwnd/model/ui_text.h"

namespace kestrune {

// --- system menu ------------------------------------------------------------------------------------------
namespace SysCommand {
enum : uint32_t {
  Minimize = 0xF020,  // SC_MINIMIZE
  Close = 0xF060,     // SC_CLOSE
  SelectKorean = 0x9000,
  SelectEnglish = 0x9001,
  RestoreOptions = 0x9002,
  CheckForUpdates = 0x9003,
  ChangeHistory = 0x9004,
};
}

// The command compared: system commands (0xF000 and above) carry system bits in their low four bits and are
// masked with 0xFFF0; the program's own commands are compared whole.
constexpr uint32_t NormalizeSysCommand(uint32_t command) {
  return command >= 0xF000 ? (command & 0xFFF0u) : command;
}

enum class SysCommandAction {
  None,
  ConfirmClose,       // ask (string 131, caption 186, OK/Cancel, Cancel default); OK: delete the tray icon
  HideToTray,         // show minimised, wait 150 ms, hide
  SelectKorean,       // SelectKorean(0)
  SelectEnglish,      // SelectEnglish(0)
  RestoreOptions,     // RestoreOriginalOptions
  CheckForUpdates,    // CheckForUpdates
  ShowChangeHistory,  // CDialogNotify, modal, no parent
};

// Whether the platform's default handling runs after the action.
enum class DefaultHandling { Run, Skip, RunWhenConfirmed };

struct SysCommandDecision {
  SysCommandAction action = SysCommandAction::None;
  DefaultHandling defaultHandling = DefaultHandling::Run;
  bool operator==(const SysCommandDecision&) const = default;
};

// lParam: non-zero when the command came from a mouse click (the minimise button).
SysCommandDecision DecideSysCommand(uint32_t command, int64_t lParam);

// One edit of the system menu by position.
struct SystemMenuEdit {
  enum class Kind { SetText, Replace, InsertCommand, InsertSeparator };
  Kind kind = Kind::SetText;
  int position = 0;
  uint32_t command = 0;  // Replace and InsertCommand
  std::string_view text;
  bool checked = false;
};

// What OnInitDialog inserts at positions 3 to 8, after deleting Maximize, Restore and Size and inserting a
// separator at 2; then it runs SelectKorean(1) or SelectEnglish(1).
std::vector<SystemMenuEdit> InitialSystemMenuItems(UiLanguage language);
// What SelectKorean / SelectEnglish do to the system menu (positions 0, 1, 3, 4, 6, 7, 8 and 10).
std::vector<SystemMenuEdit> LanguageMenuEdits(UiLanguage language);

// --- language -------------------------------------------------------------------------------------------
inline constexpr uint32_t kLocaleEnglish = 1033;  // 0x0409
inline constexpr uint32_t kLocaleKorean = 1042;   // 0x0412
constexpr uint32_t LocaleOf(UiLanguage language) {
  return language == UiLanguage::Korean ? kLocaleKorean : kLocaleEnglish;
}
// The profile value LANGUAGE\MENU: 0 English (the default), 1 Korean. Any non-zero value reads as Korean.
constexpr int ProfileValueOf(UiLanguage language) { return language == UiLanguage::Korean ? 1 : 0; }
constexpr UiLanguage LanguageFromProfile(int value) { return value != 0 ? UiLanguage::Korean : UiLanguage::English; }

// One caption or column title that RelabelControls sets from the string table.
struct RelabelEntry {
  int controlId;
  int column;  // -1: the control's caption
  int stringId;
};
// In RelabelControls' order.
const std::vector<RelabelEntry>& RelabelTable();
// Status rows from which the "Plane type" row (7) exists and is rewritten after a language switch.
constexpr bool PlaneTypeRowExists(int statusRowCount) { return statusRowCount > 7; }

// --- notification-area icon -----------------------------------------------------------------------------
inline constexpr uint32_t kTrayIconId = 10801024;
inline constexpr uint32_t kTrayMenuId = 131;
inline constexpr uint32_t kTrayCommandOpen = 32771;
inline constexpr uint32_t kTrayCommandExit = 32772;
inline constexpr int kTrayMenuOpenPosition = 0;
inline constexpr int kTrayMenuExitPosition = 2;

enum class TrayAction { None, RestoreWindow, ShowMenu, Exit };
// What a mouse message of the icon's callback does.
TrayAction DecideTrayNotify(uint32_t mouseMessage);
// What a command chosen in the icon's menu does (0: nothing chosen).
TrayAction DecideTrayMenuCommand(uint32_t command);

}  // namespace kestrune
