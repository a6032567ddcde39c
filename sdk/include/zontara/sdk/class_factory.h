// The class factory through which COM creates a library's components. It serves both SDK
// generations: the current one hands the creator the component's class id, the older one's
// creators take the out pointer alone.
#pragma once

#include "platform/guid.h"
#include "platform/types.h"
#include "platform/unknown.h"
#include "zontara/sdk/factory_data.h"

class CZtrClassFactory final : public IClassFactory {
public:
    // A creator of the older SDK generation: no class id.
    using PlainCreatorFn = HRESULT (*)(IUnknown** ppNewComponent);

    // The factory of a current-generation component: creator(ppNew, pCLSID).
    CZtrClassFactory(ZtrCreatorFn creator, const CLSID* pCLSID);
    // The factory of an older-generation component: creator(ppNew).
    explicit CZtrClassFactory(PlainCreatorFn creator);
    CZtrClassFactory(const CZtrClassFactory&) = delete;
    CZtrClassFactory& operator=(const CZtrClassFactory&) = delete;

    // IUnknown and IClassFactory give the factory itself; anything else E_NOINTERFACE.
    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
    STDMETHOD_(ULONG, AddRef)() override;
    // Deletes the factory when the count reaches 0.
    STDMETHOD_(ULONG, Release)() override;
    // An outer object is accepted with IID_IUnknown only, and then not aggregated: the component
    // is made on its own. A failing creator's HRESULT comes back unchanged; otherwise the result
    // of the new component's QueryInterface(riid), which gives the caller the first reference (a
    // component whose query fails is destroyed again).
    STDMETHOD(CreateInstance)(IUnknown* pUnkOuter, REFIID riid, void** ppv) override;
    // Counts g_cServerLocks up (fLock TRUE) or down.
    STDMETHOD(LockServer)(BOOL fLock) override;

    // What both generations' DllGetClassObject do: whether riid is an interface a factory is
    // handed out for (IUnknown or IClassFactory) ...
    static bool IsFactoryInterface(REFIID riid);
    // ... and, once the class is found, a new factory (count 1) in *ppv: S_OK, or E_OUTOFMEMORY
    // with *ppv NULL when it cannot be allocated.
    static HRESULT HandOut(ZtrCreatorFn creator, const CLSID* pCLSID, void** ppv);
    static HRESULT HandOut(PlainCreatorFn creator, void** ppv);

private:
    ~CZtrClassFactory() = default;

    LONG m_cRef = 1;
    ZtrCreatorFn m_creator = nullptr;
    PlainCreatorFn m_plainCreator = nullptr;
    const CLSID* m_pCLSID = nullptr;
};
