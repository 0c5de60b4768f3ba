#pragma once
// OLE for the thread that creates it, for as long as the object lives; the
// hosted banner control needs it on the user-interface thread.
#include <ole2.h>
#include <windows.h>

namespace win {

class OleSession {
 public:
  OleSession() : m_ok(SUCCEEDED(OleInitialize(nullptr))) {}
  ~OleSession() {
    if (m_ok) OleUninitialize();
  }
  OleSession(const OleSession&) = delete;
  OleSession& operator=(const OleSession&) = delete;

  bool Initialized() const { return m_ok; }

 private:
  bool m_ok;
};

}  // namespace win
