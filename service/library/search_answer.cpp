/*
 * Turns ranked tracks into the line-based search answer, weakest match first, each path escaped
 * onto the files URL.
 */
#include "search_answer.h"

#include "percent_encoding.h"
#include "text/text_encoding.h"

namespace {

std::string NumberOrEmpty(std::int64_t value) {
  return value > 0 ? std::to_string(value) : std::string();
}

}  // namespace

std::string FormatSearchAnswer(const std::vector<Track>& bestFirst, std::string_view filesUrl) {
  std::string answer = std::to_string(bestFirst.size()) + "\n";
  for (auto rank = bestFirst.size(); rank > 0; --rank) {
    const Track& track = bestFirst[rank - 1];
    const std::string fields[] = {
        std::to_string(rank),
        std::string(filesUrl) + EscapeUrlPath(track.path),
        std::to_string(track.size),
        track.date,
        NumberOrEmpty(track.tags.bitrate),
        ValidUtf8(track.tags.title),
        ValidUtf8(track.tags.album),
        ValidUtf8(track.tags.artist),
        NumberOrEmpty(track.tags.seconds),
        NumberOrEmpty(track.tags.year),
    };
    for (const auto& field : fields) answer.append(field).append("|");
    answer += '\n';
  }
  return answer;
}
