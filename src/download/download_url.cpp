/*
 * Trims and escapes spaces and control bytes in a search result's URL before CrackUrl splits it,
 * and takes the file name from the object's last path segment.
 */
#include "download/download_url.h"

#include "net/url_escape.h"

namespace {

// 0x20 and below covers every C0 control byte and the space, plus DEL; bytes above 0x7F count as
// neither.
bool IsSpaceOrControl(unsigned char c) { return c <= 0x20 || c == 0x7F; }

std::string EscapeSpacesAndControls(std::string_view url) {
  while (!url.empty() && IsSpaceOrControl(static_cast<unsigned char>(url.front())))
    url.remove_prefix(1);
  while (!url.empty() && IsSpaceOrControl(static_cast<unsigned char>(url.back())))
    url.remove_suffix(1);
  return PercentEscape(url, [](unsigned char c) { return !IsSpaceOrControl(c); });
}

}  // namespace

std::optional<UrlParts> CrackDownloadUrl(std::string_view url) {
  return CrackUrl(EscapeSpacesAndControls(url));
}

std::string FileNameOfObject(std::string_view object) {
  const std::size_t slash = object.rfind('/');
  // With no slash the whole object is the name; an object ending in '/' gives an empty name.
  return std::string(slash == std::string_view::npos ? object : object.substr(slash + 1));
}
