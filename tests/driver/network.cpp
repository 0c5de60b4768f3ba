/*
 * Starts Winsock once per test process, holds a loopback port that refuses connections, swaps the
 * current user's ProxyServer setting for a scope, and looks up WinInet's error texts. RefusingPort
 * calls EnsureWinsock before it makes its socket, so tests need no setup call of their own.
 * ScopedProxyServer's constructor records the old value, and its destructor either writes that
 * value back or deletes the value when there was none.
 */
#include "driver/network.h"

#include "driver/registry.h"
#include "driver/wait.h"

#include <ws2tcpip.h>

#include <cctype>

namespace driver {

namespace {

constexpr const char* kInternetSettingsKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
constexpr const char* kProxyServerValue = "ProxyServer";

// Pairs WSAStartup with WSACleanup, so Winsock is cleaned up when the one static instance below is
// destroyed at process exit.
class WinsockSession {
 public:
  WinsockSession() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw DriverError("WSAStartup failed");
  }
  ~WinsockSession() { WSACleanup(); }
};

}  // namespace

// A function-local static, so startup runs on the first call only; if the constructor throws, the
// static stays uninitialised and the next call tries again.
void EnsureWinsock() { static WinsockSession session; }

RefusingPort::RefusingPort() {
  EnsureWinsock();
  // socket_ owns the socket from here and closes it with closesocket when the port object dies.
  socket_.Reset(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  if (!socket_) throw DriverError("cannot create a socket");
  sockaddr_in address{};
  // The port is left at zero, so bind picks a free port, and getsockname then reports which one it
  // picked.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  if (bind(socket_.Get(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      getsockname(socket_.Get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw DriverError("cannot bind a loopback port");
  // sin_port is in network byte order.
  port_ = ntohs(address.sin_port);
}

ScopedProxyServer::ScopedProxyServer(const std::string& server) {
  RegistryKey key = RegistryKey::Create(HKEY_CURRENT_USER, kInternetSettingsKey);
  // nullopt when the value is missing or not a string, which makes the destructor delete the value
  // instead of restoring it.
  previous_ = key.String(kProxyServerValue);
  key.SetString(kProxyServerValue, server);
}

ScopedProxyServer::~ScopedProxyServer() {
  try {
    RegistryKey key = RegistryKey::Create(HKEY_CURRENT_USER, kInternetSettingsKey);
    if (previous_)
      key.SetString(kProxyServerValue, *previous_);
    else
      key.DeleteValue(kProxyServerValue);
  } catch (const DriverError&) {
    // Nothing better to do in a destructor; the next run's fixture writes the
    // setting afresh.
  }
}

std::string InternetErrorText(DWORD error) {
  // Loaded as a data file, only for its message table; the handle frees it on return.
  ModuleHandle wininet(LoadLibraryExA("wininet.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE));
  if (!wininet) throw DriverError("cannot load wininet.dll");
  char text[1024] = {};
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      wininet.Get(), error, 0, text, sizeof text, nullptr);
  // FormatMessageA returns 0 on failure, so an unknown code gives an empty result and the throw
  // below.
  std::string result(text, length);
  while (!result.empty() && isspace(static_cast<unsigned char>(result.back()))) result.pop_back();
  if (result.empty())
    throw DriverError("the platform has no text for error " + std::to_string(error));
  return result;
}

}  // namespace driver
