// The engine's start and end: every step reported in the message bar, the catalog built with the
// user's personalisation, the remote-control class object registered through its hooks.
#include <gtest/gtest.h>

#include "manager_test_support.h"
#include "platform/com.h"
#include "probe_ids.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"
#include "zontara/core/manager_remote_control.h"

namespace mgrtest {
namespace {

// A class object that only counts its references.
class CountedFactory : public IClassFactory {
public:
    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override {
        if (riid != IID_IUnknown && riid != IID_IClassFactory) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(++references); }
    STDMETHOD_(ULONG, Release)() override { return static_cast<ULONG>(--references); }
    STDMETHOD(CreateInstance)(IUnknown*, REFIID, void**) override { return E_NOTIMPL; }
    STDMETHOD(LockServer)(BOOL) override { return S_OK; }

    int references = 0;
};

class Hooks : public IRemoteControlHooks {
public:
    IClassFactory* CreateClassFactory() override {
        if (!makeFactory) {
            return nullptr;
        }
        factory.AddRef();
        return &factory;
    }
    IUnknown* CreateCallback() override {
        if (!makeCallback) {
            return nullptr;
        }
        callback.AddRef();
        return &callback;
    }

    bool makeFactory = true;
    bool makeCallback = true;
    CountedFactory factory;
    CountedFactory callback;
};

constexpr char kStartLines[] =
    "(System)  System initialization: \n"
    "(System)  \tInitializing COM... Done.\n"
    "(System)  \tLoading installed libraries: \n";
constexpr char kCatalogDone[] = "(System)  System initialization done. \n(System)  \n";

struct RemoteCase {
    const char* name;
    bool useHooks;
    bool makeFactory;
    bool makeCallback;
    const char* ending;
};

class ManagerStart : public ::testing::TestWithParam<RemoteCase> {};

TEST_P(ManagerStart, ReportsEveryStepAndStartsRemoteControlWhenItCan) {
    const RemoteCase& c = GetParam();
    Hooks hooks;
    hooks.makeFactory = c.makeFactory;
    hooks.makeCallback = c.makeCallback;
    MessageBar bar;
    {
        CManager manager;
        if (c.useHooks) {
            manager.SetRemoteControlHooks(&hooks);
        }
        ASSERT_TRUE(manager.Initialize(&bar));
        const std::string text = bar.Text();
        EXPECT_EQ(text.rfind(kStartLines, 0), 0u) << text;
        const std::string ending = std::string(kCatalogDone) + c.ending;
        ASSERT_GE(text.size(), ending.size());
        EXPECT_EQ(text.substr(text.size() - ending.size()), ending) << text;

        const bool registered = c.useHooks && c.makeFactory;
        EXPECT_EQ(manager.GetClassObjectCookie() != 0, registered);
        EXPECT_EQ(manager.GetRemoteCallback() != nullptr, registered && c.makeCallback);
        if (registered) {
            IClassFactory* found = nullptr;
            ASSERT_EQ(CoGetClassObject(CLSID_ZontaraRemoteSystem, CLSCTX_LOCAL_SERVER, nullptr,
                                       IID_IClassFactory, reinterpret_cast<void**>(&found)),
                      S_OK);
            EXPECT_EQ(found, &hooks.factory);
            found->Release();
        }
        EXPECT_TRUE(manager.Uninitialize());
        EXPECT_EQ(manager.GetLibraryTree(), nullptr);
    }
    // Ending COM revoked the registration; the manager's end gave back its own references.
    EXPECT_EQ(hooks.factory.references, 0);
    EXPECT_EQ(hooks.callback.references, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Remote, ManagerStart,
    ::testing::Values(
        RemoteCase{"NoHooks", false, true, true, "(System)  Starting DCOM Server... FAILED!\n"},
        RemoteCase{"NoFactory", true, false, true, "(System)  Starting DCOM Server... FAILED!\n"},
        RemoteCase{"NoCallback", true, true, false,
                   "(System)  Starting DCOM Server... Done.\n"
                   "(System)  Connecting DCOM Server... FAILED\n"},
        RemoteCase{"Both", true, true, true,
                   "(System)  Starting DCOM Server... Done.\n"
                   "(System)  Connecting DCOM Server... Done\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The personalisation is written at the engine's end and read at its next start.
TEST_F(ManagerWithProbe, ThePersonalisationOutlivesTheEngine) {
    m_pType->SetPersonalizedName("Renamed Probe");
    ASSERT_EQ(m_pInstance->DisconnectFromManager(), S_OK);
    ASSERT_TRUE(m_pType->DeleteInstance(m_pInstance));
    m_pInstance = nullptr;
    ASSERT_TRUE(m_manager.Uninitialize());

    CManager restarted;
    ASSERT_TRUE(restarted.Initialize(nullptr));
    CBlockType* type = restarted.GetLibraryTree()->FindBlockType(CLSID_ManagerProbe);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetPersonalizedName(), "Renamed Probe");
    type->ResetPersonalizedName();
    restarted.Uninitialize();
}

}  // namespace
}  // namespace mgrtest
