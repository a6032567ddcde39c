// CZtrBlock: the base class of every block built with the SDK.
//
// It implements the block contract (IZontaraBlock and IZontaraBlockEx) with default bodies, owns
// the block information record with its input, output, parameter and icon tables and every text
// in them, and inherits the manager and scheduler clients through which a block talks to the
// engine. A block class derives from it, describes its pins and parameters in its constructor with
// the information builders, and overrides what it needs (Execute always).
//
// The object's address is its IZontaraBlockEx (and IZontaraBlock, IUnknown) pointer. It starts
// with a reference count of 0; the first QueryInterface gives the first reference.
//
// IDs are 0-based. A builder or accessor given an ID (or index) outside its table is a block
// fault: it is reported as a block assertion in debug builds and, in every build, changes nothing;
// a getter then returns NULL or 0. The pointers handed out (GetBlockInfo, the label getters) stay
// valid until the block resizes or clears that table or text, or is destroyed.
//
// Locks: the base holds none for the block. A block owns each lock it needs, named for what it
// guards (its parameters, a queue another thread fills). The rule for Execute: copy the
// parameters it reads under the parameter lock at its start, then work on the copies unlocked,
// so that SetParam from the GUI thread neither waits for a pass nor tears a value a pass reads.
#pragma once

#include "platform/guid.h"
#include "platform/types.h"
#include "zontara/block.h"
#include "zontara/block_info.h"
#include "zontara/param.h"
#include "zontara/sdk/manager_client.h"
#include "zontara/sdk/scheduler_client.h"
#include "zontara/sdk/sdk_locks.h"

class CZontaraAboutDlg;

// The most records an input, output, parameter, option or icon table holds. A resize beyond it is
// refused (reported in debug builds) and leaves the table as it was, so a count taken from a
// damaged patch cannot make a block allocate without bound.
inline constexpr int kZtrMaxTableRecords = 4096;

class CZtrBlock : public IZontaraBlockEx, public CZtrSchedulerClient, public CZtrManagerClient {
public:
    // Blocks are constructed on the GUI thread. pCLSID may be NULL (class id all zero).
    explicit CZtrBlock(const CLSID* pCLSID, int nInputs = 0, int nOutputs = 0, int nParams = 0);
    ~CZtrBlock() override;

    // ---- IUnknown: IUnknown, IZontaraBlock and IZontaraBlockEx give the object itself.
    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
    STDMETHOD_(ULONG, AddRef)() override;
    // Deletes the object when the count reaches 0.
    STDMETHOD_(ULONG, Release)() override;

    // ---- IZontaraBlock
    STDMETHOD(ConnectToManager)(IUnknown* pUnknown, DWORD_PTR dwCookie) override;
    // Returns the count of the manager's last release.
    STDMETHOD(DisconnectFromManager)() override;
    // Runs on the scheduler thread, which it records.
    STDMETHOD(ConnectToScheduler)(IUnknown* pUnknown, DWORD_PTR dwCookie) override;
    STDMETHOD(DisconnectFromScheduler)() override;
    STDMETHOD(GetBlockInfo)(ZTR_BLOCK_INFO** ppInfo) override;
    // Both E_FAIL: a block with parameters overrides them.
    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override = 0;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;
    STDMETHOD(OpenCustomDlg)(HWND* pWnd) override;
    STDMETHOD(CloseCustomDlg)() override;
    // Opens the about dialog of SetAboutDialogResourceID, modeless; E_FAIL while one is open or
    // without a resource.
    STDMETHOD(OpenAboutDlg)(HWND* pWnd) override;
    STDMETHOD(CloseAboutDlg)() override;
    STDMETHOD(OnPaint)(HDC hDC, RECT rect) override;
    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override;

    // ---- IZontaraBlockEx
    STDMETHOD(OnActivationChange)(BOOL bActive) override;
    STDMETHOD(OnLabelChange)() override;
    STDMETHOD(ReservedCall)(DWORD dw1, DWORD dw2, DWORD dw3) override;

    // ---- Tables (at most kZtrMaxTableRecords records each). Resizing keeps the first records,
    // frees the texts of the dropped ones and makes the new ones fresh (an output's in-place and
    // any indexes -1). A negative count is 0.
    void SetNumInputs(int n);
    void SetNumOutputs(int n);
    void SetNumParams(int n);
    int GetNumInputs();
    int GetNumOutputs();
    int GetNumParams();

