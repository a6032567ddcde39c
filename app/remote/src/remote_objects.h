// The objects a remote-control client sees: the system with its patch collection, each patch
// opened through it with its blocks, each block with its parameters and outputs. Every object
// answers IDispatch for its own interface. Work on documents and block instances is done on the
// GUI thread; a block object finds its instance again there on every use, so a block that was
// deleted (or whose patch was closed) fails the call instead of being reached through a stale
// pointer.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/com_object.h"
#include "platform/connection_point.h"
#include "platform/dispatch_table.h"
#include "remote_requests.h"
#include "zontara/app/remote/remote_ids.h"
#include "zontara/core/channel_watch.h"

class CBlockInstance;
class CManager;
class CPatchData;

namespace ztr::remote {

class CRemoteSystem;

// Reference counting and QueryInterface for an object with one dispatch interface.
template <class T>
class CRemoteObject : public ztr::ComObject<ztr::DispatchImpl<T, IDispatch>> {
public:
    CRemoteObject(const IID& iid, CRemoteSystem* pSystem) : m_iid(iid), m_pSystem(pSystem) {}

protected:
    bool Answers(REFIID riid) const override { return riid == IID_IDispatch || riid == m_iid; }

    const IID& m_iid;
    CRemoteSystem* m_pSystem;  // lives as long as the program
};

// Hands an object to the caller with a reference of its own.
HRESULT HandOut(IDispatch* pObject, IDispatch** ppOut);

class CRemoteBlock;
class CRemoteBlockCollection;

class CRemotePatch : public CRemoteObject<CRemotePatch> {
public:
    explicit CRemotePatch(CRemoteSystem* pSystem);
    ~CRemotePatch() override;
    static std::span<const ztr::DispMember<CRemotePatch>> DispMembers();

    HRESULT Lock();
    HRESULT Start();
    HRESULT Stop();
    HRESULT Unlock();
    HRESULT Open(BSTR bstrPath);
    HRESULT Close();
    HRESULT get_IsLocked(LONG* pLocked);
    HRESULT get_IsRunning(LONG* pRunning);
    HRESULT get_Blocks(IDispatch** ppBlocks);
    HRESULT get_Parent(IDispatch** ppSystem);

    // 0 unlocked, 1 locked, 2 running.
    LONG GetState() const { return m_nState.load(); }

private:
    // The lock state of the patch the commands act on (the active patch window's); -1 without
    // one.
    static int ActivePatchLocked();
    HRESULT Command(UINT nCommand, bool bNeedsLocked, LONG nStateAfter, std::vector<UINT> notices);

    std::atomic<LONG> m_nState{0};
    std::mutex m_mutex;
    IDispatch* m_pBlocks = nullptr;
};

class CRemoteCollection : public CRemoteObject<CRemoteCollection> {
public:
    explicit CRemoteCollection(CRemoteSystem* pSystem);
    ~CRemoteCollection() override;
    static std::span<const ztr::DispMember<CRemoteCollection>> DispMembers();

    HRESULT get_Count(LONG* pCount);
    HRESULT get_Parent(IDispatch** ppSystem);
    HRESULT get_Current(IDispatch** ppPatch);
    HRESULT Item(LONG nIndex, IDispatch** ppPatch);
    HRESULT Add(BSTR bstrPath, IDispatch** ppPatch);

private:
    std::mutex m_mutex;
    std::vector<CRemotePatch*> m_patches;
    int m_nCurrent = -1;
};

class CRemoteParam : public CRemoteObject<CRemoteParam> {
public:
    CRemoteParam(CRemoteSystem* pSystem, CRemoteBlock* pBlock, int nIndex);
    static std::span<const ztr::DispMember<CRemoteParam>> DispMembers();

    HRESULT get_System(IDispatch** ppSystem);
    HRESULT get_Block(IDispatch** ppBlock);
    HRESULT get_Type(LONG* pType);
    HRESULT get_Value(VARIANT* pValue);
    // Answers once the block instance has taken or refused the value: while the patch is locked
    // that is after its scheduler applied it, so never on the GUI thread then.
    HRESULT put_Value(VARIANT value);
    HRESULT get_Min(VARIANT* pMin);
    HRESULT get_Max(VARIANT* pMax);
    HRESULT get_Name(VARIANT* pName);

private:
    CRemoteBlock* m_pBlock;  // its owner; no reference
    int m_nIndex;
};

class CRemoteOutput : public CRemoteObject<CRemoteOutput> {
public:
    CRemoteOutput(CRemoteSystem* pSystem, CRemoteBlock* pBlock, int nIndex);
    static std::span<const ztr::DispMember<CRemoteOutput>> DispMembers();

    HRESULT get_System(IDispatch** ppSystem);
    HRESULT get_Block(IDispatch** ppBlock);
    HRESULT get_Index(VARIANT* pIndex);
    HRESULT put_Watch(LONG bWatch);

private:
    CRemoteBlock* m_pBlock;  // its owner; no reference
    int m_nIndex;
};

class CRemoteBlock : public CRemoteObject<CRemoteBlock> {
public:
    CRemoteBlock(CRemoteSystem* pSystem, CRemotePatch* pPatch, CPatchData* pData,
                 CBlockInstance* pInstance);
    ~CRemoteBlock() override;
    static std::span<const ztr::DispMember<CRemoteBlock>> DispMembers();

