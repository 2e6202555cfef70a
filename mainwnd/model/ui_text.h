#pragma once
// Texts of the main window's status rows: the string ids that the window's string table holds in English and
// Korean, the source that looks them up, and the one-placeholder formatting the table's texts need.
#include <string>
#include <string_view>

namespace kestrune {

enum class UiLanguage { English, Korean };

// String-table ids used by the status rows and the header.
namespace StringId {
enum : int {
  Success = 147,
  NotAvailable = 148,
  StandBy = 149,
  Firewall = 150,
  FirewallDescription = 151,
  NetworkAdapter = 152,
  AdapterNotFound = 153,
  DcsComServer = 154,
  UdpOpenFailed = 155,
  MobileComServer = 156,
  TcpOpenFailed = 157,
  RunCheck = 158,
  DcsInCockpit = 159,
  DcsPaused = 160,
  DcsWaiting = 161,
  DcsUpdating = 162,
  DcsNotRunning = 163,
  AdaptersDetected = 164,   // "%d"
  UdpOpenSuccess = 165,
  TcpOpenSuccess = 166,     // "%d"
  MobileDetector = 167,
  MobileDetectionReady = 168,
  ScriptCheck = 169,
  ScriptReady = 170,
  PlaneType = 184,
  Warning = 186,
  InstallationAdded = 205,
  JoystickReady = 230,      // "%s"
  CaptureRate = 146,        // "%d"
  TrayOpen = 200,
  TrayExit = 201,
  ExitQuestion = 131,
};
}

// The string table in the window's current language. The window implements it over its resources; tests use a
// table of their own.
class ITextSource {
 public:
  virtual ~ITextSource() = default;
  // The entry of that id; empty when there is none.
  virtual std::string Text(int id) const = 0;
  virtual UiLanguage Language() const = 0;
};

// Texts that are the same in both languages.
inline constexpr std::string_view kVJoyItem = "vJoy";
inline constexpr std::string_view kIcpItem = "ICP";
inline constexpr std::string_view kGapText = "...";
inline constexpr std::string_view kJoystickReadyPlain = "Virtual joystick is ready for use.";

// Descriptions of failures that the string table has no entry for, fixed here in both languages.
enum class FixedText { DiscoveryFailed, ScriptNotInstalled };
std::string_view FixedTextIn(FixedText text, UiLanguage language);

// The template with its first "%d" replaced by the number (decimal). A template without "%d" comes back as it is.
std::string FormatFirstInt(std::string_view templ, long long value);
// The template with its first "%s" replaced by the text, inserted as it is (never read as a format).
std::string FormatFirstText(std::string_view templ, std::string_view text);

}  // namespace kestrune
