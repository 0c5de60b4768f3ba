#pragma once

#include <charconv>
#include <optional>
#include <string_view>

// A whole decimal number within [low, high] with nothing around it, as
// command-line values and control arguments must be.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text, Number low, Number high) {
  Number value{};
  const auto* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < low || value > high)
    return std::nullopt;
  return value;
}
