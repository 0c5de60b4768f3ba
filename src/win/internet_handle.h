#pragma once
// Owner of one WinInet handle (session, connection or request). A connection
// must be closed before its session and a request before its connection;
// owners declared in that order get it right by scope.
#include <windows.h>
#include <wininet.h>

#include "win/unique_handle.h"

namespace win {

struct InternetHandleTraits {
  using Handle = HINTERNET;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { InternetCloseHandle(h); }
};
using InternetHandle = UniqueHandle<InternetHandleTraits>;

}  // namespace win
