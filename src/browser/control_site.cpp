/*
 * Hosts one in-process OLE control over a window's client area. Create makes the site with one
 * reference and runs Activate, which creates the control, gives it this site, starts any
 * persistent state fresh, activates it in place and keeps its IOleInPlaceObject; on any failure
 * Close takes down what was made. The control calls back through the site interfaces, which mostly
 * accept or decline without acting. FitToWindow and OnPosRectChange both set the control to the
 * client rectangle. The control keeps this site as its client site until Close hands it null.
 */
#include "browser/control_site.h"

#include <ocidl.h>

#include <utility>

using Microsoft::WRL::ComPtr;

ComPtr<ControlSite> ControlSite::Create(HWND window, REFCLSID clsid) {
  ComPtr<ControlSite> site;
  // Attach adopts the reference the constructor's count of 1 stands for, so no extra AddRef is
  // taken.
  site.Attach(new ControlSite(window));
  if (FAILED(site->Activate(clsid))) {
    // Close makes the control let go of the site; returning null then lets the local ComPtr drop
    // the last reference.
    site->Close();
    return nullptr;
  }
  return site;
}

HRESULT ControlSite::Activate(REFCLSID clsid) {
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                reinterpret_cast<void**>(m_object.ReleaseAndGetAddressOf()));
  if (FAILED(hr)) return hr;
  // The site is given before InitNew and DoVerb so the control can reach it during the calls that
  // follow.
  hr = m_object->SetClientSite(static_cast<IOleClientSite*>(this));
  if (FAILED(hr)) return hr;
  // A control that keeps state starts with a fresh one; there is none to load.
  ComPtr<IPersistStreamInit> persist;
  if (SUCCEEDED(m_object.As(&persist))) {
    hr = persist->InitNew();
    if (FAILED(hr)) return hr;
  }
  // The control is placed over the whole client rectangle, in the window's client coordinates.
  RECT position = ClientRect();
  hr = m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(this), 0,
                        m_window, &position);
  if (FAILED(hr)) return hr;
  // m_inPlace is set only once activation has succeeded, so FitToWindow does nothing before then.
  hr = m_object.As(&m_inPlace);
  if (FAILED(hr)) return hr;
  FitToWindow();
  return S_OK;
}

RECT ControlSite::ClientRect() const {
  RECT rc{};
  ::GetClientRect(m_window, &rc);
  return rc;
}

void ControlSite::FitToWindow() {
  if (!m_inPlace) return;
  const RECT rc = ClientRect();
  // Position and clip are the same rectangle, so no part of the control is clipped away.
  m_inPlace->SetObjectRects(&rc, &rc);
}

void ControlSite::Close() {
  // Keeps this object alive while the control lets go of it.
  ComPtr<ControlSite> self(this);
  // Out of the member first: deactivation calls OnInPlaceDeactivate back.
  if (ComPtr<IOleInPlaceObject> inPlace = std::move(m_inPlace)) inPlace->InPlaceDeactivate();
  if (m_object) {
    // No save, as there is nowhere to save to; clearing the client site drops the control's
    // references to this site.
    m_object->Close(OLECLOSE_NOSAVE);
    m_object->SetClientSite(nullptr);
    m_object.Reset();
  }
}

// IUnknown

STDMETHODIMP ControlSite::QueryInterface(REFIID iid, void** object) {
  // IUnknown is answered with the IOleClientSite base so every request for it yields the same
  // pointer, as COM identity needs. Each other interface is cast through one base, since
  // IOleWindow is reached through two.
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
    *object = static_cast<IOleClientSite*>(this);
  } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
    *object = static_cast<IOleInPlaceSite*>(this);
  } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
    *object = static_cast<IOleInPlaceFrame*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // One reference is taken for each pointer handed out, for the caller to release.
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) ControlSite::AddRef() {
  return static_cast<ULONG>(InterlockedIncrement(&m_refs));
}

