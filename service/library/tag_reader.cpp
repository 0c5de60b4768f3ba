#include "tag_reader.h"

#include <mpegfile.h>
#include <tag.h>

#include <algorithm>

namespace {

// The answer separates fields with '|' and results with line breaks, so
// neither may come out of a tag; other control characters would only show
// as boxes.
std::string Clean(const TagLib::String& text) {
  std::string out = text.stripWhiteSpace().to8Bit(true);
  std::replace_if(
      out.begin(), out.end(),
      [](char c) { return c == '|' || static_cast<unsigned char>(c) < ' ' || c == 0x7F; }, ' ');
  return out;
}

}  // namespace

std::optional<TrackTags> ReadTrackTags(const std::filesystem::path& file) {
  TrackTags tags;
  TagLib::MPEG::File mp3(file.c_str(), true, TagLib::AudioProperties::Fast);
  // TagLib takes a file for MPEG once it finds one frame header; a file
  // with no audio frame has no bitrate.
  const auto* audio = mp3.isValid() ? mp3.audioProperties() : nullptr;
  if (!audio || audio->bitrate() <= 0) return std::nullopt;
  if (const auto* tag = mp3.tag()) {
    tags.title = Clean(tag->title());
    tags.album = Clean(tag->album());
    tags.artist = Clean(tag->artist());
    tags.year = static_cast<int>(tag->year());
  }
  tags.seconds = audio->lengthInSeconds();
  tags.bitrate = audio->bitrate();
  return tags;
}
