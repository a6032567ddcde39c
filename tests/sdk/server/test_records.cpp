#include "test_records.h"

#include <new>

#include "platform/sync.h"
#include "zontara/sdk/common_task_data.h"
#include "zontara/sdk/factory_data.h"
#include "zontara/sdk/registry_data.h"
#include "zontara/sdk/server_state.h"

const char* g_szLibName = "IntegratorsAndFx";

namespace {

LONG s_live = 0;

// A component that answers IUnknown only.
class TestComponent final : public IUnknown {
public:
    TestComponent() {
        InterlockedIncrement(&g_cComponents);
        InterlockedIncrement(&s_live);
    }

    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override {
        if (riid != IID_IUnknown) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return InterlockedIncrement(&m_cRef); }
    STDMETHOD_(ULONG, Release)() override {
        const LONG count = InterlockedDecrement(&m_cRef);
        if (count == 0)
            delete this;
        return count;
    }

private:
    ~TestComponent() {
        InterlockedDecrement(&s_live);
        InterlockedDecrement(&g_cComponents);
    }

    LONG m_cRef = 0;
};

HRESULT CreateTestComponent(IUnknown** ppNewComponent, const CLSID*) {
    *ppNewComponent = new (std::nothrow) TestComponent;
    return *ppNewComponent != nullptr ? S_OK : E_FAIL;
}

HRESULT CreateBroken(IUnknown** ppNewComponent, const CLSID*) {
    *ppNewComponent = nullptr;
    return kBrokenCreatorResult;
}

CFactoryData alphaBlendInfo(&CLSID_TestAlphaBlend, CreateTestComponent, "AlphaBlend",
                            "QARN_Kelvora", "2.1", "Imaging.Mixers;Fx", true, false);
CFactoryData scalarInfo(&CLSID_TestScalar, CreateTestComponent, "Scalar", "ZtrTest", "1.0", "Math",
                        true, true, 0x00FF8000);
CFactoryData bangInfo(&CLSID_TestBang, CreateTestComponent, "Bang", "ZtrTest", "1.0", "Generic",
                      true, true);
CFactoryData brokenInfo(&CLSID_TestBroken, CreateBroken, "Broken", "ZtrTest", "1.0", "Generic",
                        false, false);

CRegistryData scalarInterface(&CLSID_TestScalar, &IID_IDTScalarTest, "IDTScalar");
CRegistryData blockInterface(&CLSID_TestAlphaBlend, &IID_NotForBlocks, "INotForBlocks");
CRegistryData namelessInterface(&CLSID_TestScalar, &IID_NotForBlocks, nullptr);

CCommonTaskData scalarNameless(&CLSID_TestScalar, nullptr, "Nameless", "Macros\\Nameless.zpt");
CCommonTaskData anyLog(&CLSID_NULL, "Log", nullptr, "Macros\\Log.zpt");
CCommonTaskData scalarShow(&CLSID_TestScalar, "Show", "Show the value", &CLSID_TestDisplayBlock);
CCommonTaskData anyInspect(nullptr, "Inspect", "Inspect any value", &CLSID_TestDisplayBlock);

}  // namespace

LONG LiveTestComponents() {
    return InterlockedExchangeAdd(&s_live, 0);
}
