#pragma once
// The URL of a search result, split for the request that downloads it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/url_parts.h"

// Splits the URL as the search answer gave it. Spaces and control bytes
// inside it are %-escaped first (a space becomes %20) and any at either end
// dropped; nothing is ever decoded, so the object keeps the escapes it had.
// Port and https are honoured as for every other request; nothing when the
// URL is not one CrackUrl takes.
std::optional<UrlParts> CrackDownloadUrl(std::string_view url);

// What the download window names the file by: the object's text after its
// last '/', query and all.
std::string FileNameOfObject(std::string_view object);
