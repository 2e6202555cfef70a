#pragma once
// A monitor's DPI scale in percent, the one rule for every place that shows or uses it: the effective DPI as a
// percentage of 96 dpi, rounded half up (96 -> 100, 110 -> 115, 120 -> 125, 144 -> 150, 192 -> 200). Plain C++,
// so that the portable tests check the rule itself.

namespace kestrune::ui {

constexpr int ScalePercentOfDpi(unsigned dpi) {
  return static_cast<int>(static_cast<double>(dpi) / 96.0 * 100.0 + 0.5);
}

}  // namespace kestrune::ui
