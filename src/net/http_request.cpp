#include "net/http_request.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "net/http_headers.h"
#include "win/kernel_handles.h"

namespace {

constexpr DWORD_PTR kContext = 1;
// Big enough that a fast link is read in few calls, which are what costs
// under Wine (about 250 microseconds each, whatever their size).
constexpr DWORD kBodyBufferBytes = 1024 * 1024;

}  // namespace

// Where the Internet library reports the end of an asynchronous operation,
// with the buffer that reads fill. The request handle owns it: an operation
// abandoned by a cancel may still complete on the library's own thread
// after the handle is closed, so it lives until the library's last word on
// the handle (INTERNET_STATUS_HANDLE_CLOSING), not until this object goes.
struct HttpGet::Completion {
  win::KernelHandle done{CreateEventA(nullptr, FALSE, FALSE, nullptr)};
  // Written before `done` is set and read after it is seen set.
  bool succeeded = false;
  DWORD error = 0;
  // What reads fill: the library may still write to them after a cancel.
  std::vector<char> buffer;
  INTERNET_BUFFERSA out{};

  static void CALLBACK OnStatus(HINTERNET, DWORD_PTR context, DWORD status, void* info, DWORD) {
    auto* self = reinterpret_cast<Completion*>(context);
    if (!self) return;
    if (status == INTERNET_STATUS_REQUEST_COMPLETE) {
      const auto* result = static_cast<const INTERNET_ASYNC_RESULT*>(info);
      self->succeeded = result->dwResult != 0;
      self->error = result->dwError;
      SetEvent(self->done.Get());
    } else if (status == INTERNET_STATUS_HANDLE_CLOSING) {
      delete self;
    }
  }
};

HttpGet::HttpGet(const char* userAgent, DWORD extraFlags)
    : m_userAgent(userAgent), m_extraFlags(extraFlags) {}

bool HttpGet::Failed() {
  m_error = GetLastError();
  return false;
}

bool HttpGet::Send(const UrlParts& url, const std::string& headers) {
  Close();
  const bool async = m_cancel != nullptr;
  m_session.Reset(InternetOpenA(m_userAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr,
                                async ? INTERNET_FLAG_ASYNC : 0));
  if (!m_session) return Failed();
  if (async && InternetSetStatusCallbackA(m_session.Get(), &Completion::OnStatus) ==
                   INTERNET_INVALID_STATUS_CALLBACK)
    return Failed();
  // Handles made with no context get no reports, so only the request's
  // reach the callback, which takes its context for a Completion.
  m_connection.Reset(InternetConnectA(m_session.Get(), url.host.c_str(), url.port, nullptr, nullptr,
                                      INTERNET_SERVICE_HTTP, 0, async ? 0 : kContext));
  if (!m_connection) return Failed();

  // Certificate checks stay on for https: no INTERNET_FLAG_IGNORE_CERT_* here.
  const DWORD flags =
      INTERNET_FLAG_EXISTING_CONNECT | m_extraFlags | (url.secure ? INTERNET_FLAG_SECURE : 0);
  std::unique_ptr<Completion> completion;
  if (async) {
    completion = std::make_unique<Completion>();
    if (!completion->done) return Failed();
  }
  m_request.Reset(
      HttpOpenRequestA(m_connection.Get(), "GET", url.object.c_str(), nullptr, nullptr, nullptr,
                       flags, async ? reinterpret_cast<DWORD_PTR>(completion.get()) : kContext));
  if (!m_request) return Failed();
  m_completion = completion.release();  // the request's now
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
                        nullptr, 0)) {
    if (!async || GetLastError() != ERROR_IO_PENDING) return Failed();
    m_pending = true;
    // The platform's own timeouts end the connecting and the wait for the
    // answer; only a cancel ends it sooner.
    switch (WaitForCompletion(INFINITE)) {
      case Waited::Done:
        if (!m_completion->succeeded) {
          m_error = m_completion->error;
          return false;
        }
        break;
      case Waited::Quiet:
      case Waited::Cancelled:
        m_error = ERROR_INTERNET_OPERATION_CANCELLED;
        return false;
    }
  }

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

HttpGet::Waited HttpGet::WaitForCompletion(DWORD ms) {
  const HANDLE events[] = {m_completion->done.Get(), m_cancel};
  switch (WaitForMultipleObjects(2, events, FALSE, ms)) {
    case WAIT_OBJECT_0:
      m_pending = false;
      return Waited::Done;
    case WAIT_OBJECT_0 + 1:
      return Waited::Cancelled;
    default:
      return Waited::Quiet;
  }
}

HttpGet::Read HttpGet::ReadSome(DWORD waitMs, std::string_view& piece) {
  piece = {};
  std::vector<char>& buffer = m_completion->buffer;
  if (buffer.empty()) buffer.resize(kBodyBufferBytes);
  for (;;) {
    // An operation still under way has the request to itself: wait for it
    // before asking anything more.
    if (m_pending) {
      switch (WaitForCompletion(waitMs)) {
        case Waited::Quiet:
          return Read::Quiet;
        case Waited::Cancelled:
          return Read::Cancelled;
        case Waited::Done:
          if (!m_completion->succeeded) {
            m_error = m_completion->error;
            return Read::Failed;
          }
          break;
      }
    }
    INTERNET_BUFFERSA& out = m_completion->out;
    out = {};
    out.dwStructSize = sizeof out;
    out.lpvBuffer = buffer.data();
    out.dwBufferLength = static_cast<DWORD>(buffer.size());
    // Whatever has come, without waiting for the buffer to fill; with
    // nothing there yet the library waits on its own thread and reports.
    if (InternetReadFileExA(m_request.Get(), &out, IRF_NO_WAIT,
                            reinterpret_cast<DWORD_PTR>(m_completion))) {
      if (out.dwBufferLength == 0) return Read::End;
      piece = std::string_view(buffer.data(), out.dwBufferLength);
      return Read::Bytes;
    }
    if (GetLastError() != ERROR_IO_PENDING) {
      Failed();
      return Read::Failed;
    }
    m_pending = true;
  }
}

void HttpGet::Close() {
  // The request's Completion goes with the request, when the library is
  // done with it.
  m_completion = nullptr;
  m_pending = false;
  m_request.Reset();
  m_connection.Reset();
  m_session.Reset();
  m_status = 0;
}
