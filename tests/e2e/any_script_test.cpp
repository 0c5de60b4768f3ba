// Texts in any script through the whole program: typed into the query box,
// sent, shown, kept in the history across a restart, and a file saved under
// its readable name.
#include "driver/dialogs.h"
#include "driver/file_hosts.h"
#include "driver/fresh_copy_test.h"
#include "driver/row_actions.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace driver;

constexpr const char* kFilesHost = "files.tunevolt.example";
// "Кино" in UTF-8 and as the program escapes it.
constexpr const char* kKinoUtf8 = "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE";
constexpr const char* kKinoEscaped = "%D0%9A%D0%B8%D0%BD%D0%BE";
constexpr const wchar_t* kKino = L"\u041A\u0438\u043D\u043E";

// The driver's own text functions use its ANSI code page; these go wide.
void SetWideText(HWND window, const std::wstring& text) {
  SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::wstring ComboItemWide(HWND combo, int index) {
  const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
  if (length == CB_ERR) return L"<none>";
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

std::string ReadWide(const std::wstring& path) {
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  KernelHandle owner(file);
  std::string bytes;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
    bytes.append(buffer, read);
  return bytes;
}

class AnyScriptTest : public FreshCopyTest {
 protected:
  HWND QueryEdit() const {
    return FindWindowExA(SearchControl(IDC_QUERY_COMBO), nullptr, "Edit", nullptr);
  }
  void SearchWide(const std::wstring& query) const {
    SetWideText(QueryEdit(), query);
    HWND button = SearchControl(IDC_SEARCH_BUTTON);
    Click(button);
    ASSERT_TRUE(WaitFor([&] { return IsEnabled(button); }, "the search to end"));
  }
};

TEST_F(AnyScriptTest, CyrillicQueryTitleHistoryAndFileName) {
  const std::string bytes = TestFileBytes(200'000);
  const std::string path = std::string("/e2e/") + kKinoEscaped + ".mp3";
  FileHosts().PutFile(kFilesHost, path, bytes);
  service_.SetSearchBody(std::string("1\n1|http://") + kFilesHost + path + "|200|2004-05-01|128|" +
                         kKinoUtf8 + "|Album|0|\n");

  SearchWide(kKino);

  const auto requests = SearchRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].url.find(std::string("&q=") + kKinoEscaped), std::string::npos)
      << requests[0].url;
  // The row as the program holds it, in its code page.
  HWND list = SearchControl(IDC_RESULTS_LIST);
  EXPECT_EQ(ListViewCellText(list, 0, 0).substr(0, 8), kKinoUtf8);

  DoubleClickListViewRow(list, 0);
  HWND window = WaitForDialog(App().Id(), "Downloading MP3");
  ASSERT_TRUE(WaitFor([&] { return TextOf(ChildById(window, IDCANCEL)) == "Download DONE! - OK"; },
                      "the download to finish"));
  const std::string folder = Folder();
  const std::wstring saved = std::wstring(folder.begin(), folder.end()) + L"\\" + kKino + L".mp3";
  EXPECT_TRUE(ReadWide(saved) == bytes) << "not saved whole as " << kKinoUtf8 << ".mp3";

  // The history keeps the query across a restart.
  StartProgram();
  EXPECT_EQ(ComboItemWide(SearchControl(IDC_QUERY_COMBO), 0), kKino);
}

}  // namespace
