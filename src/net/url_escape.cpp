/*
 * Percent-escapes each byte that a caller's predicate rejects, and decodes %XX escapes back into
 * bytes. CanonicalizeUrlText fixes the predicate to the unreserved set. DecodeEscapesToUtf8 keeps
 * a decode only when it changed the text and the result is valid UTF-8.
 */
#include "net/url_escape.h"

#include "text/text_encoding.h"

namespace {

// Maps one hex digit, in either case, to 0 to 15; -1 for any other character, which PercentDecode
// takes as no escape.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool IsUnreservedUrlByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

std::string PercentEscape(std::string_view text, bool (*keep)(unsigned char c)) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (keep(c)) {
      out += ch;
    } else {
      out += '%';
      // The high nibble comes first, then the low one: a space, 0x20, becomes %20.
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string CanonicalizeUrlText(const std::string& text) {
  return PercentEscape(text, IsUnreservedUrlByte);
}

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The i + 2 < size test makes sure both digits exist before they are read: "%4" at the end is
    // copied as it is, while "%41" decodes to 'A'.
    const int high = i + 2 < text.size() && text[i] == '%' ? HexValue(text[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
    if (low >= 0) {
      out += static_cast<char>(high * 16 + low);
      // Skips the two digits so the loop does not copy them as well.
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::optional<std::string> DecodeEscapesToUtf8(std::string_view text) {
  // For "a%2" the decode changes nothing, so the check below returns nothing, as for text without
  // escapes.
  std::string decoded = PercentDecode(text);
  // Unchanged means there was no escape to decode.
  if (decoded == text || !IsValidUtf8(decoded)) return std::nullopt;
  return decoded;
}
