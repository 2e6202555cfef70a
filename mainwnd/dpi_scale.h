#pragma once
// The primary monitor's scale, read once by the main window's initialisation, and the sizes derived from it.
#include <atomic>
#include <string>
#include <string_view>

namespace kestrune {

// The primary monitor's scale in percent; 100 until the main window's initialisation sets it.
extern std::atomic<int> PrimaryScalePercent;

// x scaled by PrimaryScalePercent: x * percent / 100 in double precision, truncated toward zero.
int ScaleByDpi(int x);

// The status list's label: the base text, followed by " - <percent> %" when the scale is not 100.
std::string StatusLabelText(std::string_view base, int scalePercent);

}  // namespace kestrune
