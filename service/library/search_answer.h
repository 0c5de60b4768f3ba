#pragma once

#include "track_store.h"

#include <string>
#include <string_view>
#include <vector>

// The answer to a search as the program reads it: a first line with the
// number of results (the program counts every line but one), then one line
// per result, each field followed by '|':
//   0 rank (1 is the best match)   1 URL on the file host   2 size in bytes
//   3 date YYYY-MM-DD              4 bitrate in kbit/s      5 title
//   6 album                        7 artist                 8 length in seconds
//   9 year
// Texts are in UTF-8; unknown numbers are empty fields.
//
// The program puts every row above the ones before it, so the lines go
// from the weakest match to the best: the best match is the top row.
//
// `bestFirst` as TrackStore::Search gives it; `filesUrl` is the file
// host's URL ending in '/', to which each track's escaped path is added.
std::string FormatSearchAnswer(const std::vector<Track>& bestFirst, std::string_view filesUrl);
