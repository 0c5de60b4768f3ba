#pragma once
// HTTP GET through the system's Internet settings (so through the system's
// proxy, when one is set).
#include <optional>
#include <string>

// What one GET gave: the body of a 200 answer, every byte of it (NUL bytes
// too), or the part read before a failure, and the failure's text for the
// user.
struct FetchResult {
  std::string body;
  std::optional<std::string> failure;
};

// The request itself, with no word to the user: safe on any thread. The
// answer is read in reads whose size follows the link, and is not kept in
// the system's Internet cache.
FetchResult FetchUrl(const std::string& url);

// The failure, if any, in one message box captioned with the application
// title, owned by the calling thread's active window.
void ReportFetchFailure(const FetchResult& result);

// Both on the calling thread, which is blocked until the user has read any
// box: returns the body, or "" or the part read before a failure.
std::string FetchUrlText(const std::string& url);
