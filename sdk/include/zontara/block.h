// The interfaces a block component implements. The host creates the component, asks for
// IZontaraBlock and then for IZontaraBlockEx (optional: a block without it misses only the
// activation and label notices).
//
// Cookies are pointer-sized: the host hands over an object address (the block's view towards the
// manager, the block instance towards the scheduler) and gets it back on every call.
#pragma once

#include "platform/types.h"
#include "platform/unknown.h"
#include "zontara/block_info.h"
#include "zontara/param.h"

// A device context handed to OnPaint stands for a QPainter*.
using HDC = void*;

struct IZontaraBlock : IUnknown {
    STDMETHOD(ConnectToManager)(IUnknown* pUnknown, DWORD_PTR dwCookie) PURE;
    STDMETHOD(DisconnectFromManager)() PURE;
    STDMETHOD(ConnectToScheduler)(IUnknown* pUnknown, DWORD_PTR dwCookie) PURE;
    STDMETHOD(DisconnectFromScheduler)() PURE;
    STDMETHOD(GetBlockInfo)(ZTR_BLOCK_INFO** ppInfo) PURE;
    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) PURE;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) PURE;
    STDMETHOD(Init)() PURE;
    STDMETHOD(Check)() PURE;
    STDMETHOD(Start)() PURE;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) PURE;
    STDMETHOD(Stop)() PURE;
    STDMETHOD(Done)() PURE;
    STDMETHOD(OpenCustomDlg)(HWND* pWnd) PURE;
    STDMETHOD(CloseCustomDlg)() PURE;
    STDMETHOD(OpenAboutDlg)(HWND* pWnd) PURE;
    STDMETHOD(CloseAboutDlg)() PURE;
    STDMETHOD(OnPaint)(HDC hDC, RECT rect) PURE;
    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) PURE;
    STDMETHOD(SavePrivateData)(void* pData) PURE;
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) PURE;
};

struct IZontaraBlockEx : IZontaraBlock {
    STDMETHOD(OnActivationChange)(BOOL bActive) PURE;
    STDMETHOD(OnLabelChange)() PURE;
    // Never called; a block answers E_FAIL.
    STDMETHOD(ReservedCall)(DWORD dw1, DWORD dw2, DWORD dw3) PURE;
};
