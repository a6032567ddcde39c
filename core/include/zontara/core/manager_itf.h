// The tear-off through which blocks reach the manager: IZontaraManager first and
// IZontaraManagerEx second (so the second interface lies one pointer further on), and the owning
// manager. Its reference counting is the manager's.
//
// Every operation takes the block's cookie, its block view, first and is free-threaded: blocks
// call from their scheduler threads, from patch run-control threads and from the GUI thread. The
// tear-off keeps no state and takes no lock of its own. What needs the GUI is posted to the window
// of the patch's view (or left to the editor link, whose block view and block dialog marshal
// their own work); a cookie without a block instance is refused with E_FAIL, as is a NULL
// out-pointer or label buffer.
#pragma once

#include "zontara/manager.h"

class CManager;

class CManagerItf : public IZontaraManager, public IZontaraManagerEx {
public:
    explicit CManagerItf(CManager* pOwner) : m_pOwner(pOwner) {}
    virtual ~CManagerItf() = default;
    CManagerItf(const CManagerItf&) = delete;
    CManagerItf& operator=(const CManagerItf&) = delete;

    CManager* GetOwner() const { return m_pOwner; }

    // IUnknown (both interfaces): IUnknown gives the manager, the two manager interfaces this
    // object; counting is the manager's.
    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;

    // IZontaraManager.
    // A block's level (1..4, also with the continuation flag) is shown one higher in the host's
    // table: Message, Warning, Error, Severe. Any other value passes unchanged.
    STDMETHOD(Message)(DWORD_PTR dwCookie, LPSTR lpMsg, ZTR_ERROR_LEVEL eLevel) override;
    STDMETHOD(SetIcon)(DWORD_PTR dwCookie, int iIconIndex) override;
    STDMETHOD(GetLabel)(DWORD_PTR dwCookie, char* pchLabel, int nMaxCount) override;
    STDMETHOD(GetParentHWND)(DWORD_PTR dwCookie, HWND* phWnd) override;
    STDMETHOD(UpdatePaint)(DWORD_PTR dwCookie) override;
    STDMETHOD(NotifyParamChange)(DWORD_PTR dwCookie, int ID) override;
    STDMETHOD(NotifyPrivateDataChange)(DWORD_PTR dwCookie) override;
    STDMETHOD(NotifyBlockInfoChange)(DWORD_PTR dwCookie) override;
    STDMETHOD(NotifyCustomDlgChange)(DWORD_PTR dwCookie) override;
    STDMETHOD(EnableParam)(DWORD_PTR dwCookie, int ID, BOOL bEnable) override;
    STDMETHOD(StopPatch)(DWORD_PTR dwCookie) override;
    STDMETHOD(UnlockPatch)(DWORD_PTR dwCookie) override;
    STDMETHOD(QuitZontara)(DWORD_PTR dwCookie, DWORD dwFlags) override;

    // IZontaraManagerEx.
    STDMETHOD(SetBlockActivation)(DWORD_PTR dwCookie, BOOL bActive) override;
    STDMETHOD(GetBlockActivation)(DWORD_PTR dwCookie, BOOL* pbActive) override;
    STDMETHOD(IsParamEnabled)(DWORD_PTR dwCookie, int ID, BOOL* pbEnabled) override;

    // The host level of a block's message level.
    static int MapBlockLevel(int nLevel);

private:
    CManager* m_pOwner;
};
