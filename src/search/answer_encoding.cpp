/*
 * Passes valid UTF-8 through without a leading byte order mark, and converts anything else from
 * Windows-1252.
 */
#include "search/answer_encoding.h"

#include "text/text_encoding.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::string AnswerAsUtf8(std::string bytes) {
  if (!IsValidUtf8(bytes)) return Windows1252ToUtf8(bytes);
  if (std::string_view(bytes).substr(0, kByteOrderMark.size()) == kByteOrderMark)
    bytes.erase(0, kByteOrderMark.size());
  return bytes;
}
