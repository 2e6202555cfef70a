#include "update/change_history.h"

namespace kestrune {
namespace {

const std::vector<std::string_view> kEnglish = {
    "Kestrune release history",
    "",
    "v3.1.1.1",
    " - Updates are checked, downloaded and verified by the program itself: a new version is accepted only when",
    "   it arrived whole and is signed by the same publisher as the running program.",
    " - The updater checks which program it ends and replaces the executable in one step.",
    " - The update server can be set in the profile (Settings\\UpdateServer).",
    " - This change history is shown once after an update.",
    "",
    "v3.1.0.0",
    " - ICP panel on a serial port: the port can be chosen from the status list, or found automatically.",
    " - Falcon BMS: the DED is read from the simulator's shared memory.",
    " - Export settings: MFCD viewports can be placed on any monitor.",
    "",
    "v3.0.2.0",
    " - Steam products are supported: installations are also found under the Steam library folders.",
    " - The export script is installed again when the simulator replaced Export.lua.",
    " - Clients that stop reading no longer hold up the others.",
    "",
    "v3.0.1.0",
    " - Korean user interface (system menu).",
    " - The window can be hidden into the notification area.",
    "",
    "v3.0.0.0",
    " - First release of the 64-bit server: CDU and DED screens for phones and tablets on the same network.",
};

const std::vector<std::string_view> kKorean = {
    "Kestrune 변경내역",
    "",
    "v3.1.1.1",
    " - 프로그램이 직접 업데이트를 검사하고 내려받아 확인합니다: 파일이 모두 도착하고 실행 중인",
    "   프로그램과 같은 배포자의 서명이 있을 때만 새 버전을 받아들입니다.",
    " - 업데이터가 종료할 프로그램을 확인하고 실행 파일을 한 번에 교체합니다.",
    " - 업데이트 서버를 설정에서 지정할 수 있습니다 (Settings\\UpdateServer).",
    " - 업데이트 후 한 번 이 변경내역을 보여 줍니다.",
    "",
    "v3.1.0.0",
    " - 시리얼 포트의 ICP 패널: 상태 목록에서 포트를 고르거나 자동으로 찾습니다.",
    " - Falcon BMS: 시뮬레이터의 공유 메모리에서 DED를 읽습니다.",
    " - 내보내기 설정: MFCD 뷰포트를 원하는 모니터에 배치할 수 있습니다.",
    "",
    "v3.0.2.0",
    " - steam 버전 지원: Steam 라이브러리 폴더의 설치도 찾습니다.",
    " - 시뮬레이터가 Export.lua를 바꾸면 내보내기 스크립트를 다시 설치합니다.",
    " - 데이터를 받지 않는 클라이언트가 다른 클라이언트를 막지 않습니다.",
    "",
    "v3.0.1.0",
    " - 한글 사용자 인터페이스 (시스템 메뉴).",
    " - 창을 알림 영역으로 숨길 수 있습니다.",
    "",
    "v3.0.0.0",
    " - 64비트 서버 첫 배포: 같은 네트워크의 휴대폰과 태블릿에 CDU와 DED 화면을 보여 줍니다.",
};

}  // namespace

const std::vector<std::string_view>& ChangeHistoryLines(bool korean) { return korean ? kKorean : kEnglish; }

std::string ChangeHistoryText(bool korean) {
  std::string text;
  for (std::string_view line : ChangeHistoryLines(korean)) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace kestrune
