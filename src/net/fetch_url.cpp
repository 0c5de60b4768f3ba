#include "net/fetch_url.h"

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "net/url_parts.h"
#include "win/internet_handle.h"
#include "win/message_box.h"

namespace {

constexpr char kUserAgent[] = "2427Q0";
constexpr DWORD_PTR kContext = 1;

struct LocalFreeDeleter {
  void operator()(char* p) const { LocalFree(p); }
};

void TrimLineEnd(std::string& text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
    text.pop_back();
}

// The server's own words, when WinInet only says "extended error". Asks with
// a real buffer at once rather than probing with an empty one, whose needed
// size not every implementation reports.
std::string LastResponseInfo() {
  std::vector<char> buffer(1024, '\0');
  for (;;) {
    DWORD code = 0;
    DWORD size = static_cast<DWORD>(buffer.size());
    if (InternetGetLastResponseInfoA(&code, buffer.data(), &size))
      return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size < buffer.size()) return {};
    buffer.assign(size + 1, '\0');
  }
}

// The platform's text for a WinInet (or system) error code.
std::string ErrorText(DWORD error) {
  if (error == ERROR_INTERNET_EXTENDED_ERROR) {
    std::string text = LastResponseInfo();
    TrimLineEnd(text);
    if (!text.empty()) return text;
  }
  char* raw = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      GetModuleHandleA("wininet.dll"), error, 0, reinterpret_cast<char*>(&raw), 0, nullptr);
  std::unique_ptr<char, LocalFreeDeleter> owner(raw);
  std::string text = length && raw ? std::string(raw, length) : std::string();
  TrimLineEnd(text);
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

  win::InternetHandle connection(InternetConnectA(session.get(), parts->host.c_str(), parts->port,
                                                  nullptr, nullptr, INTERNET_SERVICE_HTTP, 0,
                                                  kContext));
  if (!connection) return FailWithLastError();

  // Certificate checks stay on for https: no INTERNET_FLAG_IGNORE_CERT_* here.
  const DWORD flags = INTERNET_FLAG_EXISTING_CONNECT | (parts->secure ? INTERNET_FLAG_SECURE : 0);
  win::InternetHandle request(HttpOpenRequestA(connection.get(), "GET", parts->object.c_str(),
                                               nullptr, nullptr, nullptr, flags, kContext));
  if (!request) return FailWithLastError();

  if (!HttpSendRequestA(request.get(), nullptr, 0, nullptr, 0)) return FailWithLastError();

  DWORD status = 0;
  DWORD size = sizeof(status);
  if (!HttpQueryInfoA(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status,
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
    if (!InternetReadFile(request.get(), buffer, sizeof(buffer) - 1, &read))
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
