/*
 * Converts between ANSI, UTF-8 and UTF-16 with two calls each: the first asks for the length, the
 * second writes into a string of exactly that size.
 */
#include "win/text_conversion.h"

#include <windows.h>

namespace win {

namespace {

std::wstring Widen(UINT codePage, std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // The explicit size means no terminator is counted, so the result holds no trailing null.
  const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  // Zero means the conversion failed, so the result is empty rather than partial.
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
  return wide;
}

}  // namespace

std::wstring WideFromAnsi(std::string_view text) { return Widen(CP_ACP, text); }

std::string AnsiFromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string ansi(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), size, ansi.data(), bytes, nullptr, nullptr);
  return ansi;
}

std::string AnsiFromUtf8(std::string text) {
  // Where the active code page is UTF-8 the bytes already fit it, so the round trip through UTF-16
  // is skipped.
  if (GetACP() == CP_UTF8) return text;
  return AnsiFromWide(Widen(CP_UTF8, text));
}

}  // namespace win
