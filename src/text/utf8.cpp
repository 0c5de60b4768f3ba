/*
 * Checks that bytes are well-formed UTF-8 and finds a cut point that keeps characters whole,
 * reading the bytes in place without copying them.
 */
#include "text/utf8.h"

#include <cstdint>

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<std::uint8_t>(bytes[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    int length = 0;
    char32_t min = 0;
    char32_t c = 0;
    // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, and leads from 0xF5 up would
    // exceed U+10FFFF, so they fail here.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, min = 0x80, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, min = 0x800, c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, min = 0x10000, c = lead & 0x07;
    } else {
      return false;
    }
    if (bytes.size() - i < static_cast<size_t>(length)) return false;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    // The minimum rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

std::size_t Utf8CutLength(std::string_view bytes, std::size_t length) {
  if (length >= bytes.size()) return bytes.size();
  // Back over continuation bytes to the start of the character the cut
  // falls in; at most three of them belong to one character.
  std::size_t cut = length;
  // Example: for C3 A9 cut at 1, byte A9 is a continuation, so the cut backs up to 0, and the loop
  // stops there.
  while (cut > 0 && length - cut < 4 && (static_cast<std::uint8_t>(bytes[cut]) & 0xC0) == 0x80)
    --cut;
  return cut;
}
