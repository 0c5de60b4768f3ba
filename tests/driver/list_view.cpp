// List views keep their texts in the program's address space and answer
// LVM_GET* with pointers, which the system does not carry across processes.
// So the request and the answer buffer are placed in the program's memory,
// and the answer is read back from there.
#include "driver/controls.h"
#include "driver/remote_memory.h"

#include <commctrl.h>

#include <cstring>

namespace driver {

namespace {

constexpr size_t kTextCapacity = 4096;

// A request structure followed by the text buffer it points at.
template <typename Request>
std::string AskForText(HWND list, UINT message, WPARAM wParam, Request request,
                       LPSTR Request::*textField, int Request::*capacityField) {
  RemoteMemory remote(list, sizeof(Request) + kTextCapacity);
  request.*textField = reinterpret_cast<LPSTR>(remote.Address(sizeof(Request)));
  request.*capacityField = static_cast<int>(kTextCapacity);
  remote.Write(0, &request, sizeof request);
  const char nothing = '\0';
  remote.Write(sizeof(Request), &nothing, 1);

  Send(list, message, wParam, remote.Address());

  std::string text(kTextCapacity, '\0');
  remote.Read(sizeof(Request), text.data(), text.size());
  text.resize(strnlen(text.data(), text.size()));
  return text;
}

}  // namespace

int ListViewRowCount(HWND list) { return static_cast<int>(Send(list, LVM_GETITEMCOUNT)); }

int ListViewColumnCount(HWND list) {
  HWND header = reinterpret_cast<HWND>(Send(list, LVM_GETHEADER));
  if (!header) throw DriverError("list view has no header");
  return static_cast<int>(Send(header, HDM_GETITEMCOUNT));
}

int ListViewColumnWidth(HWND list, int column) {
  return static_cast<int>(Send(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)));
}

std::string ListViewColumnTitle(HWND list, int column) {
  LVCOLUMNA request{};
  request.mask = LVCF_TEXT;
  return AskForText(list, LVM_GETCOLUMNA, static_cast<WPARAM>(column), request, &LVCOLUMNA::pszText,
                    &LVCOLUMNA::cchTextMax);
}

std::string ListViewCellText(HWND list, int row, int column) {
  LVITEMA request{};
  request.iSubItem = column;
  return AskForText(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), request, &LVITEMA::pszText,
                    &LVITEMA::cchTextMax);
}

}  // namespace driver
