// CZtrOldBlock: the base class of every block of the older SDK generation.
//
// Much thinner than the current CZtrBlock: it implements IZontaraBlock only (not the extended
// interface), and leaves the block information record to the block's own constructor, which does
// by hand what the current SDK's builders do:
//   - increments g_cComponents (interlocked) and sets both client pointers to NULL;
//   - fills in m_BlockInfo: hModule (ZtrOldGetInstanceHandle()), the four counts, the maximum
//     number of instances, the owner rectangle, pchInfo (a heap copy of the description) and the
//     input, output, parameter and icon tables (new[] with one record per count, none for a count
//     of 0; names and option labels as heap copies; class and interface ids converted from their
//     registry texts with CLSIDFromString and IIDFromString);
//   - sets the six members below that describe inputs, private data, dialogs and activity.
// Its destructor frees the texts and tables and decrements g_cComponents.
//
// The record's flag words are the base's business: GetBlockInfo completes them on every call, so
// whatever the constructor wrote there is overwritten (every parameter unit becomes NULL).
//
// The object's address is its IZontaraBlock (and IUnknown) pointer; it starts with a reference
// count of 0 and is deleted through the clients' virtual destructor at the last Release. The base
// takes no lock and keeps no thread ids.
#pragma once

#include "platform/guid.h"
#include "platform/types.h"
#include "zontara/block.h"
#include "zontara/block_info.h"
#include "zontara/oldsdk/manager_client.h"
#include "zontara/oldsdk/scheduler_client.h"

class CZontaraAboutDlg;

class CZtrOldBlock : public IZontaraBlock,
                     public CZtrOldManagerClient,
                     public CZtrOldSchedulerClient {
public:
    // Sets the reference count and the about dialog to 0 and the record and the six describing
    // members to zero.
    CZtrOldBlock();
    // Closes an about dialog that is still open.
    ~CZtrOldBlock() override;

    // ---- IUnknown: IUnknown and IZontaraBlock give the object itself.
    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;

    // ---- IZontaraBlock
    // Stores the cookie, then returns the manager's answer to the IZontaraManager query.
    STDMETHOD(ConnectToManager)(IUnknown* pUnknown, DWORD_PTR dwCookie) override;
    STDMETHOD(DisconnectFromManager)() override;
    STDMETHOD(ConnectToScheduler)(IUnknown* pUnknown, DWORD_PTR dwCookie) override;
    STDMETHOD(DisconnectFromScheduler)() override;
    // Completes the flag words, then hands out the record. Needs no connection.
    STDMETHOD(GetBlockInfo)(ZTR_BLOCK_INFO** ppInfo) override;
    // The block's own: SetParam and GetParam switch on the ID and answer E_FAIL for an ID they do
    // not handle.
    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override = 0;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override = 0;
    STDMETHOD(Init)() override = 0;
    STDMETHOD(Check)() override = 0;
    STDMETHOD(Start)() override = 0;
    // OnExecute(); the two arguments are not passed on.
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Stop)() override = 0;
    STDMETHOD(Done)() override = 0;
    STDMETHOD(OpenCustomDlg)(HWND* pWnd) override = 0;
    STDMETHOD(CloseCustomDlg)() override = 0;
    // Opens the about dialog (resource m_uAboutDlgResource, ZTR_OLD_DEFAULT_ABOUT_DIALOG when 0)
    // modeless with no parent window. E_FAIL and a NULL window while one is open, or when it
    // cannot be made.
    STDMETHOD(OpenAboutDlg)(HWND* pWnd) override;
    // E_FAIL when none is open.
    STDMETHOD(CloseAboutDlg)() override;
    STDMETHOD(OnPaint)(HDC hDC, RECT rect) override = 0;
    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override;
    STDMETHOD(SavePrivateData)(void* pData) override = 0;
    // Calls OnLoadPrivateData when dwSize is the block's private data size; S_OK in every case.
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override;

    // ---- Hooks of the block
    virtual HRESULT OnExecute() = 0;
    // Its result is not used.
    virtual HRESULT OnLoadPrivateData(void* pData) = 0;

    void SetAboutDialogResourceID(UINT id);

protected:
    LONG m_lRefCount;
    // The block information record: filled by the block's constructor, completed by GetBlockInfo.
    ZTR_BLOCK_INFO m_BlockInfo;
    // The first this many inputs are flagged ZTRIF_REQUIRED_INITIALIZATION.
    int m_nInputsRequiredAtInit;
    // The first this many inputs are flagged ZTRIF_REQUIRED_EXECUTION.
    int m_nInputsRequiredAtExec;
    // What GetPrivateDataSize reports and LoadPrivateData requires.
    DWORD m_dwPrivateDataSize;
    BOOL m_bCustomDialog;
    BOOL m_bOwnerDrawn;
    // Woken by its event or by polling; FALSE: passive.
    BOOL m_bActive;
    // 0: the library's default about dialog.
    UINT m_uAboutDlgResource;
    // The open about dialog, owned by the block; NULL when closed.
    CZontaraAboutDlg* m_pAboutDlg;
};
