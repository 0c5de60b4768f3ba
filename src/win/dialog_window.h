#pragma once
// A dialog built from a numbered template, run modeless (Create) or modal
// (DoModal). Each class handles its messages in one HandleMessage override.
//
// The modal run is our own message loop rather than the system's, so that
// every message first passes PreTranslateMessage of the dialogs its window
// lies in, innermost first, and only then the dialog manager: the search page
// must see Enter in its query box before the dialog manager turns it into a
// default-button command.
#include <windows.h>

#include "win/message_result.h"

namespace win {

class DialogWindow {
 public:
  explicit DialogWindow(int templateId);
  virtual ~DialogWindow();

  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  // Creates the window modeless, as a child of parent when the template has
  // the child style, else as a popup owned by it. False when creation failed.
  bool Create(HWND parent);

  // Creates the window, shows it and runs the modal loop until EndModal.
  // The owner, if any, is disabled for that time. Returns the value given to
  // EndModal, or -1 when the window could not be created.
  INT_PTR DoModal(HWND owner = nullptr);

  // Ends the modal run with this result. The window is hidden at once and
  // destroyed when DoModal returns.
  void EndModal(INT_PTR result);

  void DestroyWindow();

  HWND Handle() const { return m_hwnd; }
  HWND Item(int id) const { return GetDlgItem(m_hwnd, id); }
  int TemplateId() const { return m_templateId; }

  // The dialog object behind a window made by this class, or null.
  static DialogWindow* FromHandle(HWND hwnd);

  // Sees each message that the modal loop takes for a window inside this
  // dialog before the dialog manager does. Return true to consume it.
  virtual bool PreTranslateMessage(MSG& msg);

 protected:
  // Return TRUE to let the system give the focus to the first tab stop.
  virtual BOOL OnInitDialog();
  // Enter and Esc as the dialog manager reports them (IDOK, IDCANCEL).
  virtual void OnOK();
  virtual void OnCancel();
  virtual MessageResult HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // Called after the window is gone; a dialog that owns itself may delete
  // itself here.
  virtual void OnFinalMessage() {}

 private:
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  INT_PTR Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);
  void Detach();

  int m_templateId;
  HWND m_hwnd = nullptr;
  HWND m_modalOwner = nullptr;
  bool m_modalEnded = false;
  INT_PTR m_modalResult = -1;
};

}  // namespace win
