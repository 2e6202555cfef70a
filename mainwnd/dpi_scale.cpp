#include "mainwnd/dpi_scale.h"

#include "base/number_format.h"

namespace kestrune {

std::atomic<int> PrimaryScalePercent{100};

int ScaleByDpi(int x) {
  return static_cast<int>(static_cast<double>(x) * static_cast<double>(PrimaryScalePercent.load()) / 100.0);
}

std::string StatusLabelText(std::string_view base, int scalePercent) {
  std::string text(base);
  if (scalePercent == 100) return text;
  text += " - ";
  AppendInt(text, scalePercent);
  text += " %";
  return text;
}

}  // namespace kestrune
