#include "net/fetch_url.h"

#include <optional>
#include <vector>

#include "net/http_request.h"
#include "net/internet_error_text.h"
#include "net/url_parts.h"
#include "win/message_box.h"

namespace {

constexpr char kUserAgent[] = "2427Q0";

// The platform's text for a WinInet (or system) error code, or "exception"
// when it has none.
std::string ErrorText(DWORD error) {
  std::string text = SystemErrorText(error);
  return text.empty() ? "exception" : text;
}

struct FetchResult {
  std::string body;
  std::optional<std::string> failure;  // the text for the user, if any
};

FetchResult FailWithLastError(std::string body = {}) {
  // Read the code first: building the text may touch it.
  const DWORD error = GetLastError();
  return {std::move(body), ErrorText(error)};
}

// All handles are closed when this returns, so the caller's message box does
// not hold a connection open while the user reads it.
FetchResult Fetch(const std::string& url) {
  const std::optional<UrlParts> parts = CrackUrl(url);
  if (!parts) return {{}, std::string("ERROR: Badly formed URL")};

  HttpGet http(kUserAgent);
  if (!http.Send(*parts)) return {{}, ErrorText(http.Error())};
  // No cache-bypass flag is asked for, so this answer may come from the
  // system's Internet cache rather than the server; the program has always
  // worked that way.
  if (http.Status() != HTTP_STATUS_OK) return {{}, std::string("http status error")};

  FetchResult result;
  char buffer[1024];
  for (;;) {
    DWORD read = 0;
    if (!InternetReadFile(http.Request(), buffer, sizeof(buffer) - 1, &read))
      return FailWithLastError(std::move(result.body));
    if (read == 0) break;
    // Bodies are bytes, not C strings: keep any NUL.
    result.body.append(buffer, read);
  }
  return result;
}

}  // namespace

std::string FetchUrlText(const std::string& url) {
  FetchResult result = Fetch(url);
  if (result.failure) win::ShowMessage(*result.failure);
  return std::move(result.body);
}
