#pragma once
// Escaping of user text for a URL's query value.
#include <string>

// Every byte outside the unreserved set (ASCII letters, digits, '-', '.', '_',
// '~') becomes %XX with upper-case hex; a space becomes %20, never '+'.
// The platform's InternetCanonicalizeUrlA is not a substitute: it leaves '&',
// '=', '#' and '%' alone, so a query could add parameters of its own.
std::string CanonicalizeUrlText(const std::string& text);
