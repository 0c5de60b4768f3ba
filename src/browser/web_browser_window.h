#pragma once
// The window that hosts the system's web-browser control for a dialog: a
// template names this window class where the control goes, and the window
// creates the control over its client area when it is created, keeps it
// fitted when it is resized, and closes and releases it when it is destroyed.
// Without a browser control on the system the window simply stays blank.
#include <windows.h>
#include <exdisp.h>

#include <wrl/client.h>

// The control's class id, which is also the window class's name.
inline constexpr char kWebBrowserWindowClass[] = "{8856F961-340A-11D0-A96B-00C04FD705A2}";

// Registers the window class for this process, so that dialog templates can
// name it: what enabling the hosting of controls in dialogs comes down to
// here. Call once, on the thread that will create the dialogs, with OLE
// initialised there; false when the class could not be registered.
bool EnableControlContainer();

// The control hosted in `window`; null when the window is not one of ours or
// holds no control.
Microsoft::WRL::ComPtr<IWebBrowser2> WebBrowserInWindow(HWND window);
