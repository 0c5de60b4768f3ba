/*
 * Drives a list view and message boxes of the program from outside. Rows are selected through
 * state written into the program's memory, and double-clicked at their label. Message boxes are
 * answered by posting their button's command and then waiting for the box to go.
 */
#include "driver/row_actions.h"

#include "driver/controls.h"
#include "driver/list_rows.h"
#include "driver/remote_memory.h"
#include "driver/wait.h"

#include <commctrl.h>

namespace driver {

void SelectListViewRow(HWND list, int row) {
  LVITEMA state{};
  // stateMask names the bits to change, and state gives their new values; both bits are set here.
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  RemoteMemory remote(list, sizeof state);
  remote.Put(state);
  // LVM_SETITEMSTATE returns FALSE when the row cannot be set.
  if (!Send(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), remote.Address()))
    throw DriverError("cannot select row " + std::to_string(row));
}

void DoubleClickListViewRow(HWND list, int row) {
  const RECT label = ListViewRowRect(list, row, LVIR_LABEL);
  // Four pixels inside the label's left edge, at its vertical middle; for example, a label from 20
  // to 36 gives y 28.
  DoubleClickListViewAt(list, POINT{label.left + 4, (label.top + label.bottom) / 2});
}

void AnswerMessageBox(HWND box, int buttonId) {
  HWND button = GetDlgItem(box, buttonId);
  if (!button) throw DriverError("the message box has no button " + std::to_string(buttonId));
  // Posted, so this thread does not wait on the box's handling; the wait below is what confirms
  // the box closed.
  Post(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  if (!WaitFor([&] { return !IsWindow(box); }, "the message box to close"))
    throw DriverError("the message box did not close when its button was pressed");
}

}  // namespace driver
