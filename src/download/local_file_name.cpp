#include "download/local_file_name.h"

#include "net/url_escape.h"
#include "text/text_encoding.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr std::size_t kMaxNameLength = 255;
constexpr std::size_t kMaxPathLength = 259;  // MAX_PATH less its NUL
constexpr std::size_t kNumberRoom = 7;       // " (9999)"
// Longer "extensions" are part of the name: cutting them off whole would
// leave too little of the name itself.
constexpr std::size_t kMaxExtensionLength = 16;

bool IsRefusedInName(unsigned char c) {
  return c < 0x20 || c == '<' || c == '>' || c == ':' || c == '"' || c == '|' || c == '?' ||
         c == '*';
}

void DropTrailingDotsAndSpaces(std::string& name) {
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Upper(x) == Upper(y); });
}

// Windows takes the part before the first dot, trailing spaces ignored, as
// the device when it is one of these. COM and LPT take any digit, 0 and the
// superscripts ¹ ² ³ (in the ANSI code page, 0xB9, 0xB2, 0xB3; in UTF-8, their
// two-byte forms) among them.
bool IsDeviceName(const std::string& name) {
  std::string_view base(name);
  base = base.substr(0, base.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  static constexpr std::array<std::string_view, 8> kPlain = {
      "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$", "CONFIG$"};
  for (std::string_view device : kPlain)
    if (EqualsNoCase(base, device)) return true;
  if (base.size() < 4) return false;
  if (!EqualsNoCase(base.substr(0, 3), "COM") && !EqualsNoCase(base.substr(0, 3), "LPT"))
    return false;
  const std::string_view number = base.substr(3);
  static constexpr std::array<std::string_view, 6> kSuperscripts = {
      "\xB9", "\xB2", "\xB3", "\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};
  if (number.size() == 1 && number[0] >= '0' && number[0] <= '9') return true;
  for (std::string_view superscript : kSuperscripts)
    if (number == superscript) return true;
  return false;
}

// Where the extension starts: the last dot, unless it leads the name (a
// name such as ".mp3" has no extension) or what follows is too long.
std::size_t ExtensionStart(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || name.size() - dot > kMaxExtensionLength)
    return name.size();
  return dot;
}

}  // namespace

std::optional<std::string> SafeLocalFileName(std::string_view object, std::size_t maxLength,
                                             bool decodeEscapes) {
  const std::size_t slash = object.find_last_of("/\\");
  std::string name(slash == std::string_view::npos ? object : object.substr(slash + 1));
  if (decodeEscapes) {
    if (auto decoded = DecodeEscapesToUtf8(name)) name = std::move(*decoded);
  }

  // Decoded escapes may hold separators; they must not lead out of the folder.
  for (char& c : name)
    if (IsRefusedInName(static_cast<unsigned char>(c)) || c == '/' || c == '\\') c = '_';
  DropTrailingDotsAndSpaces(name);
  if (name.empty()) return std::nullopt;

  const std::size_t limit = std::min(maxLength, kMaxNameLength);
  if (name.size() > limit) {
    const std::size_t extensionStart = ExtensionStart(name);
    const std::string extension = name.substr(extensionStart);
    if (extension.size() < limit) {
      name = name.substr(0, Utf8CutLength(name, limit - extension.size())) + extension;
    } else {
      name.resize(Utf8CutLength(name, limit));
    }
    DropTrailingDotsAndSpaces(name);
    if (name.empty()) return std::nullopt;
  }
  // Checked on the name as it will be saved: cutting can make a device name
  // out of one that was not ("CONzzz.mp3" cut to "CON.mp3").
  if (IsDeviceName(name)) {
    name.insert(0, 1, '_');
    if (name.size() > limit) {
      // Room for the '_' comes out of the stem, never the extension; a
      // device base is at most 7 characters, so the stem never empties.
      const std::size_t extensionStart = ExtensionStart(name);
      name.erase(extensionStart - (name.size() - limit), name.size() - limit);
    }
  }
  return name;
}

std::size_t LocalNameRoom(std::size_t folderLength) {
  const std::size_t used = folderLength + 1 + kNumberRoom;
  const std::size_t room = used < kMaxPathLength ? kMaxPathLength - used : 0;
  // A very deep folder leaves little room; the name still needs some, and a
  // path over the limit then fails with the system's own error.
  return std::clamp<std::size_t>(room, 16, kMaxNameLength - kNumberRoom);
}

std::string NumberedFileName(const std::string& name, int number) {
  const std::size_t extensionStart = ExtensionStart(name);
  return name.substr(0, extensionStart) + " (" + std::to_string(number) + ")" +
         name.substr(extensionStart);
}

std::string PartialFileName(std::string_view url, int attempt) {
  // FNV-1a: stable across runs and builds, which is all a name needs; the
  // URL kept beside the file tells two URLs of the same hash apart.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (char c : url) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name = "~tunevolt-";
  for (int shift = 60; shift >= 0; shift -= 4) name += kHex[(hash >> shift) & 0xF];
  if (attempt > 0) name += "-" + std::to_string(attempt);
  return name + kPartialSuffix;
}

std::string ResumeInfoFileName(const std::string& partialName) {
  return partialName + kResumeInfoSuffix;
}

bool IsPartialDownloadName(std::string_view name) {
  constexpr std::string_view kPrefix = "~tunevolt-";
  const auto endsWith = [&](std::string_view suffix) {
    return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
  };
  return name.substr(0, kPrefix.size()) == kPrefix &&
         (endsWith(kPartialSuffix) || endsWith(std::string(kPartialSuffix) + kResumeInfoSuffix));
}
