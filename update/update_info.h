#pragma once
// The update information that the update server publishes, and the version numbers it offers.
//
// The information file is four lines of 8-bit text, each ended by LF (a CR before the LF is allowed):
//   date: <text>      name: <download URL>      size: <bytes>      version: <dotted numbers>
// It is parsed by its length, byte by byte; the fields keep the file's bytes (the Windows side converts them
// from the system's ANSI code page).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

struct UpdateInfo {
  std::string date;     // line 1; nothing reads it
  std::string name;     // line 2: the download URL of the new executable
  int64_t size = 0;     // line 3: the expected byte size of the download
  std::string version;  // line 4: the offered version, such as 3.1.1.1
  friend bool operator==(const UpdateInfo&, const UpdateInfo&) = default;
};

// The most that is read of the information file; anything after it is not looked at.
inline constexpr size_t kUpdateInfoReadLimit = 4096;

// Parses the bytes of the information file (at most kUpdateInfoReadLimit of them count). Nothing when the text
// does not begin with "date: " or fewer than four LF-ended lines lie within it; lines after the fourth are ignored.
std::optional<UpdateInfo> ParseUpdateInfo(std::string_view bytes);

// A version text packed into a u32: split at ',' and '.', the first part in the most significant byte; each part
// is its leading decimal number (blanks and a sign before it allowed) cut to 8 bits; missing parts are 0 and
// parts after the fourth are ignored. A text longer than kMaxVersionTextLength is no version and gives 0.
inline constexpr size_t kMaxVersionTextLength = 255;
uint32_t ParseVersion(std::string_view text);

// True exactly when both texts are non-empty and ParseVersion(current) < ParseVersion(offered).
bool IsNewerVersion(std::string_view current, std::string_view offered);

// "a.b.c.d" of the four bytes of a packed version, the most significant first.
std::string FormatVersion(uint32_t version);

// The start of a text as the C runtime reads a decimal number: blanks, an optional sign, then the digits up to the
// first other character (none when the text holds no number).
struct LeadingNumber {
  bool negative = false;
  std::string_view digits;
};
LeadingNumber ReadLeadingNumber(std::string_view text);

// The information file's URL under the update server's base URL ("http://127.0.0.1:8123" or with a final '/').
std::string UpdateInfoUrl(std::string_view serverBase);
// Where the update server is when the profile names none: a reserved name that never resolves.
inline constexpr std::string_view kDefaultUpdateServer = "http://update.kestrune.invalid";

// What one download brought: the HTTP status, the bytes that actually arrived and the Content-Length header
// (nothing when the response had none).
struct DownloadOutcome {
  int status = 0;
  uint64_t received = 0;
  std::optional<uint64_t> contentLength;
};
// A download counts only when it arrived whole: status 200 and received == Content-Length == the size line > 0.
// A connection that was cut early or a server that announces another size never counts.
bool IsCompleteDownload(const DownloadOutcome& outcome, int64_t expectedSize);

}  // namespace kestrune
