#pragma once
// Packets of the client protocol that the server builds itself, and the registration's device list.
#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>

#include "net/packet_header.h"

namespace kestrune {

inline constexpr size_t kLinkStatusPacketSize = kPacketHeaderSize + 1;

// Link-status bytes: the script connected, the link paused, it resumed, it is gone.
inline constexpr char kLinkConnected = '1';
inline constexpr char kLinkPaused = '2';
inline constexpr char kLinkResumed = '3';
inline constexpr char kLinkGone = '0';

// The 29-byte link-status packet: source 2, type 9, the low 16 bits of the plane, device 0, length 1, the byte.
std::array<uint8_t, kLinkStatusPacketSize> MakeLinkStatusPacket(char status, int64_t plane);

// The closing packet sent to every client at shutdown: header only, type 8, plane 0, device 0, length 0.
std::array<uint8_t, kPacketHeaderSize> MakeClosingPacket();

// The device numbers of a registration's device list ("d6,m1,m2"): the list ends at its first zero byte and is
// split at commas (a run of commas is one separator). A token of two or more bytes that starts with 'd' or 'D'
// names the device that follows, one that starts with 'm' or 'M' the capture viewport 100 + the number; other
// tokens are ignored. Numbers read like atoi (leading white space, a sign, digits; none read 0), except that a
// number outside the 32-bit range, or one whose device would be, names nothing instead of wrapping.
std::set<int32_t> ParseDeviceList(std::span<const uint8_t> list);

}  // namespace kestrune
