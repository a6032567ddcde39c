// Datatype objects a block makes for itself through COM, and gives back.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/com.h"
#include "zontara/contract_ids.h"
#include "zontara/sdk/private_datatype.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

// {0F4E7A52-3C1B-4D2E-8F90-A1B2C3D4E5F6}
constexpr CLSID CLSID_TestDatatype = {
    0x0F4E7A52, 0x3C1B, 0x4D2E, {0x8F, 0x90, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6}};
// {0F4E7A53-3C1B-4D2E-8F90-A1B2C3D4E5F6}: registered nowhere.
constexpr CLSID CLSID_Unregistered = {
    0x0F4E7A53, 0x3C1B, 0x4D2E, {0x8F, 0x90, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6}};

std::atomic<int> g_liveObjects{0};

class TestObject : public IUnknown {
public:
    TestObject() { ++g_liveObjects; }
    virtual ~TestObject() { --g_liveObjects; }
    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override {
        *ppv = riid == IID_IUnknown ? this : nullptr;
        if (*ppv == nullptr) {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override {
        const ULONG refs = --m_refs;
        if (refs == 0) {
            delete this;
        }
        return refs;
    }

private:
    std::atomic<ULONG> m_refs{0};
};

class TestFactory : public IClassFactory {
public:
    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override {
        *ppv = (riid == IID_IUnknown || riid == IID_IClassFactory) ? this : nullptr;
        return *ppv != nullptr ? S_OK : E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(CreateInstance)(IUnknown* /*pUnkOuter*/, REFIID riid, void** ppv) override {
        auto* object = new TestObject;
        const HRESULT hr = object->QueryInterface(riid, ppv);
        if (FAILED(hr)) {
            delete object;
        }
        return hr;
    }
    STDMETHOD(LockServer)(BOOL /*fLock*/) override { return S_OK; }
};

TEST(PrivateDatatypeTest, TheBlockOwnsWhatItCreatesAndTheErrorCodeTellsTheOutcome) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    TestFactory factory;
    DWORD registration = 0;
    ASSERT_EQ(CoRegisterClassObject(CLSID_TestDatatype, &factory, CLSCTX_INPROC_SERVER,
                                    REGCLS_MULTIPLEUSE, &registration),
              S_OK);

    // Missing arguments: nothing is created and the error code is left alone.
    ZtrSetErrorCode(S_FALSE);
    EXPECT_EQ(ZtrCreateDatatype(nullptr, &IID_IUnknown), nullptr);
    EXPECT_EQ(ZtrCreateDatatype(&CLSID_TestDatatype, nullptr), nullptr);
    EXPECT_EQ(ZtrGetErrorCode(), S_FALSE);

    EXPECT_EQ(ZtrCreateDatatype(&CLSID_Unregistered, &IID_IUnknown), nullptr);
    EXPECT_TRUE(FAILED(ZtrGetErrorCode()));
    EXPECT_EQ(ZtrCreateDatatype(&CLSID_TestDatatype, &IID_IZontaraDatatype), nullptr);
    EXPECT_EQ(ZtrGetErrorCode(), E_NOINTERFACE);

    IUnknown* object = ZtrCreateDatatype(&CLSID_TestDatatype, &IID_IUnknown);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(ZtrGetErrorCode(), S_OK);
    EXPECT_EQ(g_liveObjects, 1);

    // The count the release leaves becomes the error code.
    object->AddRef();
    ZtrReleaseDatatype(object);
    EXPECT_EQ(ZtrGetErrorCode(), 1);
    ZtrReleaseDatatype(object);
    EXPECT_EQ(ZtrGetErrorCode(), 0);
    EXPECT_EQ(g_liveObjects, 0);
    ZtrSetErrorCode(E_FAIL);
    ZtrReleaseDatatype(nullptr);
    EXPECT_EQ(ZtrGetErrorCode(), E_FAIL);

    EXPECT_EQ(CoRevokeClassObject(registration), S_OK);
    CoUninitialize();
}

}  // namespace
