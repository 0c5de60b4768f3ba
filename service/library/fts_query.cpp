#include "fts_query.h"

namespace {

// Control bytes count as blanks too: FTS5 reads its expression as a C
// string, so a NUL inside a word would cut off its closing quote.
bool Blank(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte <= ' ' || byte == 0x7F;
}

std::string Quoted(std::string_view word) {
  std::string out = "\"";
  for (const char c : word) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string FtsMatchExpression(std::string_view query) {
  std::string expression;
  std::size_t i = 0;
  while (i < query.size()) {
    while (i < query.size() && Blank(query[i])) ++i;
    const auto start = i;
    while (i < query.size() && !Blank(query[i])) ++i;
    if (i == start) break;
    if (!expression.empty()) expression += ' ';
    expression += Quoted(query.substr(start, i - start));
  }
  // A word of punctuation alone is a phrase of no tokens, which FTS5 skips.
  if (!expression.empty()) expression += " *";
  return expression;
}
