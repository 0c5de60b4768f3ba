#pragma once
// The layout structs are plain rows of ints. Compared whole as arrays, a
// failure shows every field that differs at once, and a field added to a
// struct is compared without touching the tests.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstddef>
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
void ExpectLayouts(Layout (*compute)(int, int), const LayoutCase<Layout> (&cases)[N]) {
  for (const LayoutCase<Layout>& c : cases)
    EXPECT_EQ(LayoutFields(compute(c.width, c.height)), LayoutFields(c.expected))
        << "for " << c.width << "x" << c.height;
}
