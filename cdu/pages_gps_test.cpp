// CDU page tables: GPS test pages GPSBIT1 to GPSBIT5 and the second GPS status page (title item pName).
#include <array>
#include <string_view>

#include "cdu/cdu_pages.h"

namespace kestrune {
namespace {

using namespace cdu;

// GPSBIT5 and GPSBIT4 share their rows but for the name placed at row 2, column 1. The BLOCK_NUM row answers to
// any name whose tenth character is a digit from 1 to 8; the characters after it are not looked at. On these two
// pages GPS is a left-hand item and GPS1 the right-aligned one.
constexpr std::array<CduEntry, 5> GpsBitBlockEntries(std::string_view row2Name) {
  return {{
      {Names("PAGE_NUMBER"), 9, Fixed(18)},
      {Names("GPS1"), 8, MinusChars(24)},
      {Names(row2Name), 2, Fixed(1)},
      {PrefixThenDigit("BLOCK_NUM", '1', '8'), 8, Fixed(12)},
      {Names("GPS"), 8, Fixed(0)},
  }};
}

constexpr auto kGpsbit5Entries = GpsBitBlockEntries("IIW");
constexpr auto kGpsbit4Entries = GpsBitBlockEntries("FWI");

// One table for GPSBIT3 and GPSBIT2.
constexpr CduEntry kGpsbit3And2Entries[] = {
    {Names("PAGE_NUMBER"), 9, Fixed(18)},
    {Names("GPS"), 8, MinusChars(24)},
    {Names("FWI"), 2, Fixed(1)},
    {Names("L4"), 3, Fixed(1)},
    {Names("L5"), 4, Fixed(1)},
};

// Five labels at column 1 on rows 3 to 7, each with its value right-aligned on the same row.
constexpr CduEntry kGpsbit1Entries[] = {
    {Names("PAGE_NUMBER"), 9, Fixed(18)},
    {Names("GPS"), 8, MinusChars(24)},
    {Names("KYK"), 2, Fixed(1)},
    {Names("DSW1"), 3, Fixed(1)},
    {Names("DSW2"), 4, Fixed(1)},
    {Names("BVU"), 5, Fixed(1)},
    {Names("BVL"), 6, Fixed(1)},
    {Names("GC"), 7, Fixed(1)},
    {Names("DSW1_VAL"), 3, MinusChars(24)},
    {Names("DSW2_VAL"), 4, MinusChars(24)},
    {Names("BVU_VAL"), 5, MinusChars(24)},
    {Names("BVL_VAL"), 6, MinusChars(24)},
    {Names("GC1"), 7, MinusChars(24)},
};

// The status groups carry the names as exported (RPU4s.., SFKEYSs.., ERASEFs..).
constexpr CduEntry kGpsstat2Entries[] = {
    {Names("GPS"), 8, MinusChars(24)},
    {Names("PAGE_NUMBER"), 9, Fixed(18)},
    {Names("BATTERY"), 2, Fixed(1)},
    {Names("BATTERYs", "BATTERYs1", "BATTERYs2", "BATTERYs3"), 2, Fixed(10)},
    {Names("SAT4"), 3, Fixed(1)},
    {Names("SAT4s", "SAT4s1", "SAT4s2", "SAT4s3"), 3, Fixed(10)},
    {Names("RPU"), 4, Fixed(1)},
    {Names("RPU4s", "RPU4s1", "RPU4s2", "RPU4s3"), 4, Fixed(10)},
    {Names("MSN_DUR"), 6, Fixed(1)},
    {Names("KEY_DUR"), 6, MinusChars(12)},
    {Names("KEY_REM"), 6, Fixed(15)},
    {Names("KEYLOAD"), 7, Fixed(1)},
    {Names("KLDs"), 7, Fixed(16)},
    {Names("SUFKEYS"), 2, Fixed(12)},
    {Names("SFKEYSs", "SFKEYSs1", "SFKEYSs2", "SFKEYSs3"), 2, Fixed(22)},
    {Names("ERASEFL"), 3, Fixed(12)},
    {Names("ERASEFs", "ERASEFs1", "ERASEFs2", "ERASEFs3"), 3, Fixed(22)},
    {Names("HAS_KEYS"), 4, Fixed(12)},
    {Names("HAS_KEYSs", "HAS_KEYSs1", "HAS_KEYSs2", "HAS_KEYSs3"), 4, Fixed(22)},
};

}  // namespace

constexpr CduPageLayout kCduLayoutGPSBIT1{.title = "PageNameGPSBIT1", .entries = kGpsbit1Entries};
constexpr CduPageLayout kCduLayoutGPSBIT2{.title = "PageNameGPSBIT2", .entries = kGpsbit3And2Entries};
constexpr CduPageLayout kCduLayoutGPSBIT3{.title = "PageNameGPSBIT3", .entries = kGpsbit3And2Entries};
constexpr CduPageLayout kCduLayoutGPSBIT4{.title = "PageNameGPSBIT4", .entries = kGpsbit4Entries};
constexpr CduPageLayout kCduLayoutGPSBIT5{.title = "PageNameGPSBIT5", .entries = kGpsbit5Entries};
constexpr CduPageLayout kCduLayoutGPSSTAT2{.title = "pName", .entries = kGpsstat2Entries};

}  // namespace kestrune
