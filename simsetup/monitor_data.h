#pragma once
// The monitor-setup data file (Plintara.Mon.dat): the program's own binary record, per installation, of the layout
// drawn in the export-settings dialog. Little-endian throughout:
//
//   0    24  marker "Tuvo DCS Monitor Script#", no terminating zero
//   24   100 MonitorLayoutBlock
//   124  220 MonitorOptionsBlock
//   344  4   int32 count of custom viewports
//   348  ... count CustomViewportItem records of 532 bytes
//
// The records are also the in-memory form used by the installation record and the setup dialogs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "simsetup/filesystem.h"
#include "simsetup/float_rect.h"

namespace kestrune {

inline constexpr std::string_view kMonitorDataMarker = "Tuvo DCS Monitor Script#";
inline constexpr int32_t kMonitorLayoutBlockSize = 100;
inline constexpr int32_t kMonitorOptionsBlockSize = 220;
inline constexpr size_t kCustomViewportItemSize = 532;
inline constexpr size_t kMonitorDataHeaderSize = 348;  // marker, both blocks and the count
inline constexpr size_t kViewportNameUnits = 256;       // UTF-16 units of the name field, the last one a zero
inline constexpr size_t kOptionsReservedSize = 168;

// Widths and heights of custom viewports above this end the list.
inline constexpr double kMaxViewportExtent = 100000.0;
// A coordinate farther from the origin than this is not a place on any desktop or canvas.
inline constexpr double kMaxLayoutCoordinate = 1000000.0;

struct MonitorLayoutBlock {
  int32_t size = kMonitorLayoutBlockSize;
  CFloatRect simulatorCanvas;  // the simulator's window
  CFloatRect centerCanvas;     // its Center viewport
  CFloatRect mfcdCanvas;       // the area that holds both MFCD viewports
  CFloatRect simulatorDesktop;
  CFloatRect centerDesktop;
  CFloatRect mfcdDesktop;
  friend bool operator==(const MonitorLayoutBlock&, const MonitorLayoutBlock&) = default;
};

struct MonitorOptionsBlock {
  int32_t size = kMonitorOptionsBlockSize;
  int32_t kneeboardOn = 0;
  CFloatRect kneeboardCanvas;
  CFloatRect kneeboardDesktop;
  int32_t mfcd1On = 1;
  int32_t mfcd2On = 1;
  int32_t initialised = 1;  // 1 once the export-settings dialog has filled the block
  // Zero in a block the program builds; carried over unchanged from a block that was read.
  std::array<uint8_t, kOptionsReservedSize> reserved{};
  friend bool operator==(const MonitorOptionsBlock&, const MonitorOptionsBlock&) = default;
};

struct CustomViewportItem {
  int32_t enabled = 0;  // non-zero: enabled
  std::string name;     // LEFT_MFCD, RIGHT_MFCD and CENTER_MFCD replace the default viewports; only names that
                        // are Lua identifiers reach the monitor-setup Lua file
  CFloatRect rect;      // desktop coordinates
  friend bool operator==(const CustomViewportItem&, const CustomViewportItem&) = default;
};

struct MonitorSetupData {
  MonitorLayoutBlock layout;
  MonitorOptionsBlock options;
  std::vector<CustomViewportItem> viewports;
};

// Whether the default LEFT_MFCD, RIGHT_MFCD and CENTER_MFCD viewports are used (1) or replaced by an enabled
// custom viewport of that name (0).
struct UseDefaultViewports {
  int32_t leftMfcd = 1;
  int32_t rightMfcd = 1;
  int32_t centerMfcd = 1;
  friend bool operator==(const UseDefaultViewports&, const UseDefaultViewports&) = default;
};

enum class MonitorDataStatus {
  kNoFile,     // the file could not be read: defaults, custom list unchanged
  kBadMarker,  // too short for the marker or another marker: defaults, custom list unchanged
  kRead,       // the blocks and the custom list are what the file held, as far as it went
};

// [A-Za-z_][A-Za-z0-9_]*: the names that can stand in the monitor-setup Lua file.
bool IsValidViewportName(std::string_view name);

// The use-default flags of a custom list: a flag is cleared by an enabled item of its name (any letter case).
UseDefaultViewports FindReplacedDefaults(const std::vector<CustomViewportItem>& viewports);

// Fills `data` from the file's bytes. Both blocks start from their defaults (layout all zero; options all zero
// with both MFCDs on and initialised). A complete block with a wrong size field, or with a coordinate that is not
// finite or lies beyond kMaxLayoutCoordinate, reads as all zero; an options block that is then not initialised
// gets both MFCDs on and initialised. A block the file cuts short keeps the bytes it has over the defaults. Custom
// viewports are read while whole records remain, never more than the count: an item whose rectangle is not a
// valid size (width and height above 0 and at most kMaxViewportExtent, coordinates in range) ends the list; an
// item whose name has no terminating zero is dropped. Every other item is kept with its name as the file holds it
// (an unpaired surrogate reads as U+FFFD), so a read list is written back whole.
MonitorDataStatus DecodeMonitorData(std::string_view bytes, MonitorSetupData& data);

// The file's bytes; the size fields are written as 100 and 220 and names cut to 255 UTF-16 units.
std::string EncodeMonitorData(const MonitorSetupData& data);

// Reads the file at `path` into `data` (DecodeMonitorData) and sets `useDefaults`: all 1 unless the file was read,
// then from the custom list.
MonitorDataStatus ReadMonitorData(IFileSystem& files, const std::string& path, MonitorSetupData& data,
                                  UseDefaultViewports& useDefaults);

// Sets the two size fields and writes the file atomically. False when the write failed; the old file is whole.
bool WriteMonitorData(IFileSystem& files, const std::string& path, MonitorSetupData& data);

}  // namespace kestrune
