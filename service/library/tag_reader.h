#pragma once

#include <filesystem>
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

// Reads ID3v2, then ID3v1 (TagLib merges both). A file TagLib cannot read
// gives empty tags: it is still a file someone may search for by its name.
TrackTags ReadTrackTags(const std::filesystem::path& file);
