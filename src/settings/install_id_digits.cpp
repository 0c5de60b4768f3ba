#include "settings/install_id_digits.h"

#include <cstdint>

std::string MakeInstallId(const std::function<int()>& nextRandom) {
  constexpr int kDigits = 9;
  // The largest id, 999999999, still fits a signed 32-bit number, which is
  // how ids have always been written.
  double id = 0;
  double place = 1;
  for (int i = 0; i < kDigits; ++i) {
    int digit = static_cast<int>(static_cast<unsigned>(nextRandom()) % 10);
    if (digit == 0) digit = 1;
    id += place * digit;
    place *= 10;
  }
  return std::to_string(static_cast<std::int32_t>(id));
}
