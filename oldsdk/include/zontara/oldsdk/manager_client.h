// The older generation's client of the engine's manager interface: each wrapper calls the
// operation of the same name with the block's cookie first and returns the engine's HRESULT; a
// value the engine delivers comes back through the caller's out argument. There is no range check
// and no per-thread error code. A wrapper called while the manager is not connected returns E_FAIL
// without calling anything.
#pragma once

#include "platform/types.h"
#include "zontara/manager.h"

class CZtrOldManagerClient {
public:
    CZtrOldManagerClient() = default;
    CZtrOldManagerClient(const CZtrOldManagerClient&) = delete;
    CZtrOldManagerClient& operator=(const CZtrOldManagerClient&) = delete;
    // Forgets the manager without releasing it: the engine disconnects a block before its last
    // release.
    virtual ~CZtrOldManagerClient();

    HRESULT Message(LPCSTR text, ZTR_ERROR_LEVEL eLevel);
    // printf-style into 1024 characters (a longer text is cut to 1023), then Message.
    HRESULT Printf(ZTR_ERROR_LEVEL eLevel, LPCSTR format, ...)
        __attribute__((format(printf, 3, 4)));
    HRESULT SetIcon(int iIconIndex);
    // The engine writes the label into the caller's buffer of nMaxCount characters.
    HRESULT GetLabel(char* pchLabel, int nMaxCount);
    HRESULT GetParentHWND(HWND* phWnd);
    HRESULT UpdatePaint();
    HRESULT NotifyParamChange(int ID);
    HRESULT NotifyPrivateDataChange();
    HRESULT NotifyBlockInfoChange();
    HRESULT NotifyCustomDlgChange();
    HRESULT EnableParam(int ID, BOOL bEnable);
    HRESULT StopPatch();
    HRESULT UnlockPatch();
    HRESULT QuitZontara(DWORD dwFlags);

protected:
    // NULL until ConnectToManager. A block's constructor sets it to NULL as well.
    IZontaraManager* m_pManager = nullptr;
    // The cookie the engine passed at connection (pointer-sized: the engine hands over an object
    // address).
    DWORD_PTR m_dwManagerCookie = 0;
};
