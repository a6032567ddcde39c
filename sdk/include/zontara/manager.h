// The host's manager interfaces, through which a block reports messages and talks to the editor.
// Every operation takes the block's cookie first (pointer-sized) and may be called from any thread.
#pragma once

#include "platform/types.h"
#include "platform/unknown.h"

// Level of a block's message. The host shows them one level higher in its own table (Message,
// Warning, Error, Severe). A level plus 1024 continues the previous message, so the enumeration
// has a fixed underlying type that holds such values.
enum ZTR_ERROR_LEVEL : int {
    ZTRM_MESSAGE_LEVEL = 1,
    ZTRM_WARNING_LEVEL = 2,
    ZTRM_ERROR_LEVEL = 3,
    ZTRM_SEVERE_ERROR_LEVEL = 4,
};

struct IZontaraManager : IUnknown {
    STDMETHOD(Message)(DWORD_PTR dwCookie, LPSTR lpMsg, ZTR_ERROR_LEVEL eLevel) PURE;
    STDMETHOD(SetIcon)(DWORD_PTR dwCookie, int iIconIndex) PURE;
    // Copies at most nMaxCount - 1 characters of the label and a NUL.
    STDMETHOD(GetLabel)(DWORD_PTR dwCookie, char* pchLabel, int nMaxCount) PURE;
    STDMETHOD(GetParentHWND)(DWORD_PTR dwCookie, HWND* phWnd) PURE;
    STDMETHOD(UpdatePaint)(DWORD_PTR dwCookie) PURE;
    STDMETHOD(NotifyParamChange)(DWORD_PTR dwCookie, int ID) PURE;
    STDMETHOD(NotifyPrivateDataChange)(DWORD_PTR dwCookie) PURE;
    STDMETHOD(NotifyBlockInfoChange)(DWORD_PTR dwCookie) PURE;
    STDMETHOD(NotifyCustomDlgChange)(DWORD_PTR dwCookie) PURE;
    // ID -1: every parameter.
    STDMETHOD(EnableParam)(DWORD_PTR dwCookie, int ID, BOOL bEnable) PURE;
    STDMETHOD(StopPatch)(DWORD_PTR dwCookie) PURE;
    STDMETHOD(UnlockPatch)(DWORD_PTR dwCookie) PURE;
    STDMETHOD(QuitZontara)(DWORD_PTR dwCookie, DWORD dwFlags) PURE;
};

// A separate interface of the same object (not derived from IZontaraManager).
struct IZontaraManagerEx : IUnknown {
    STDMETHOD(SetBlockActivation)(DWORD_PTR dwCookie, BOOL bActive) PURE;
    STDMETHOD(GetBlockActivation)(DWORD_PTR dwCookie, BOOL* pbActive) PURE;
    STDMETHOD(IsParamEnabled)(DWORD_PTR dwCookie, int ID, BOOL* pbEnabled) PURE;
};
