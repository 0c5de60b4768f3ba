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

// A window to each page it holds, sent on its own thread: lParam points to
// the PageRoom the page may use.
constexpr UINT WM_PAGE_RESIZE = WM_USER + 5;

// Pixels, and the DPI that the holding window lays itself out for, which
// the page's own pixel figures follow too.
struct PageRoom {
  int width, height, dpi;
};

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

  // Tells the page how much room it has now (WM_PAGE_RESIZE); nothing when
  // the window does not exist.
  void SendPageResize(const PageRoom& room) const;

 protected:
  // Return TRUE to let the system give the focus to the first tab stop.
  virtual BOOL OnInitDialog();
  // Enter and Esc as the dialog manager reports them (IDOK, IDCANCEL).
  virtual void OnOK();
  virtual void OnCancel();
  // Sees every message first; what it leaves unhandled goes on to the small
  // handlers below, then to the dialog manager.
  virtual MessageResult HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // A click (BN_CLICKED) on the button with this id. False leaves it to the
  // defaults: IDOK and IDCANCEL then reach OnOK and OnCancel.
  virtual bool OnButton(int /*id*/) { return false; }
  virtual MessageResult OnNotify(const NMHDR& /*header*/) { return NotHandled(); }
  // WM_PAGE_RESIZE: the room the window holding this page gives it.
  virtual void OnPageResize(const PageRoom& /*room*/) {}
  // A control that paints its whole background itself: the dialog's own
  // erasing leaves it out, which would otherwise make it flicker.
  virtual HWND SelfPaintingControl() const { return nullptr; }

  // Moves and sizes a control, keeping the Z order, which is also the tab
  // order: the template's.
  static void MoveItem(HWND control, int x, int y, int width, int height);
  // Called after the window is gone; a dialog that owns itself may delete
  // itself here.
  virtual void OnFinalMessage() {}

 private:
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  INT_PTR Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);
  MessageResult DispatchToHandlers(UINT msg, WPARAM wParam, LPARAM lParam);
  void EraseBackgroundAround(HDC dc, HWND control) const;
  void Detach();

  int m_templateId;
  HWND m_hwnd = nullptr;
  HWND m_modalOwner = nullptr;
  bool m_modalEnded = false;
  INT_PTR m_modalResult = -1;
};

}  // namespace win
