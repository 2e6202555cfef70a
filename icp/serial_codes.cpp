#include "icp/serial_codes.h"

#include <algorithm>
#include <array>

namespace kestrune {
namespace {

constexpr std::array<unsigned, 15> kBaudRates = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                                 19200, 38400, 56000, 57600, 115200, 128000, 256000};

}  // namespace

uint32_t CheckSerialSetup(unsigned baud, unsigned dataBits, unsigned parity, unsigned stopBits) {
  const bool baudOk = std::find(kBaudRates.begin(), kBaudRates.end(), baud) != kBaudRates.end();
  if (!baudOk || dataBits < 5 || dataBits > 8 || parity > 4 || stopBits > 2) return SerialCode::InvalidParameter;
  return SerialCode::Ok;
}

uint32_t CheckSerialHandshake(unsigned mode) { return mode > 2 ? SerialCode::InvalidParameter : SerialCode::Ok; }

}  // namespace kestrune