STDMETHODIMP_(ULONG) ControlSite::Release() {
  const LONG refs = InterlockedDecrement(&m_refs);
  // The count starts at 1 from construction, so whichever Release brings it to 0 deletes the site.
  if (refs == 0) delete this;
  return static_cast<ULONG>(refs);
}

// IOleClientSite: the control has no document to be saved into or named by.

STDMETHODIMP ControlSite::SaveObject() { return E_NOTIMPL; }

STDMETHODIMP ControlSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  // Where an out pointer is given it is nulled, even though the call fails.
  if (moniker) *moniker = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP ControlSite::GetContainer(IOleContainer** container) {
  if (container) *container = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP ControlSite::ShowObject() { return S_OK; }
STDMETHODIMP ControlSite::OnShowWindow(BOOL) { return S_OK; }
STDMETHODIMP ControlSite::RequestNewObjectLayout() { return E_NOTIMPL; }

// IOleWindow

STDMETHODIMP ControlSite::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = m_window;
  return S_OK;
}

STDMETHODIMP ControlSite::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

// IOleInPlaceSite: the control always sits over the whole client area.

STDMETHODIMP ControlSite::CanInPlaceActivate() { return S_OK; }
STDMETHODIMP ControlSite::OnInPlaceActivate() { return S_OK; }
STDMETHODIMP ControlSite::OnUIActivate() { return S_OK; }

STDMETHODIMP ControlSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                           RECT* position, RECT* clip, OLEINPLACEFRAMEINFO* info) {
  // All five outputs are required; with any of them null nothing is written.
  if (!frame || !document || !position || !clip || !info) return E_POINTER;
  *frame = static_cast<IOleInPlaceFrame*>(this);
  // The frame pointer handed out carries its own reference, which the control releases.
  AddRef();
  // No document window between the frame and the control.
  *document = nullptr;
  *position = ClientRect();
  *clip = *position;
  info->fMDIApp = FALSE;
  // The top-level window above the hosting window stands as the frame.
  info->hwndFrame = GetAncestor(m_window, GA_ROOT);
  info->haccel = nullptr;
  info->cAccelEntries = 0;
  return S_OK;
}

STDMETHODIMP ControlSite::Scroll(SIZE) { return E_NOTIMPL; }
STDMETHODIMP ControlSite::OnUIDeactivate(BOOL) { return S_OK; }

STDMETHODIMP ControlSite::OnInPlaceDeactivate() {
  // Also reached from inside Close's InPlaceDeactivate, when m_inPlace has already been emptied.
  m_inPlace.Reset();
  return S_OK;
}

STDMETHODIMP ControlSite::DiscardUndoState() { return E_NOTIMPL; }
STDMETHODIMP ControlSite::DeactivateAndUndo() { return E_NOTIMPL; }

STDMETHODIMP ControlSite::OnPosRectChange(const RECT*) {
  // The window decides where the control goes, not the control.
  FitToWindow();
  return S_OK;
}

// IOleInPlaceUIWindow and IOleInPlaceFrame: no toolbars, menus or status
// line to share.

STDMETHODIMP ControlSite::GetBorder(RECT*) { return INPLACE_E_NOTOOLSPACE; }
STDMETHODIMP ControlSite::RequestBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }
// With no border space given out, there is none to set.
STDMETHODIMP ControlSite::SetBorderSpace(LPCBORDERWIDTHS) { return OLE_E_INVALIDRECT; }
// Nothing about the active object is kept, so it is accepted and ignored.
STDMETHODIMP ControlSite::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) { return S_OK; }
STDMETHODIMP ControlSite::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return E_NOTIMPL; }
STDMETHODIMP ControlSite::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }
STDMETHODIMP ControlSite::RemoveMenus(HMENU) { return E_NOTIMPL; }
STDMETHODIMP ControlSite::SetStatusText(LPCOLESTR) { return S_OK; }
STDMETHODIMP ControlSite::EnableModeless(BOOL) { return S_OK; }
// S_FALSE tells the control the keystroke was not taken, as the site has no accelerators.
STDMETHODIMP ControlSite::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }
