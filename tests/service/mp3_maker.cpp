/*
 * Builds test MP3 files in two passes: raw silent frames written with the standard library, then a
 * reopen by TagLib to add an ID3v2 tag. SetFileTime pins a file's times, so date validators
 * derived from them are predictable.
 */
#include "mp3_maker.h"

#include <id3v2tag.h>
#include <mpegfile.h>

#include <fstream>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Sync, MPEG-1 Layer III without CRC; 128 kbit/s at 44.1 kHz; mono. A frame
// of 144 * 128000 / 44100 bytes whose side information is all zero holds no
// audio data: it decodes to silence.
constexpr unsigned char kFrameHeader[] = {0xFF, 0xFB, 0x90, 0xC0};
constexpr std::size_t kFrameSize = 417;

}  // namespace

void WriteMp3(const std::filesystem::path& file, const Mp3Tags& tags, int frames) {
  std::filesystem::create_directories(file.parent_path());
  {
    // Every byte after the header stays zero, which is what makes the side information all zero.
    std::vector<char> frame(kFrameSize, '\0');
    std::copy(std::begin(kFrameHeader), std::end(kFrameHeader), frame.begin());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < frames; ++i)
      out.write(frame.data(), static_cast<std::streamsize>(frame.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
  }
  TagLib::MPEG::File mp3(file.c_str());
  // Passing true creates an ID3v2 tag when the file has none.
  auto* tag = mp3.ID3v2Tag(true);
  tag->setTitle(TagLib::String(tags.title, TagLib::String::UTF8));
  tag->setAlbum(TagLib::String(tags.album, TagLib::String::UTF8));
  tag->setArtist(TagLib::String(tags.artist, TagLib::String::UTF8));
  tag->setYear(tags.year);
  if (!mp3.save(TagLib::MPEG::File::ID3v2))
    throw std::runtime_error("TagLib cannot tag " + file.string());
}

void SetFileTime(const std::filesystem::path& file, std::time_t when) {
  // Access and modification times are both set to when, with zero nanoseconds.
  const timespec times[2] = {{when, 0}, {when, 0}};
  if (utimensat(AT_FDCWD, file.c_str(), times, 0) != 0)
    throw std::runtime_error("cannot set the time of " + file.string());
}
