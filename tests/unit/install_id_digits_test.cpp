/*
 * Checks MakeInstallId, which calls a draw function exactly nine times and turns the last decimal
 * digit of each draw into one id character, with zero mapped to one. The first draw gives the last
 * character.
 */
#include "settings/install_id_digits.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Hands out the draws in order; the id takes exactly nine.
class Draws {
 public:
  explicit Draws(std::vector<int> values) : values_(std::move(values)) {}
  // Returns the next value; once the list runs out it records a test failure and returns 0, so any
  // extra draw shows up.
  int operator()() {
    if (next_ >= values_.size()) {
      ADD_FAILURE() << "more than " << values_.size() << " draws";
      return 0;
    }
    return values_[next_++];
  }
  size_t Used() const { return next_; }

 private:
  std::vector<int> values_;
  size_t next_ = 0;
};

TEST(MakeInstallId, TakesNineLastDigitsUnitsFirstWithZeroAsOne) {
  const struct {
    const char* name;
    std::vector<int> draws;
    std::string id;
  } cases[] = {
      {"all zero", {0, 0, 0, 0, 0, 0, 0, 0, 0}, "111111111"},
      {"first draw is the units digit", {1, 2, 3, 4, 5, 6, 7, 8, 9}, "987654321"},
      {"last decimal digit of each draw", {10, 21, 32, 43, 54, 65, 76, 87, 98}, "876543211"},
      {"largest id", {9, 19, 29, 39, 49, 59, 69, 79, 89}, "999999999"},
      {"RAND_MAX of a 16-bit generator", std::vector<int>(9, 32767), "777777777"},
      {"largest draw", std::vector<int>(9, INT_MAX), "777777777"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Draws draws(c.draws);
    // std::ref passes this counter by reference, so Used afterwards sees the draws that
    // MakeInstallId made.
    EXPECT_EQ(MakeInstallId(std::ref(draws)), c.id);
    EXPECT_EQ(draws.Used(), 9u);
  }
}

TEST(MakeInstallId, IsAlwaysNineDigitsFromOneToNine) {
  // The fixed seed makes the 2000 random rounds the same on every run.
  std::mt19937 generator(20240601);
  std::uniform_int_distribution<int> draw(0, RAND_MAX);
  for (int round = 0; round < 2000; ++round) {
    const std::string id = MakeInstallId([&] { return draw(generator); });
    ASSERT_EQ(id.size(), 9u) << id;
    ASSERT_EQ(id.find_first_not_of("123456789"), std::string::npos) << id;
  }
}

}  // namespace
