#include "driver/list_rows.h"

#include "driver/controls.h"
#include "driver/remote_memory.h"

#include <commctrl.h>

namespace driver {

std::vector<std::string> ListViewColumnTexts(HWND list, int column) {
  std::vector<std::string> texts;
  const int rows = ListViewRowCount(list);
  for (int row = 0; row < rows; ++row) texts.push_back(ListViewCellText(list, row, column));
  return texts;
}

LPARAM ListViewItemData(HWND list, int row) {
  LVITEMA request{};
  request.mask = LVIF_PARAM;
  request.iItem = row;
  // Anything but what the program keeps, so a request that is not answered shows.
  request.lParam = static_cast<LPARAM>(0x5EED5EED);
  RemoteMemory remote(list, sizeof request);
  remote.Put(request);
  if (!Send(list, LVM_GETITEMA, 0, remote.Address()))
    throw DriverError("the list has no row " + std::to_string(row));
  return remote.Get<LVITEMA>().lParam;
}

void ClickListViewColumn(HWND list, int column) {
  HWND header = reinterpret_cast<HWND>(Send(list, LVM_GETHEADER));
  if (!header) throw DriverError("list view has no header");
  RemoteMemory remote(header, sizeof(RECT));
  if (!Send(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), remote.Address()))
    throw DriverError("the list has no column " + std::to_string(column));
  const RECT item = remote.Get<RECT>();
  // The middle keeps clear of the dividers, where a press starts a resize.
  const LPARAM middle = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  Send(header, WM_LBUTTONDOWN, MK_LBUTTON, middle);
  Send(header, WM_LBUTTONUP, 0, middle);
}

RECT ListViewRowRect(HWND list, int row, int portion) {
  RECT bounds{};
  bounds.left = portion;
  RemoteMemory remote(list, sizeof bounds);
  remote.Put(bounds);
  if (!Send(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), remote.Address()))
    throw DriverError("row " + std::to_string(row) + " is not in the list");
  return remote.Get<RECT>();
}

void DoubleClickListViewAt(HWND list, POINT point) {
  // The program asks the system where the mouse is, so it has to be there.
  POINT screen = point;
  MapWindowPoints(list, HWND_DESKTOP, &screen, 1);
  // A move reaches the display asynchronously, and the processes whose
  // windows the pointer crossed (the desktop's, the program's) may still hold
  // display events from before it, such as the pointer arriving where an
  // earlier test left it; when they read them, the mouse goes back there. So
  // move, make both threads take in their pending events (a sent message goes
  // through message retrieval, which reads the display first), and check the
  // mouse stayed where it was put.
  if (!WaitFor(
          [&] {
            if (!SetCursorPos(screen.x, screen.y)) return false;
            Send(GetDesktopWindow(), WM_NULL);
            Send(list, WM_NULL);
            POINT now{};
            return GetCursorPos(&now) && now.x == screen.x && now.y == screen.y;
          },
          "the mouse to stay over the list"))
    throw DriverError("the mouse did not stay over the list");
  Send(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(point.x, point.y));
}

namespace {

// Wine carries CB_GETLBTEXT's answer across processes as UTF-16 even when it
// was asked in ANSI, so it is asked for UTF-16 and turned into ANSI here.
std::string ComboBoxItemText(HWND combo, int index) {
  const auto length = Send(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
  if (length < 0) throw DriverError("the combo box has no item " + std::to_string(index));
  std::vector<wchar_t> wide(static_cast<size_t>(length) + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                           reinterpret_cast<LPARAM>(wide.data()), SMTO_NORMAL,
                           static_cast<UINT>(kDefaultTimeout.count()), &copied))
    throw DriverError("the combo box did not answer CB_GETLBTEXT");
  if (static_cast<LRESULT>(copied) < 0 || copied > static_cast<DWORD_PTR>(length))
    throw DriverError("the combo box has no item " + std::to_string(index));
  if (copied == 0) return {};
  const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(copied), nullptr, 0,
                                       nullptr, nullptr);
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(copied), text.data(), size, nullptr,
                      nullptr);
  return text;
}

}  // namespace

std::vector<std::string> ComboBoxItems(HWND combo) {
  std::vector<std::string> items;
  const auto count = Send(combo, CB_GETCOUNT);
  if (count < 0) throw DriverError("the combo box has no list");
  for (int index = 0; index < static_cast<int>(count); ++index)
    items.push_back(ComboBoxItemText(combo, index));
  return items;
}

}  // namespace driver
