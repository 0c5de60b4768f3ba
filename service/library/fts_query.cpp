/*
 * Splits typed text into blank-separated words and rebuilds them as one FTS5 expression of quoted
 * strings, so the words reach the full-text index as data rather than as syntax.
 */
#include "fts_query.h"

namespace {

bool Blank(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte <= ' ' || byte == 0x7F;
}

std::string Quoted(std::string_view word) {
  std::string out = "\"";
  for (const char c : word) {
    // Doubling is how an FTS5 string holds a quote: the word say"x becomes "say""x".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::vector<std::string_view> QueryWords(std::string_view query) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < query.size()) {
    while (i < query.size() && Blank(query[i])) ++i;
    const auto start = i;
    while (i < query.size() && !Blank(query[i])) ++i;
    // Reached only when trailing blanks end the input, so no word starts here.
    if (i == start) break;
    words.push_back(query.substr(start, i - start));
  }
  return words;
}

std::string FtsMatchExpression(std::string_view query) {
  std::string expression;
  for (const auto word : QueryWords(query)) {
    if (!expression.empty()) expression += ' ';
    expression += Quoted(word);
  }
  // A word of punctuation alone is a phrase of no tokens, which FTS5 skips.
  if (!expression.empty()) expression += " *";
  return expression;
}