    // The declaring builders grow their table to ID + 1 records when it is shorter, so pins and
    // parameters may be declared in any order. The text forms take class and interface ids in
    // registry form ("{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"); a text that is not one leaves the
    // id all zero.
    void SetInputInfo(int ID, LPCSTR name, LPCSTR clsid, LPCSTR iid, DWORD dwFlags);
    void SetInputInfo(int ID, LPCSTR name, CLSID clsid, IID iid, DWORD dwFlags);
    void SetOutputInfo(int ID, LPCSTR name, LPCSTR clsid, LPCSTR iid, int iInPlaceNdx, int iAnyNdx);
    void SetOutputInfo(int ID, LPCSTR name, CLSID clsid, IID iid, int iInPlaceNdx, int iAnyNdx);
    // Re-declaring a parameter drops its options, minimum and maximum.
    void SetParamInfo(int ID, LPCSTR name, LPCSTR unit, ZTR_PARAM_TYPE type, DWORD dwFlags);

    // Option labels of a combo parameter.
    void SetNumComboItems(int ID, int n);
    // Grows the option array to index + 1 labels when it is shorter.
    void SetComboItemLabel(int ID, int index, LPCSTR label);
    int GetNumComboItems(int ID);
    LPCSTR GetComboItemLabel(int ID, int index);

    // Bounds. They do not set ZTRP_HASMIN_FLAG / ZTRP_HASMAX_FLAG: pass those to SetParamInfo or
    // SetParamFlags. The integer getters truncate toward zero (saturating at the int range).
    void SetIntegerMin(int ID, int iMin);
    void SetIntegerMax(int ID, int iMax);
    void SetDoubleMin(int ID, double dMin);
    void SetDoubleMax(int ID, double dMax);
    int GetIntegerMin(int ID);
    int GetIntegerMax(int ID);
    double GetDoubleMin(int ID);
    double GetDoubleMax(int ID);

    DWORD GetParamFlags(int ID);
    void SetParamFlags(int ID, DWORD dwFlags);

    void SetParamLabel(int ID, LPCSTR label);
    void SetParamUnit(int ID, LPCSTR unit);
    LPCSTR GetParamLabel(int ID);
    LPCSTR GetParamUnit(int ID);
    void SetInputLabel(int ID, LPCSTR label);
    LPCSTR GetInputLabel(int ID);
    void SetOutputLabel(int ID, LPCSTR label);
    LPCSTR GetOutputLabel(int ID);

    // ---- Block-wide settings
    // NULL clears the description.
    void SetBlockDescription(LPCSTR text);
    // The library's string resource nID (see string_resources.h); 0, or a missing resource,
    // clears the description.
    void SetBlockDescription(UINT nID);
    LPCSTR GetBlockDescription();

    // The execution kind: each sets the execution and the scheduler flags together.
    void SetActiveEvent();
    void SetActivePolling();
    void SetPassive();
    void SetExecutionFlags(DWORD dwFlags);
    DWORD GetExecutionFlags();
    void SetSchedulerFlags(DWORD dwFlags);
    DWORD GetSchedulerFlags();
    void SetGuiFlags(DWORD dwFlags);
    DWORD GetGuiFlags();

    // Icon resource ids, indexed by the manager client's SetIcon.
    void SetNumIcons(int n);
    int GetNumIcons();
    // Grows the icon table to index + 1 when it is shorter.
    void SetIconResourceID(int index, DWORD id);
    DWORD GetIconResourceID(int index);

    // Most instances in one patch; 0 = no limit.
    void SetMaxNumInstances(int n);
    int GetMaxNumInstances();

    // 0 = no about dialog. Error code S_OK.
    void SetAboutDialogResourceID(UINT id);

    // Size of an owner-drawn face (ZTRGF_OWNER_DRAWN). Error code S_OK.
    void SetOwnerRectSize(int cx, int cy);
    void SetOwnerRectSize(SIZE size);
    SIZE GetOwnerRectSize();
    int GetOwnerRectWidth();
    int GetOwnerRectHeight();

protected:
    // Run inside the four connection operations: after the interface pointers are stored
    // (connect), before anything is released (disconnect). The scheduler hooks run on the
    // scheduler thread.
    virtual void OnConnectToManager();
    virtual void OnDisconnectFromManager();
    virtual void OnConnectToScheduler();
    virtual void OnDisconnectFromScheduler();

    CLSID m_clsid;

private:
    ZTR_PARAM_INFO* ParamRecord(int ID, LPCSTR text);
    bool GrowInputs(int ID);
    bool GrowOutputs(int ID);
    bool GrowParams(int ID);

    LONG m_lRefCount = 0;
    ZTR_BLOCK_INFO m_BlockInfo;
    UINT m_uAboutDlgResource = 0;
    CZontaraAboutDlg* m_pAboutDlg = nullptr;  // the open about dialog, owned by the block
};
