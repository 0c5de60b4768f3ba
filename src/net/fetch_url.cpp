#include "net/fetch_url.h"

#include <optional>
#include <vector>

#include "net/internet_error_text.h"
#include "net/url_parts.h"
#include "win/internet_handle.h"
#include "win/message_box.h"

namespace {

constexpr char kUserAgent[] = "2427Q0";
constexpr DWORD_PTR kContext = 1;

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
  win::InternetHandle session(
      InternetOpenA(kUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!session) return FailWithLastError();

  const std::optional<UrlParts> parts = CrackUrl(url);
  if (!parts) return {{}, std::string("ERROR: Badly formed URL")};

  win::InternetHandle connection(InternetConnectA(session.Get(), parts->host.c_str(), parts->port,
                                                  nullptr, nullptr, INTERNET_SERVICE_HTTP, 0,
                                                  kContext));
  if (!connection) return FailWithLastError();

  // Certificate checks stay on for https: no INTERNET_FLAG_IGNORE_CERT_* here.
  const DWORD flags = INTERNET_FLAG_EXISTING_CONNECT | (parts->secure ? INTERNET_FLAG_SECURE : 0);
  win::InternetHandle request(HttpOpenRequestA(connection.Get(), "GET", parts->object.c_str(),
                                               nullptr, nullptr, nullptr, flags, kContext));
  if (!request) return FailWithLastError();

  if (!HttpSendRequestA(request.Get(), nullptr, 0, nullptr, 0)) return FailWithLastError();

  DWORD status = 0;
  DWORD size = sizeof(status);
  if (!HttpQueryInfoA(request.Get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status,
                      &size, nullptr))
    return FailWithLastError();
  // No cache-bypass flag is asked for, so this answer may come from the
  // system's Internet cache rather than the server; the program has always
  // worked that way.
  if (status != HTTP_STATUS_OK) return {{}, std::string("http status error")};

  FetchResult result;
  char buffer[1024];
  for (;;) {
    DWORD read = 0;
    if (!InternetReadFile(request.Get(), buffer, sizeof(buffer) - 1, &read))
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

std::string FetchUrlString(const std::string& url) { return FetchUrlText(url); }
