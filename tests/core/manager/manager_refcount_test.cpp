// The manager's COM identity: references a block takes before it asks for a manager interface
// are not counted; the manager interfaces live in one tear-off that goes when the count falls
// back to 0.
#include <gtest/gtest.h>

#include "zontara/contract_ids.h"
#include "zontara/core/manager.h"
#include "zontara/manager.h"

namespace {

template <class Interface>
Interface* Query(IUnknown* unknown, REFIID iid) {
    Interface* result = nullptr;
    EXPECT_EQ(unknown->QueryInterface(iid, reinterpret_cast<void**>(&result)), S_OK);
    return result;
}

TEST(ManagerReferences, AreIgnoredUntilABlockAsksForTheManagerInterface) {
    CManager manager;
    IUnknown* unknown = Query<IUnknown>(&manager, IID_IUnknown);
    EXPECT_EQ(unknown, static_cast<IUnknown*>(&manager));
    EXPECT_EQ(manager.AddRef(), 0u);
    EXPECT_EQ(manager.Release(), 0u);
    EXPECT_EQ(manager.Release(), 0u);

    IZontaraManager* itf = Query<IZontaraManager>(&manager, IID_IZontaraManager);
    EXPECT_EQ(manager.AddRef(), 2u);
    EXPECT_EQ(manager.Release(), 1u);
    EXPECT_EQ(itf->Release(), 0u);
}

TEST(ManagerReferences, BothInterfacesLieInOneTearOffOnePointerApart) {
    CManager manager;
    auto* itf = Query<IZontaraManager>(&manager, IID_IZontaraManager);
    auto* itfEx = Query<IZontaraManagerEx>(&manager, IID_IZontaraManagerEx);
    EXPECT_EQ(reinterpret_cast<char*>(itfEx), reinterpret_cast<char*>(itf) + sizeof(void*));

    // The tear-off answers for the manager as well as for itself.
    EXPECT_EQ(Query<IUnknown>(itf, IID_IUnknown), static_cast<IUnknown*>(&manager));
    EXPECT_EQ(Query<IZontaraManager>(itfEx, IID_IZontaraManager), itf);
    EXPECT_EQ(Query<IZontaraManagerEx>(itf, IID_IZontaraManagerEx), itfEx);
    void* other = &manager;
    EXPECT_EQ(itf->QueryInterface(IID_IZontaraBlock, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(manager.QueryInterface(IID_IZontaraScheduler, &other), E_NOINTERFACE);

    // Five references handed out: two by the manager, three by the tear-off.
    EXPECT_EQ(manager.AddRef(), 6u);
    for (ULONG left = 5; left > 0; --left) {
        EXPECT_EQ(itf->Release(), left);
    }
    EXPECT_EQ(itfEx->Release(), 0u);
}

TEST(ManagerReferences, TheLastReleaseEndsTheTearOffAndTheNextRequestMakesANewOne) {
    CManager manager;
    auto* first = Query<IZontaraManager>(&manager, IID_IZontaraManager);
    EXPECT_EQ(first->Release(), 0u);  // ASan reports any later use of it

    // Connected for good: the manager's own references now count.
    EXPECT_EQ(manager.AddRef(), 1u);
    EXPECT_EQ(manager.Release(), 0u);

    auto* second = Query<IZontaraManagerEx>(&manager, IID_IZontaraManagerEx);
    BOOL active = TRUE;
    // A cookie of no block is refused rather than followed.
    EXPECT_EQ(second->GetBlockActivation(0, &active), E_FAIL);
    EXPECT_EQ(second->Release(), 0u);
}

}  // namespace
