// List views keep their texts in the program's address space and answer
// LVM_GET* with pointers, which the system does not carry across processes.
// So the request and the answer buffer are placed in the program's memory,
// and the answer is read back from there.
#include "driver/controls.h"
#include "driver/handles.h"

#include <commctrl.h>

#include <cstring>

namespace driver {

namespace {

constexpr size_t kTextCapacity = 4096;

// A block of memory in another process, freed with the owner.
class RemoteBuffer {
 public:
  RemoteBuffer(HWND windowOfProcess, size_t size) : size_(size) {
    DWORD processId = 0;
    GetWindowThreadProcessId(windowOfProcess, &processId);
    process_.reset(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                               processId));
    if (!process_) throw DriverError("cannot open the process of a list view");
    address_ = VirtualAllocEx(process_.get(), nullptr, size, MEM_COMMIT | MEM_RESERVE,
                              PAGE_READWRITE);
    if (!address_) throw DriverError("cannot allocate memory in the process of a list view");
  }
  ~RemoteBuffer() { VirtualFreeEx(process_.get(), address_, 0, MEM_RELEASE); }
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;

  char* Address(size_t offset = 0) const { return static_cast<char*>(address_) + offset; }

  void Write(size_t offset, const void* data, size_t size) {
    Check(offset, size);
    if (!WriteProcessMemory(process_.get(), Address(offset), data, size, nullptr))
      throw DriverError("cannot write into the process of a list view");
  }
  void Read(size_t offset, void* data, size_t size) const {
    Check(offset, size);
    if (!ReadProcessMemory(process_.get(), Address(offset), data, size, nullptr))
      throw DriverError("cannot read from the process of a list view");
  }

 private:
  void Check(size_t offset, size_t size) const {
    if (offset + size > size_) throw DriverError("remote buffer overrun");
  }

  UniqueHandle process_;
  void* address_ = nullptr;
  size_t size_;
};

// A request structure followed by the text buffer it points at.
template <typename Request>
std::string AskForText(HWND list, UINT message, WPARAM wParam, Request request,
                       LPSTR Request::*textField, int Request::*capacityField) {
  RemoteBuffer remote(list, sizeof(Request) + kTextCapacity);
  request.*textField = remote.Address(sizeof(Request));
  request.*capacityField = static_cast<int>(kTextCapacity);
  remote.Write(0, &request, sizeof request);
  const char nothing = '\0';
  remote.Write(sizeof(Request), &nothing, 1);

  Send(list, message, wParam, reinterpret_cast<LPARAM>(remote.Address()));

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
  return AskForText(list, LVM_GETCOLUMNA, static_cast<WPARAM>(column), request,
                    &LVCOLUMNA::pszText, &LVCOLUMNA::cchTextMax);
}

std::string ListViewCellText(HWND list, int row, int column) {
  LVITEMA request{};
  request.iSubItem = column;
  return AskForText(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), request,
                    &LVITEMA::pszText, &LVITEMA::cchTextMax);
}

}  // namespace driver
