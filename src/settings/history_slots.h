#pragma once
// The search history: eleven slots, 0 the newest, each a registry value.
#include <functional>
#include <string>

inline constexpr int kHistorySlotCount = 11;

// "Search_String_<slot>", the slot in decimal.
std::string HistoryValueName(int slot);

// Reads a slot's text, empty when the slot is absent.
using ReadHistorySlot = std::function<std::string(int slot)>;
// Stores a slot's text; the empty text removes the slot.
using WriteHistorySlot = std::function<void(int slot, const std::string& text)>;

// Moves every filled slot one down (the oldest falls off the end) and puts
// the query in slot 0. An empty slot is not moved, so it leaves the slot
// below it as it was; nothing is de-duplicated.
void AddToHistorySlots(const std::string& query, const ReadHistorySlot& read,
                       const WriteHistorySlot& write);
