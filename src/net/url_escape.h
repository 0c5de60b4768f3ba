#pragma once
// Escaping of text for URLs.
#include <optional>
#include <string>
#include <string_view>

// ASCII letters, digits, '-', '.', '_' and '~': what a URL carries as it is.
bool IsUnreservedUrlByte(unsigned char c);

// Every byte for which keep is false becomes %XX with upper-case hex.
std::string PercentEscape(std::string_view text, bool (*keep)(unsigned char c));

// Every byte outside the unreserved set (ASCII letters, digits, '-', '.', '_',
// '~') becomes %XX with upper-case hex; a space becomes %20, never '+'.
// The platform's InternetCanonicalizeUrlA is not a substitute: it leaves '&',
// '=', '#' and '%' alone, so a query could add parameters of its own.
std::string CanonicalizeUrlText(const std::string& text);

// Turns every %XX into its byte; a '%' not followed by two hex digits stays
// as it is. '+' stays '+': the program escapes a space as %20.
std::string PercentDecode(std::string_view text);

// The text with its %XX escapes decoded, when there is at least one and what
// they decode to, with the rest, is valid UTF-8; nothing otherwise (the caller
// keeps the escapes). A '%' not followed by two hex digits stays as it is.
std::optional<std::string> DecodeEscapesToUtf8(std::string_view text);
