#pragma once
// The layout structs are plain rows of ints. Compared whole as arrays, a
// failure shows every field that differs at once, and a field added to a
// struct is compared without touching the tests.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <type_traits>

template <typename Layout>
std::array<int, sizeof(Layout) / sizeof(int)> LayoutFields(const Layout& layout) {
  static_assert(
      std::has_unique_object_representations_v<Layout> && sizeof(Layout) % sizeof(int) == 0,
      "only for structs of ints without padding");
  return std::bit_cast<std::array<int, sizeof(Layout) / sizeof(int)>>(layout);
}

// One row of a table for a layout function of the space it is given.
template <typename Layout>
struct LayoutCase {
  int width, height;
  Layout expected;
};

template <typename Layout, std::size_t N>
void ExpectLayouts(Layout (*compute)(int, int, int), int dpi,
                   const LayoutCase<Layout> (&cases)[N]) {
  for (const LayoutCase<Layout>& c : cases)
    EXPECT_EQ(LayoutFields(compute(c.width, c.height, dpi)), LayoutFields(c.expected))
        << "for " << c.width << "x" << c.height << " at " << dpi << " DPI";
}

// A layout at dpi for the space of a 96 DPI layout scaled up is that layout
// with every field scaled, give or take the pixel that rounding each figure
// on its own may cost.
template <typename Layout>
void ExpectScaledLayout(Layout (*compute)(int, int, int), int width, int height, int dpi) {
  const auto scale = [dpi](int value) {
    return static_cast<int>(value * static_cast<long long>(dpi) / 96.0 + (value >= 0 ? 0.5 : -0.5));
  };
  const auto at96 = LayoutFields(compute(width, height, 96));
  const auto scaled = LayoutFields(compute(scale(width), scale(height), dpi));
  for (std::size_t field = 0; field < at96.size(); ++field)
    EXPECT_NEAR(scaled[field], scale(at96[field]), 1)
        << "field " << field << " for " << width << "x" << height << " at " << dpi << " DPI";
}

// The same for each space (at 96 DPI) and each of the usual scales, 125 %
// to 300 %.
template <typename Layout>
void ExpectScaledLayouts(Layout (*compute)(int, int, int),
                         std::initializer_list<std::pair<int, int>> sizesAt96) {
  for (int dpi : {120, 144, 168, 192, 288})
    for (const auto& [width, height] : sizesAt96) ExpectScaledLayout(compute, width, height, dpi);
}
