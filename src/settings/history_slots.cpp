/*
 * Builds history value names and shifts the slots through the caller's read and write functions.
 */
#include "settings/history_slots.h"

std::string HistoryValueName(int slot) { return "Search_String_" + std::to_string(slot); }

void AddToHistorySlots(const std::string& query, const ReadHistorySlot& read,
                       const WriteHistorySlot& write) {
  // Works upward from the second-to-last slot, so each slot is copied before it is overwritten.
  for (int slot = kHistorySlotCount - 2; slot >= 0; --slot) {
    const std::string text = read(slot);
    if (!text.empty()) write(slot + 1, text);
  }
  write(0, query);
}
