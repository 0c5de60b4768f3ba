#include "net/http_request.h"

#include <algorithm>
#include <vector>

#include "net/http_headers.h"

namespace {

constexpr DWORD_PTR kContext = 1;

}  // namespace

HttpGet::HttpGet(const char* userAgent, DWORD extraFlags)
    : m_userAgent(userAgent), m_extraFlags(extraFlags) {}

bool HttpGet::Failed() {
  m_error = GetLastError();
  return false;
}

bool HttpGet::Send(const UrlParts& url, const std::string& headers) {
  Close();
  m_session.Reset(InternetOpenA(m_userAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!m_session) return Failed();
  m_connection.Reset(InternetConnectA(m_session.Get(), url.host.c_str(), url.port, nullptr, nullptr,
                                      INTERNET_SERVICE_HTTP, 0, kContext));
  if (!m_connection) return Failed();

  // Certificate checks stay on for https: no INTERNET_FLAG_IGNORE_CERT_* here.
  const DWORD flags =
      INTERNET_FLAG_EXISTING_CONNECT | m_extraFlags | (url.secure ? INTERNET_FLAG_SECURE : 0);
  m_request.Reset(HttpOpenRequestA(m_connection.Get(), "GET", url.object.c_str(), nullptr, nullptr,
                                   nullptr, flags, kContext));
  if (!m_request) return Failed();
  if (m_receiveTimeout) {
    DWORD timeout = m_receiveTimeout;
    // Best effort: a platform that refuses it keeps its own timeout.
    InternetSetOptionA(m_request.Get(), INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout);
  }
  // One request per connection: no request of ours has a second one ready
  // for the same connection, and Wine's Internet library keeps every
  // connection left open for reuse without reusing it (one socket more per
  // request, for good; measured).
  const std::string allHeaders = "Connection: close\r\n" + headers;
  if (!HttpSendRequestA(m_request.Get(), allHeaders.c_str(), static_cast<DWORD>(allHeaders.size()),
                        nullptr, 0))
    return Failed();

  DWORD size = sizeof m_status;
  if (!HttpQueryInfoA(m_request.Get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &m_status,
                      &size, nullptr))
    return Failed();
  return true;
}

std::optional<std::string> HttpGet::Header(const char* name) const {
  std::vector<char> buffer(256);
  for (;;) {
    // The name goes in the buffer; the value comes back in its place.
    std::copy(name, name + strlen(name) + 1, buffer.begin());
    DWORD size = static_cast<DWORD>(buffer.size());
    if (HttpQueryInfoA(m_request.Get(), HTTP_QUERY_CUSTOM, buffer.data(), &size, nullptr))
      return std::string(buffer.data(), std::min<DWORD>(size, buffer.size()));
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size <= buffer.size()) return std::nullopt;
    buffer.resize(std::max<size_t>(size + 1, strlen(name) + 1));
  }
}

std::optional<std::uint64_t> HttpGet::ContentLength() const {
  char text[32] = {};
  DWORD size = sizeof text;
  if (!HttpQueryInfoA(m_request.Get(), HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr))
    return std::nullopt;
  return ParseContentLength(std::string(text, std::min<DWORD>(size, sizeof text)));
}

void HttpGet::Close() {
  m_request.Reset();
  m_connection.Reset();
  m_session.Reset();
  m_status = 0;
}
