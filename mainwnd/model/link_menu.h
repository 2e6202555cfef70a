#pragma once
// The popup menus of the header's five link icons (store pages of the client apps and the manual) and the web
// pages their commands open.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kestrune {

struct LinkMenuItem {
  enum class Kind { Command, Separator };
  Kind kind = Kind::Command;
  uint32_t command = 0;
  std::string_view text;
  bool grayed = false;     // the header line
  bool disabled = false;   // apps that do not exist yet
  int bitmap = -1;         // index into the menu bitmaps: 0 Android, 1 iOS, 2 PDF, 3 video; -1 none
};

// The menu of link icon k (0 A-10C, 1 F-16C, 2 F/A-18C, 3 helicopter, 4 manual). korean: the profile value
// LANGUAGE\MENU is 1. Empty for any other k.
std::vector<LinkMenuItem> BuildLinkMenu(int k, bool korean);

// The page a chosen command opens; none for the disabled KA-50 items and unknown commands.
std::optional<std::string_view> LinkCommandAddress(uint32_t command);

// The page that shows the caller's public IP address (button 1053).
inline constexpr std::string_view kPublicIpAddressPage = "https://api.ipify.org/";

}  // namespace kestrune
