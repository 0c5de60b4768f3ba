#pragma once
// Web pages the program does not show itself go to the user's browser.
#include <string>

// Hands the URL to the shell's "open" for it. Nothing is reported: without a
// browser there is nothing the program could do about it either.
void OpenPageInBrowser(const std::string& url);
