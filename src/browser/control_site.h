#pragma once
// The smallest OLE container that can host an ActiveX control in a window of
// ours: a client site, an in-place site and an in-place frame in one object,
// with nothing that the control can do without (no menus, toolbars, borders,
// status text or accelerators). It creates the control, keeps it in place
// over its window's client area and closes it.
#include <windows.h>
#include <ole2.h>

#include <wrl/client.h>

class ControlSite final : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame {
 public:
  // Creates the control of class `clsid` in-place active over the client area
  // of `window`. Null when the control cannot be created or activated; what
  // was made by then is closed again.
  static Microsoft::WRL::ComPtr<ControlSite> Create(HWND window, REFCLSID clsid);

  // Asks the control for one of its interfaces.
  template <typename Interface>
  HRESULT QueryControl(Microsoft::WRL::ComPtr<Interface>& out) const {
    if (!m_object) return E_UNEXPECTED;
    return m_object.As(&out);
  }

  // Keeps the control over the window's client area after a size change.
  void FitToWindow();
  // Deactivates and closes the control and lets go of it; the control lets go
  // of this site in turn. Safe to call more than once.
  void Close();

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // IOleClientSite
  STDMETHODIMP SaveObject() override;
  STDMETHODIMP GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
  STDMETHODIMP GetContainer(IOleContainer** container) override;
  STDMETHODIMP ShowObject() override;
  STDMETHODIMP OnShowWindow(BOOL show) override;
  STDMETHODIMP RequestNewObjectLayout() override;

  // IOleWindow, shared by the in-place site and the frame
  STDMETHODIMP GetWindow(HWND* window) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL enterMode) override;

  // IOleInPlaceSite
  STDMETHODIMP CanInPlaceActivate() override;
  STDMETHODIMP OnInPlaceActivate() override;
  STDMETHODIMP OnUIActivate() override;
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                RECT* position, RECT* clip, OLEINPLACEFRAMEINFO* info) override;
  STDMETHODIMP Scroll(SIZE extent) override;
  STDMETHODIMP OnUIDeactivate(BOOL undoable) override;
  STDMETHODIMP OnInPlaceDeactivate() override;
  STDMETHODIMP DiscardUndoState() override;
  STDMETHODIMP DeactivateAndUndo() override;
  STDMETHODIMP OnPosRectChange(const RECT* position) override;

  // IOleInPlaceUIWindow
  STDMETHODIMP GetBorder(RECT* border) override;
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS widths) override;
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS widths) override;
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR name) override;

  // IOleInPlaceFrame
  STDMETHODIMP InsertMenus(HMENU shared, LPOLEMENUGROUPWIDTHS widths) override;
  STDMETHODIMP SetMenu(HMENU shared, HOLEMENU descriptor, HWND activeObject) override;
  STDMETHODIMP RemoveMenus(HMENU shared) override;
  STDMETHODIMP SetStatusText(LPCOLESTR text) override;
  STDMETHODIMP EnableModeless(BOOL enable) override;
  STDMETHODIMP TranslateAccelerator(LPMSG message, WORD id) override;

 private:
  explicit ControlSite(HWND window) : m_window(window) {}
  ~ControlSite() = default;

  HRESULT Activate(REFCLSID clsid);
  RECT ClientRect() const;

  LONG m_refs = 1;
  HWND m_window;
  Microsoft::WRL::ComPtr<IOleObject> m_object;
  Microsoft::WRL::ComPtr<IOleInPlaceObject> m_inPlace;
};
