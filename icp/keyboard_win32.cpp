#include "icp/keyboard_win32.h"

#include <windows.h>

namespace kestrune {
namespace {

void SendKeyEvent(uint16_t vk, uint16_t scan, DWORD flags) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = scan;
  input.ki.dwFlags = flags;
  input.ki.time = 0;
  input.ki.dwExtraInfo = 0;
  SendInput(1, &input, sizeof(INPUT));
}

uint16_t SystemScanCode(uint16_t vk) { return static_cast<uint16_t>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)); }

}  // namespace

void SendInputKeyboard::SendKeyDown(uint16_t vk) { SendKeyEvent(vk, SystemScanCode(vk), 0); }

void SendInputKeyboard::SendKeyUp(uint16_t vk) { SendKeyEvent(vk, SystemScanCode(vk), KEYEVENTF_KEYUP); }

void SendInputKeyboard::SendKeyPress(uint16_t vk, bool extended, uint16_t scan) {
  const uint16_t code = scan != 0 ? scan : SystemScanCode(vk);
  const DWORD extendedFlag = extended ? KEYEVENTF_EXTENDEDKEY : 0;
  SendKeyEvent(vk, code, extendedFlag);
  Sleep(1);
  SendKeyEvent(vk, code, extendedFlag | KEYEVENTF_KEYUP);
}

}  // namespace kestrune
