/*
 * Widens the ANSI path and adds the "\\?\" or "\\?\UNC\" prefix.
 */
#include "win/long_path.h"

#include "win/text_conversion.h"

namespace win {

std::wstring LongPathForm(const std::string& ansiPath) {
  const std::wstring wide = WideFromAnsi(ansiPath);
  if (wide.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + wide.substr(2);
  return L"\\\\?\\" + wide;
}

}  // namespace win
