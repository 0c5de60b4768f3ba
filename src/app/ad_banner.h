#pragma once
// The advertising banner follows the user's searches.
#include <string>

class CWebBrowser2;

// Points the banner at the ads script for this query (the raw text as typed;
// it is escaped here). Does not wait for the page.
void RefreshAdBanner(const std::string& query, CWebBrowser2& banner);
