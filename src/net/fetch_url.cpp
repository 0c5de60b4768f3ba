#include "net/fetch_url.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "net/body_reader.h"
#include "net/http_request.h"
#include "net/internet_error_text.h"
#include "net/url_parts.h"
#include "win/message_box.h"

namespace {

constexpr char kUserAgent[] = "2427Q0";

// A length announced beyond this is not believed enough to reserve for it;
// the body still grows to whatever arrives.
constexpr std::uint64_t kMaxReserve = 256u * 1024 * 1024;

// The platform's text for a WinInet (or system) error code, or "exception"
// when it has none.
std::string ErrorText(DWORD error) {
  std::string text = SystemErrorText(error);
  return text.empty() ? "exception" : text;
}

FetchResult FailWithLastError(std::string body = {}) {
  // Read the code first: building the text may touch it.
  const DWORD error = GetLastError();
  return {std::move(body), ErrorText(error)};
}

}  // namespace

// All handles are closed when this returns, so the caller's message box does
// not hold a connection open while the user reads it.
FetchResult FetchUrl(const std::string& url) {
  const std::optional<UrlParts> parts = CrackUrl(url);
  if (!parts) return {{}, std::string("ERROR: Badly formed URL")};

  // Answers are read once and never asked for again, so keeping them in the
  // system's cache only fills the disk: a large search answer is megabytes.
  HttpGet http(kUserAgent, INTERNET_FLAG_NO_CACHE_WRITE);
  if (!http.Send(*parts)) return {{}, ErrorText(http.Error())};
  if (http.Status() != HTTP_STATUS_OK) return {{}, std::string("http status error")};

  FetchResult result;
  if (const auto length = http.ContentLength(); length && *length < kMaxReserve)
    result.body.reserve(static_cast<size_t>(*length));
  BodyReader reader(http.Request());
  for (;;) {
    const std::optional<std::string_view> piece = reader.Next();
    if (!piece) return FailWithLastError(std::move(result.body));
    if (piece->empty()) break;
    // Bodies are bytes, not C strings: keep any NUL.
    result.body.append(*piece);
  }
  return result;
}

void ReportFetchFailure(const FetchResult& result) {
  if (result.failure) win::ShowMessage(*result.failure);
}

std::string FetchUrlText(const std::string& url) {
  FetchResult result = FetchUrl(url);
  ReportFetchFailure(result);
  return std::move(result.body);
}
