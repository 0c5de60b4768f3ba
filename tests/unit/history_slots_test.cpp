/*
 * Checks AddToHistorySlots, which pushes a query onto a fixed run of numbered slots through read
 * and write callbacks, and HistoryValueName, which names each slot's stored value.
 */
#include "settings/history_slots.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Slot number to text; a slot written empty is removed, as in the registry.
using Slots = std::map<int, std::string>;

// Runs each query through AddToHistorySlots, with callbacks over a copy of the map, and fails if
// any slot outside 0 to kHistorySlotCount - 1 is read or written.
Slots Add(Slots slots, const std::vector<std::string>& queries) {
  for (const std::string& query : queries) {
    AddToHistorySlots(
        query,
        [&](int slot) {
          EXPECT_TRUE(slot >= 0 && slot < kHistorySlotCount) << "read slot " << slot;
          const auto found = slots.find(slot);
          return found == slots.end() ? std::string() : found->second;
        },
        [&](int slot, const std::string& text) {
          EXPECT_TRUE(slot >= 0 && slot < kHistorySlotCount) << "wrote slot " << slot;
          if (text.empty())
            slots.erase(slot);
          else
            slots[slot] = text;
        });
  }
  return slots;
}

TEST(AddToHistorySlots, ShiftsFilledSlotsDownAndPutsTheQueryFirst) {
  struct Case {
    const char* name;
    Slots before;
    std::vector<std::string> queries;
    Slots after;
  };
  // Shifting copies each filled slot one place down and skips empty ones. In the gap case slot 2
  // keeps C and slot 3 gets a copy of it, while the query is written to slot 0 even when it is
  // empty.
  const Case cases[] = {
      {"first query", {}, {"A"}, {{0, "A"}}},
      {"twelve queries keep the last eleven",
       {},
       {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"},
       {{0, "L"},
        {1, "K"},
        {2, "J"},
        {3, "I"},
        {4, "H"},
        {5, "G"},
        {6, "F"},
        {7, "E"},
        {8, "D"},
        {9, "C"},
        {10, "B"}}},
      {"repeats are kept", {}, {"A", "B", "A"}, {{0, "A"}, {1, "B"}, {2, "A"}}},
      {"empty query empties slot 0", {{0, "A"}, {1, "B"}}, {""}, {{1, "A"}, {2, "B"}}},
      {"a gap leaves the slot below it",
       {{0, "A"}, {2, "C"}},
       {"D"},
       {{0, "D"}, {1, "A"}, {2, "C"}, {3, "C"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Add(c.before, c.queries), c.after);
  }
}

TEST(HistoryValueName, NumbersTheSlotWithoutLeadingZeros) {
  EXPECT_EQ(HistoryValueName(0), "Search_String_0");
  EXPECT_EQ(HistoryValueName(10), "Search_String_10");
}

}  // namespace
