#pragma once
// Which entries of the download folder the downloads page lists, and the
// texts of their size and date columns.
#include <cstdint>
#include <string>
#include <string_view>

// Names whose last three characters are exactly "mp3", lower case, with or
// without a dot before them; a folder's name counts like a file's.
bool IsListedFileName(std::string_view name);

// The size in whole thousands of bytes: "%dk" of the low 32 bits of the size.
std::string FileSizeText(std::uint32_t sizeLow);

// "%.2d-%.2d-%d": month, day and year.
std::string FileDateText(int month, int day, int year);
