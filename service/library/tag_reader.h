#pragma once

#include <filesystem>
#include <optional>
#include <string>

// What the index keeps from an MP3 file's tags and audio frames. Texts are
// UTF-8; numbers are 0 when unknown.
struct TrackTags {
  std::string title;
  std::string album;
  std::string artist;
  int year = 0;
  int seconds = 0;
  int bitrate = 0;  // kbit/s
};

// Reads ID3v2, then ID3v1 (TagLib merges both). nullopt when the file is
// not MPEG audio at all (empty, cut off before its first frame, another
// format under an .mp3 name): nobody could play what they found.
std::optional<TrackTags> ReadTrackTags(const std::filesystem::path& file);
