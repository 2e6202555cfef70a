#include "mainwnd/model/system_menu.h"

namespace kestrune {

namespace {

// Mouse messages of the notification-area callback.
constexpr uint32_t kLeftButtonDoubleClick = 0x0203;  // WM_LBUTTONDBLCLK
constexpr uint32_t kRightButtonDown = 0x0204;        // WM_RBUTTONDOWN

struct MenuTexts {
  std::string_view move, minimize, korean, english, restoreOptions, checkUpdates, changeHistory, close;
};

constexpr MenuTexts kEnglishMenu = {"Move", "Minimize", "한글", "English", "Restore to original 'options.lua'",
                                    "Check for updates", "Change history", "Close\tALT+F4"};
constexpr MenuTexts kKoreanMenu = {"이동", "최소화", "한글", "English", "원본 'options.lua' 파일로 복원",
                                   "업데이트 검사", "변경내역 보기", "종료\tALT+F4"};

SystemMenuEdit SetText(int position, std::string_view text) {
  return SystemMenuEdit{SystemMenuEdit::Kind::SetText, position, 0, text, false};
}

SystemMenuEdit Insert(int position, uint32_t command, std::string_view text, bool checked = false) {
  return SystemMenuEdit{SystemMenuEdit::Kind::InsertCommand, position, command, text, checked};
}

}  // namespace

SysCommandDecision DecideSysCommand(uint32_t command, int64_t lParam) {
  switch (NormalizeSysCommand(command)) {
    case SysCommand::Close:
      return {SysCommandAction::ConfirmClose, DefaultHandling::RunWhenConfirmed};
    case SysCommand::Minimize:
      if (lParam != 0) return {SysCommandAction::HideToTray, DefaultHandling::Skip};
      return {SysCommandAction::None, DefaultHandling::Run};
    case SysCommand::SelectKorean: return {SysCommandAction::SelectKorean, DefaultHandling::Run};
    case SysCommand::SelectEnglish: return {SysCommandAction::SelectEnglish, DefaultHandling::Run};
    case SysCommand::RestoreOptions: return {SysCommandAction::RestoreOptions, DefaultHandling::Run};
    case SysCommand::CheckForUpdates: return {SysCommandAction::CheckForUpdates, DefaultHandling::Run};
    case SysCommand::ChangeHistory: return {SysCommandAction::ShowChangeHistory, DefaultHandling::Run};
    default: return {SysCommandAction::None, DefaultHandling::Run};
  }
}

std::vector<SystemMenuEdit> InitialSystemMenuItems(UiLanguage language) {
  const bool korean = language == UiLanguage::Korean;
  const MenuTexts& texts = korean ? kKoreanMenu : kEnglishMenu;
  return {
      Insert(3, SysCommand::SelectKorean, korean ? "한글" : "Korean", korean),
      Insert(4, SysCommand::SelectEnglish, korean ? "영어" : "English", !korean),
      SystemMenuEdit{SystemMenuEdit::Kind::InsertSeparator, 5, 0, {}, false},
      Insert(6, SysCommand::RestoreOptions, texts.restoreOptions),
      Insert(7, SysCommand::CheckForUpdates, texts.checkUpdates),
      Insert(8, SysCommand::ChangeHistory, texts.changeHistory),
  };
}

std::vector<SystemMenuEdit> LanguageMenuEdits(UiLanguage language) {
  const bool korean = language == UiLanguage::Korean;
  const MenuTexts& texts = korean ? kKoreanMenu : kEnglishMenu;
  return {
      SetText(0, texts.move),
      SetText(1, texts.minimize),
      SystemMenuEdit{SystemMenuEdit::Kind::Replace, 3, SysCommand::SelectKorean, texts.korean, korean},
      SystemMenuEdit{SystemMenuEdit::Kind::Replace, 4, SysCommand::SelectEnglish, texts.english, !korean},
      SetText(6, texts.restoreOptions),
      SetText(7, texts.checkUpdates),
      SetText(8, texts.changeHistory),
      SetText(10, texts.close),
  };
}

const std::vector<RelabelEntry>& RelabelTable() {
  static const std::vector<RelabelEntry> table = {
      {1002, -1, 134},
      {1000, 0, 138}, {1000, 1, 139}, {1000, 2, 140},
      {1059, -1, 135},
      {1001, 0, 137}, {1001, 1, 141}, {1001, 2, 142},
      {1061, -1, 181},
      {1004, 0, 144}, {1004, 1, 145},
      {1071, -1, 204},
      {1062, -1, 182},
      {1003, 0, 143}, {1003, 1, 141}, {1003, 2, 142},
      {1053, -1, 183},
  };
  return table;
}

TrayAction DecideTrayNotify(uint32_t mouseMessage) {
  switch (mouseMessage) {
    case kLeftButtonDoubleClick: return TrayAction::RestoreWindow;
    case kRightButtonDown: return TrayAction::ShowMenu;
    default: return TrayAction::None;
  }
}

TrayAction DecideTrayMenuCommand(uint32_t command) {
  switch (command) {
    case kTrayCommandOpen: return TrayAction::RestoreWindow;
    case kTrayCommandExit: return TrayAction::Exit;
    default: return TrayAction::None;
  }
}

}  // namespace kestrune
