#pragma once
// Pixel figures of the layouts are given for 96 dots per inch (100 %); a
// window on a denser display scales them by its DPI. No Windows header, so
// the host build tests the layouts too.
#include <cstdint>

namespace win {

constexpr int kDefaultDpi = 96;

// value * dpi / 96, rounded to the nearest pixel with halves away from zero,
// as MulDiv rounds, so both signs scale alike and 96 gives value itself.
constexpr int ScaleForDpi(int value, int dpi) {
  const std::int64_t product = static_cast<std::int64_t>(value) * dpi;
  const std::int64_t half = kDefaultDpi / 2;
  return static_cast<int>((product >= 0 ? product + half : product - half) / kDefaultDpi);
}

}  // namespace win
