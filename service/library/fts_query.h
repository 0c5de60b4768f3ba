#pragma once

#include <string>
#include <string_view>
#include <vector>

// The words of what a user typed: runs of bytes between blanks, where
// control bytes count as blanks too (a NUL inside a word would cut it off
// wherever the word is handed on as a C string).
std::vector<std::string_view> QueryWords(std::string_view query);

// Turns what a user typed into an FTS5 MATCH expression that treats it as
// data: every blank-separated word becomes a quoted string (its own quotes
// doubled), so the words must all occur, in any column and any order, and
// operators, column filters, '*', '^', '(' or a stray '"' mean nothing. A
// word the tokenizer splits further ("AC/DC") must match as a phrase. The
// last word also matches as a prefix, so a half-typed word finds something.
// An empty string when there is no word at all.
std::string FtsMatchExpression(std::string_view query);
