// The floor the program's search and sorts are measured against: the least
// window that does the same work with an owner-data list view, all on its
// one thread. It reads the answer in 64 KiB reads, parses it with the
// program's parser, keeps the rows in a vector (last line on top), shows
// them by LVN_GETDISPINFO and sorts by Title (text) or Size (value) with a
// stable sort of indices. Its controls carry the search page's ids, so the
// benchmark drives it as it drives the program.
#include <windows.h>
#include <commctrl.h>
#include <wininet.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "lists/sort_keys.h"
#include "net/http_request.h"
#include "net/url_parts.h"
#include "search/answer_parser.h"
#include "search/search_status.h"
#include "urls/endpoints.h"

namespace {

// The benchmark finds these controls by id, so each must equal the matching id of the program's
// search page. The query is a plain edit with no child window, so the benchmark types into it
// directly.
constexpr int kList = 1001;
constexpr int kSearch = 1004;
constexpr int kQuery = 1007;
constexpr int kStatus = 1030;

// rows and sizes are parallel: sizes[i] is the Size value of rows[i]. Search fills both, and Sort
// reorders both together.
struct Floor {
  HWND query, button, status, list;
  std::vector<ResultRow> rows;
  std::vector<double> sizes;  // the Size column's values, read once per row
};

Floor g_floor;

// Returns an empty body if the URL does not parse, the send fails or the status is not 200. A read
// error partway through keeps what was read so far.
std::string Fetch(const std::string& url) {
  std::string body;
  HttpGet http("floor", INTERNET_FLAG_NO_CACHE_WRITE);
  const auto parts = CrackUrl(url);
  if (!parts || !http.Send(*parts) || http.Status() != HTTP_STATUS_OK) return body;
  std::vector<char> buffer(64 * 1024);
  DWORD read = 0;
  while (
      InternetReadFile(http.Request(), buffer.data(), static_cast<DWORD>(buffer.size()), &read) &&
      read > 0)
    body.append(buffer.data(), read);
  return body;
}

// Runs on the window's own thread, so the window takes no messages until the fetch and parse end.
// The benchmark waits for the button to be enabled again.
void Search() {
  EnableWindow(g_floor.button, FALSE);
  // The buffer keeps at most 255 characters of the query.
  char query[256] = {};
  GetWindowTextA(g_floor.query, query, sizeof query);
  const std::string body = Fetch(SearchUrl("0", query));
  SearchAnswer parsed = ParseSearchAnswer(body);
  std::reverse(parsed.rows.begin(), parsed.rows.end());
  g_floor.rows = std::move(parsed.rows);
  // Size values are parsed once here, so sorting compares doubles instead of parsing text on each
  // comparison.
  g_floor.sizes.resize(g_floor.rows.size());
  for (size_t row = 0; row < g_floor.rows.size(); ++row)
    g_floor.sizes[row] = NumberSortValue(g_floor.rows[row].size);
  SendMessageA(g_floor.list, LVM_DELETEALLITEMS, 0, 0);
  // Owner data: only the count is set; each visible cell is fetched later through GiveText.
  SendMessageA(g_floor.list, LVM_SETITEMCOUNT, g_floor.rows.size(), 0);
  SetWindowTextA(g_floor.status,
                 SearchStatusText(query, ResultCountForStatus(parsed.lineCount)).c_str());
  EnableWindow(g_floor.button, TRUE);
}

// Column 1 sorts by Size; any other column sorts by title text. The stable sort leaves rows with
// equal keys in their current order. For example, sizes 5, 3, 5 give the order 1, 0, 2. Sorting
// indices means each row is moved only once.
void Sort(int column) {
  std::vector<size_t> order(g_floor.rows.size());
  std::iota(order.begin(), order.end(), size_t{0});
  const auto& rows = g_floor.rows;
  const auto& sizes = g_floor.sizes;
  if (column == 1) {
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return CompareSortNumbers(sizes[a], sizes[b]) < 0;
    });
  } else {
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return CompareSortText(rows[a].name, rows[b].name) < 0;
    });
  }
  std::vector<ResultRow> sorted;
  std::vector<double> sortedSizes;
  sorted.reserve(order.size());
  sortedSizes.reserve(order.size());
  for (size_t old : order) {
    sorted.push_back(std::move(g_floor.rows[old]));
    sortedSizes.push_back(sizes[old]);
  }
  g_floor.rows.swap(sorted);
  g_floor.sizes.swap(sortedSizes);
  // The item count does not change, so repainting is enough; the list then asks for every visible
  // cell again.
  InvalidateRect(g_floor.list, nullptr, FALSE);
}

// iSubItem indexes the four strings in the order of the columns made in WinMain. Text is cut to
// cchTextMax - 1 characters and always terminated; with cchTextMax 5, "Album" shows as "Albu".
void GiveText(NMLVDISPINFOA& info) {
  LVITEMA& item = info.item;
  if (!(item.mask & LVIF_TEXT) || item.cchTextMax <= 0) return;
  const ResultRow& row = g_floor.rows[static_cast<size_t>(item.iItem)];
  const std::string* texts[] = {&row.name, &row.size, &row.date, &row.url};
  const std::string& text = *texts[item.iSubItem];
  const size_t copied = std::min(text.size(), static_cast<size_t>(item.cchTextMax - 1));
  std::memcpy(item.pszText, text.data(), copied);
  item.pszText[copied] = '\0';
}

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kSearch && HIWORD(wParam) == BN_CLICKED) Search();
      return 0;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      // Notifications from other controls go on to DefWindowProcA.
      if (header->idFrom != kList) break;
      if (header->code == LVN_GETDISPINFOA) GiveText(*reinterpret_cast<NMLVDISPINFOA*>(header));
      if (header->code == LVN_COLUMNCLICK) Sort(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND Child(HWND parent, const char* kind, DWORD style, int x, int y, int w, int h, int id) {
  // For a child window, the menu argument carries its control id.
  return CreateWindowExA(0, kind, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
  // The list view class must be registered before the list below is created.
  InitCommonControlsEx(&controls);
  WNDCLASSA wc{};
  wc.lpfnWndProc = FloorProc;
  wc.hInstance = instance;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "TunevoltListFloor";
  RegisterClassA(&wc);
  // The program's window size at start-up, so both lists show as many rows.
  HWND window = CreateWindowExA(0, wc.lpszClassName, "floor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                0, 640, 480, nullptr, nullptr, instance, nullptr);
  g_floor.query = Child(window, "EDIT", WS_BORDER, 10, 10, 300, 22, kQuery);
  g_floor.button = Child(window, "BUTTON", BS_PUSHBUTTON, 320, 10, 80, 22, kSearch);
  g_floor.status = Child(window, "STATIC", 0, 10, 40, 600, 16, kStatus);
  // With LVS_OWNERDATA the list stores no items itself; all of its text comes from g_floor.rows.
  g_floor.list = Child(window, WC_LISTVIEWA, LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDATA | WS_BORDER,
                       10, 60, 600, 300, kList);
  SendMessageA(g_floor.list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
               LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  const char* headings[] = {"Title/Album/File Name", "Size", "Date", "URL"};
  const int widths[] = {230, 45, 70, 230};
  for (int column = 0; column < 4; ++column) {
    LVCOLUMNA info{};
    info.mask = LVCF_TEXT | LVCF_WIDTH;
    info.pszText = const_cast<char*>(headings[column]);
    info.cx = widths[column];
    SendMessageA(g_floor.list, LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&info));
  }
  MSG msg;
  // The loop ends on WM_QUIT (0) and also on an error (-1).
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
