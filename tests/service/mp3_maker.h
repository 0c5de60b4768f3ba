#pragma once

#include <ctime>
#include <filesystem>
#include <string>

// Tags for WriteMp3; empty texts and a zero year are left out.
struct Mp3Tags {
  std::string title;
  std::string album;
  std::string artist;
  unsigned year = 0;
};

// Writes a short MP3 file of silence (MPEG-1 Layer III frames, 128 kbit/s,
// 44.1 kHz) with an ID3v2 tag written by TagLib, creating its folder.
void WriteMp3(const std::filesystem::path& file, const Mp3Tags& tags, int frames = 100);

// Sets the file's modification time (seconds since the epoch).
void SetFileTime(const std::filesystem::path& file, std::time_t when);
