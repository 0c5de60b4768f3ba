#pragma once
// One GET through the system's Internet settings (so through the system's
// proxy, when one is set): the session, the connection and the request,
// sent, with the answer's status read. Every part of the program that talks
// HTTP goes through it; each keeps its own User-Agent and reading.
#include <windows.h>
#include <wininet.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/url_parts.h"
#include "win/internet_handle.h"

class HttpGet {
 public:
  // extraFlags go to the request beside the ones every request has (an
  // existing connection is reused; https for a secure URL).
  HttpGet(const char* userAgent, DWORD extraFlags = 0);

  // How long a read (and the wait for the answer) may go without a byte
  // before it fails; for requests sent after this call.
  void SetReceiveTimeout(DWORD ms) { m_receiveTimeout = ms; }

  // Makes the requests sent after this call asynchronous: Send and ReadSome
  // then wait for the network or for `event`, whichever comes first, and
  // give up at once when it is set. A blocking read cannot be interrupted
  // (under Wine not even by closing its handle), so this is what lets a
  // stalled transfer be stopped. The event must outlive this object.
  void SetCancelEvent(HANDLE event) { m_cancel = event; }

  // Opens, connects and sends, with extra request headers if any ("Name:
  // value\r\n" each), then reads the status. False when a step failed: Error()
  // then holds the system's code for it.
  bool Send(const UrlParts& url, const std::string& headers = {});

  DWORD Status() const { return m_status; }
  DWORD Error() const { return m_error; }
  HINTERNET Request() const { return m_request.Get(); }

  // A response header by name ("ETag"); nothing when the answer has none.
  std::optional<std::string> Header(const char* name) const;
  // The length the server announced. The platform's way, seeking to the end
  // of the request, fails under Wine; the header is what it would have read.
  std::optional<std::uint64_t> ContentLength() const;

  // What ReadSome came to.
  enum class Read {
    Bytes,      // `piece` holds the next bytes of the body
    End,        // the body has ended (or the connection closed)
    Failed,     // Error() says why
    Quiet,      // nothing came within the wait
    Cancelled,  // the cancel event was set
  };
  // For a request with a cancel event: what of the body has come, up to
  // about a megabyte, waiting at most `waitMs` for its first byte when none
  // is there yet. It never waits for more bytes than have come, so a slow
  // link gives its bytes as they arrive and a stall never holds any back.
  // `piece` stays valid until the next call.
  Read ReadSome(DWORD waitMs, std::string_view& piece);

  // Closes the request, the connection and the session, in that order.
  void Close();

 private:
  struct Completion;
  enum class Waited { Done, Quiet, Cancelled };

  bool Failed();
  Waited WaitForCompletion(DWORD ms);

  const char* m_userAgent;
  DWORD m_extraFlags;
  win::InternetHandle m_session;
  win::InternetHandle m_connection;
  win::InternetHandle m_request;
  DWORD m_status = 0;
  DWORD m_error = 0;
  DWORD m_receiveTimeout = 0;  // 0: the platform's own
  HANDLE m_cancel = nullptr;   // set: asynchronous
  // Of the open asynchronous request, which owns it (see the .cpp); null
  // for a synchronous one.
  Completion* m_completion = nullptr;
  bool m_pending = false;  // an operation of the request has not completed
};
