#pragma once
// Number formatting for protocol lines and simulator files.
//
// Every number that goes into a "dcsworld" line or a file the simulator reads is written here, so both builds give
// the same bytes. The C runtime's printf is not used: glibc and msvcrt round differently.
#include <cstdint>
#include <string>

namespace kestrune {

// Decimal text of an integer, as "%d" writes it: a minus sign for negatives, no leading zeros, no blanks.
std::string FormatInt(int64_t value);

// Fixed-point text with `decimals` digits after the point, correctly rounded from the exact binary value
// (as "%.Nf" does with glibc): "%.f" is decimals 0, "%0.1f" is 1, "%f" is 6. Non-finite values give "nan", "inf"
// or "-inf".
std::string FormatFixed(double value, int decimals);

// Appends FormatInt(value) to out.
void AppendInt(std::string& out, int64_t value);

}  // namespace kestrune
