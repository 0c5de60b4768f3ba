#pragma once
// The application's main window, for code that has no other way to reach it
// (the pages for the banner, GetScreenWidth for a display context).
#include <windows.h>

class CMainDialog;

void SetMainDialog(CMainDialog* dialog);
CMainDialog* GetMainDialog();
// Null until the main window exists.
HWND GetMainWindow();
