#pragma once
// The ICP panel's frame protocol on the server's side. One serial read is one frame; its length decides its kind:
//   6 bytes  "@4LCD" + digit   line request: '0'-'4' one line, '6' all five lines, anything else nothing
//   8 bytes  "$6[" kk x s x    key kk (two decimal digits) in state s
//   8 bytes  "#6[" ii x vv     wheel ii at value vv (0 to 12)
// Every other read is ignored. A line is answered with 24 LCD codes; key and wheel frames become "dcsworld" lines
// for the export script (plane 6) or keystrokes for Falcon BMS (plane 7).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "ded/ded_screen.h"
#include "icp/bms_ded_buffer.h"
#include "icp/icp_commands.h"
#include "icp/lcd_chars.h"
#include "net/current_plane.h"
#include "net/script_link.h"

namespace kestrune {

// The panel's serial port: one write of one LCD line. Its result is not looked at.
class IIcpPanelPort {
 public:
  virtual ~IIcpPanelPort() = default;
  virtual void WriteLine(const uint8_t* data, size_t length) = 0;
};

// Where the panel's DED rows come from. Each copy comes from one whole render or one whole copy.
class IDedLineSource {
 public:
  virtual ~IDedLineSource() = default;
  virtual void CopyDcsRow(int row, DedLine& line) = 0;
  virtual void CopyBmsRow(int row, BmsDedRow& line) = 0;
};

// The main window's display buffer (copied under the display lock) and its Falcon BMS DED copy.
class DisplayDedLineSource final : public IDedLineSource {
 public:
  DisplayDedLineSource(std::span<const uint8_t> displayBuffer, const BmsDedBuffer& bms)
      : displayBuffer_(displayBuffer), bms_(bms) {}
  void CopyDcsRow(int row, DedLine& line) override { CopyDedLine(displayBuffer_, row, line); }
  void CopyBmsRow(int row, BmsDedRow& line) override { bms_.CopyRow(row, line); }

 private:
  std::span<const uint8_t> displayBuffer_;
  const BmsDedBuffer& bms_;
};

inline constexpr size_t kIcpLineRequestBytes = 6;
inline constexpr size_t kIcpInputFrameBytes = 8;

// A number of a frame field: leading white space skipped, an optional sign, then the decimal digits up to the
// first non-digit, all within the field's bytes; no digits give 0.
int ParseIcpNumber(const uint8_t* bytes, size_t count);

// The five lines the panel shows for a plane other than 6 and 7 (24 bytes each, not passed through the table).
LcdLine IcpNoticeLine(int64_t plane, int row);

class IcpFrameHandler {
 public:
  IcpFrameHandler(const CurrentPlane& plane, IDedLineSource& ded, IScriptLink& script, IKeyboard& keyboard)
      : plane_(plane), ded_(ded), script_(script), keyboard_(keyboard) {}

  // One frame (the bytes of one read). Runs on the serial listener thread, one frame at a time.
  void OnIcpFrame(const uint8_t* bytes, size_t count, IIcpPanelPort& port);

  const IcpWheelTable& Wheels() const { return wheels_; }

 private:
  void AnswerLine(int row, IIcpPanelPort& port);
  void OnKey(int key, int state);
  void OnWheel(int index, int value);

  const CurrentPlane& plane_;
  IDedLineSource& ded_;
  IScriptLink& script_;
  IKeyboard& keyboard_;
  IcpWheelTable wheels_;  // touched only by the listener thread
};

}  // namespace kestrune