    HRESULT get_Name(BSTR* pName);
    HRESULT get_InputCount(LONG* pCount);
    HRESULT get_OutputCount(LONG* pCount);
    HRESULT get_ParamCount(LONG* pCount);
    HRESULT get_System(IDispatch** ppSystem);
    HRESULT get_Patch(IDispatch** ppPatch);
    HRESULT Output(LONG nIndex, IDispatch** ppOutput);
    HRESULT Param(LONG nIndex, IDispatch** ppParam);

    // The block instance while it is still part of an open patch; nullptr once it is gone. GUI
    // thread.
    CBlockInstance* Resolve() const;
    CRemotePatch* GetPatch() const { return m_pPatch; }

private:
    CRemotePatch* m_pPatch;  // no reference, as the patch holds this block through its collection
    CPatchData* m_pData;
    CBlockInstance* m_pInstance;
    std::string m_strName;
    // A parameter's or output's object is made when a client first asks for it and handed out
    // again after that: made up front, a patch of many blocks held several objects a block that
    // no client ever asked for. nullptr until asked for; the mutex guards the making.
    std::mutex m_pinsMutex;
    std::vector<CRemoteParam*> m_params;
    std::vector<CRemoteOutput*> m_outputs;
};

class CRemoteBlockCollection : public CRemoteObject<CRemoteBlockCollection> {
public:
    CRemoteBlockCollection(CRemoteSystem* pSystem, CRemotePatch* pPatch);
    ~CRemoteBlockCollection() override;
    static std::span<const ztr::DispMember<CRemoteBlockCollection>> DispMembers();

    HRESULT get_Count(LONG* pCount);
    HRESULT get_System(IDispatch** ppSystem);
    HRESULT get_Patch(IDispatch** ppPatch);
    HRESULT Item(LONG nIndex, IDispatch** ppBlock);

    // Takes a block object with its reference.
    void Append(CRemoteBlock* pBlock) { m_blocks.push_back(pBlock); }

private:
    CRemotePatch* m_pPatch;
    std::vector<CRemoteBlock*> m_blocks;
};

// The one system object of the program.
class CRemoteSystem : public ztr::DispatchImpl<CRemoteSystem, IDispatch>,
                      public IConnectionPointContainer,
                      public IConnectionPoint {
public:
    static constexpr DWORD kDefaultTimeout = 30000;

    CRemoteSystem();
    ~CRemoteSystem();
    static std::span<const ztr::DispMember<CRemoteSystem>> DispMembers();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    // The last release closes the program once a client has been given the object through the
    // class object (the object itself lives as long as the program). References the program
    // takes for itself before that never end it.
    STDMETHODIMP_(ULONG) Release() override;
    // A client received the object from the class object, with a reference.
    void Connect();

    HRESULT OpenPatch(BSTR bstrPath);
    HRESULT OpenDocument(BSTR bstrPath);
    HRESULT get_Patches(IDispatch** ppPatches);
    HRESULT get_ActivePatch(IDispatch** ppPatch);
    HRESULT get_Timeout(LONG* pTimeout);
    HRESULT put_Timeout(LONG nTimeout);
    HRESULT Quit();
    HRESULT Message(BSTR bstrText);

    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** ppEnum) override;
    STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override;
    STDMETHODIMP GetConnectionInterface(IID* pIID) override;
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override;
    STDMETHODIMP Advise(IUnknown* pUnkSink, DWORD* pdwCookie) override;
    STDMETHODIMP Unadvise(DWORD dwCookie) override;
    STDMETHODIMP EnumConnections(IEnumConnections** ppEnum) override;

    // The manager of the patch window activated last: Message writes through it.
    void Attach(CManager* pManager) { m_pManager.store(pManager); }
    void AttachIfNone(CManager* pManager) {
        CManager* pNone = nullptr;
        m_pManager.compare_exchange_strong(pNone, pManager);
    }
    // The advised sink with a reference for the caller; nullptr when none.
    IRemoteOutputEvents* GetSink();
    // Sends a request to the main window and waits for its outcome for the time-out.
    HRESULT Request(UINT nMessage, WPARAM wCommand, const std::string* pPath,
                    std::vector<UINT> notices = {});
    CRequests& GetRequests() { return m_requests; }
    // The time-out of a request in milliseconds (INFINITE: none).
    DWORD GetTimeout() const { return m_dwTimeout.load(); }
    // Held by a run command from its check of the lock state to its outcome: the commands of
    // concurrent clients are served one after another, so that each sees the state the one
    // before it left, and none is sent while another is still under way (the document ignores
    // a lock or unlock while one is in progress, and its request would wait for nothing).
    std::mutex& RunCommands() { return m_runCommands; }
    ULONG GetRefCount() const { return m_nRefs.load(); }

private:
    std::atomic<ULONG> m_nRefs{0};
    std::atomic<bool> m_bConnected{false};
    std::atomic<CManager*> m_pManager{nullptr};
    std::atomic<DWORD> m_dwTimeout{kDefaultTimeout};
    CRemoteCollection* m_pCollection;
    std::mutex m_sinkMutex;
    IRemoteOutputEvents* m_pSink = nullptr;
    CRequests m_requests;
    std::mutex m_runCommands;
};

// The program's system object.
CRemoteSystem& TheSystem();

}  // namespace ztr::remote
