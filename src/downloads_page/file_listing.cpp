/*
 * Decides which download-folder entries are listed and formats their size and date cells.
 */
#include "downloads_page/file_listing.h"

#include <cstdio>

bool IsListedFileName(std::string_view name) {
  return name.size() >= 3 && name.substr(name.size() - 3) == "mp3";
}

// For example, 2,500,999 bytes give "2500k".
std::string FileSizeText(std::uint32_t sizeLow) { return std::to_string(sizeLow / 1000) + "k"; }

std::string FileDateText(int month, int day, int year) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2d-%.2d-%d", month, day, year);
  return text;
}
