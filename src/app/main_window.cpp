/*
 * Keeps one process-wide pointer to the main dialog in an atomic; GetMainWindow turns it into its
 * handle, or null.
 */
#include "app/main_window.h"

#include <atomic>

#include "app/main_dialog.h"

namespace {
std::atomic<CMainDialog*> g_mainDialog{nullptr};
}

void SetMainDialog(CMainDialog* dialog) { g_mainDialog = dialog; }

CMainDialog* GetMainDialog() { return g_mainDialog; }

HWND GetMainWindow() {
  CMainDialog* dialog = g_mainDialog;
  return dialog ? dialog->Handle() : nullptr;
}
