#pragma once
// Reads an HTTP body piece by piece, in reads whose size follows the link
// (read_sizer.h). The search fetch reads its answers with it.
#include <windows.h>
#include <wininet.h>

#include <optional>
#include <string_view>
#include <vector>

#include "net/read_sizer.h"

class BodyReader {
 public:
  explicit BodyReader(HINTERNET request);

  // The next piece of the body, valid until the next call; empty at its
  // end. Nothing when the read failed: GetLastError says why.
  std::optional<std::string_view> Next();

 private:
  HINTERNET m_request;
  ReadSizer m_sizer;
  std::vector<char> m_buffer;
};
