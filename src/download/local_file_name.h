#pragma once
// The names a download is saved under in the download folder.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The file name a URL's object (path and query) gives on disk: what follows
// its last '/' or '\', with its %-escapes decoded when decodeEscapes is set
// and they decode to UTF-8 (the program's code page; otherwise they stay),
// made safe for Windows: separators that came out of escapes become '_'.
// Characters Windows refuses in a name (< > : " | ? * and bytes below 0x20)
// become '_'; trailing dots and spaces go; a name longer than maxLength is
// cut, keeping its extension; a device name (CON, PRN, AUX, NUL, CONIN$,
// CONOUT$, CLOCK$, CONFIG$, COM0-COM9, LPT0-LPT9 and COM/LPT with a
// superscript 1, 2 or 3, in any case, with or without an extension) gets a
// leading '_', checked on the name as cut.
// nullopt when nothing usable is left ("", "." and ".." among them): such a
// URL names a folder, not a file.
// A cut never splits a character.
std::optional<std::string> SafeLocalFileName(std::string_view object, std::size_t maxLength,
                                             bool decodeEscapes = true);

// How long a name may be in a folder whose path has folderLength characters:
// room for the folder, its backslash and a " (NNNN)" number within the ANSI
// file functions' MAX_PATH, and within the 255 characters one name may hold.
std::size_t LocalNameRoom(std::size_t folderLength);

// The name tried when `name` is taken: "song.mp3" with 1 gives
// "song (1).mp3"; a name without an extension gets the number at its end.
std::string NumberedFileName(const std::string& name, int number);

inline constexpr char kPartialSuffix[] = ".part";
inline constexpr char kResumeInfoSuffix[] = ".resume";

// The name a transfer of `url` is written under until it is complete: the
// same for the same URL in every run, so a later download of it finds what
// an earlier one left (attempt > 0 steps past one that is in use). Never
// listed by the downloads page, which lists names ending in "mp3" only.
std::string PartialFileName(std::string_view url, int attempt);

// The name of the file beside a partial file that says what it holds.
std::string ResumeInfoFileName(const std::string& partialName);

// Whether a name in the download folder is one of the above (either kind).
bool IsPartialDownloadName(std::string_view name);
