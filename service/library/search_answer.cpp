#include "search_answer.h"

#include "percent_encoding.h"
#include "text_encoding.h"

namespace {

std::string number_or_empty(std::int64_t value) {
  return value > 0 ? std::to_string(value) : std::string();
}

}  // namespace

std::string format_search_answer(const std::vector<Track>& best_first, std::string_view files_url) {
  std::string answer = std::to_string(best_first.size()) + "\n";
  for (auto rank = best_first.size(); rank > 0; --rank) {
    const Track& track = best_first[rank - 1];
    const std::string fields[] = {
        std::to_string(rank),
        std::string(files_url) + escape_url_path(track.path),
        std::to_string(track.size),
        track.date,
        number_or_empty(track.tags.bitrate),
        utf8_to_windows1252(track.tags.title),
        utf8_to_windows1252(track.tags.album),
        utf8_to_windows1252(track.tags.artist),
        number_or_empty(track.tags.seconds),
        number_or_empty(track.tags.year),
    };
    for (const auto& field : fields) answer.append(field).append("|");
    answer += '\n';
  }
  return answer;
}
