// Datatypes of the catalog: objects made through COM and counted, conversion answers asked of real
// objects, copies for the options sheet.
#include <atomic>
#include <thread>

#include "catalog_test_support.h"
#include "zontara/core/common_tasks.h"
#include "zontara/core/datatype_object.h"
#include "zontara/core/datatype_type.h"
#include "zontara/datatypes/math.h"
#include "zontara/datatypes/sound.h"

namespace cattest {
namespace {

// {2B7F0C44-91D3-4E55-8A6B-C1D2E3F40506}: registered nowhere.
constexpr CLSID kUnregistered = {
    0x2B7F0C44, 0x91D3, 0x4E55, {0x8A, 0x6B, 0xC1, 0xD2, 0xE3, 0xF4, 0x05, 0x06}};

using DatatypeTypeTest = CatalogTest;

TEST_F(DatatypeTypeTest, ConversionAnswersComeFromRealObjects) {
    CLibraryTree& catalog = Fill();
    CDatatypeType* pScalar = catalog.FindDatatype(CLSID_DTScalar);
    CDatatypeType* pMatrix = catalog.FindDatatype(CLSID_DTMatrix);
    CDatatypeType* pAny = catalog.FindDatatype(CLSID_NULL);
    struct Case {
        CDatatypeType* pType;
        ZTR_PARAM_CAST eCast;
        BOOL bExpected;
    };
    const Case cases[] = {
        {pScalar, ZTRP_INTEGER_CAST, TRUE},
        {pScalar, ZTRP_DOUBLE_CAST, TRUE},
        {pScalar, ZTRP_STRING_CAST, TRUE},
        {pMatrix, ZTRP_INTEGER_CAST, FALSE},
        {pMatrix, ZTRP_STRING_CAST, FALSE},
        {pMatrix, ZTRP_NO_CAST, TRUE},
        // "Any" has no component: only the cast that needs none.
        {pAny, ZTRP_NO_CAST, TRUE},
        {pAny, ZTRP_INTEGER_CAST, FALSE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.pType->CanConvertTo(c.eCast), c.bExpected)
            << c.pType->GetName() << " cast " << c.eCast;
        // Asked twice: the same answer.
        EXPECT_EQ(c.pType->CanConvertTo(c.eCast), c.bExpected);
    }
    // The temporary objects are gone.
    EXPECT_EQ(catalog.GetInUseCount(), 0);
}

TEST_F(DatatypeTypeTest, ObjectsAreMadeThroughComAndCounted) {
    CLibraryTree& catalog = Fill();
    CDatatypeType* pScalar = catalog.FindDatatype(CLSID_DTScalar);
    CDatatypeObject* pObject = pScalar->CreateDatatypeObject();
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(pObject->GetType(), pScalar);
    EXPECT_EQ(catalog.GetInUseCount(), 1);
    void* pTyped = pObject->GetInterface(IID_IDTScalar);
    ASSERT_NE(pTyped, nullptr);
    EXPECT_EQ(pObject->GetInterface(IID_IDTScalar), pTyped);  // kept, not asked again
    EXPECT_EQ(pObject->GetInterface(IID_IDTMatrix), nullptr);
    ASSERT_EQ(pObject->GetDatatype()->Init(nullptr), S_OK);
    pObject->SetInitialized(TRUE);
    EXPECT_TRUE(pScalar->ReleaseDatatypeObject(pObject));
    EXPECT_EQ(catalog.GetInUseCount(), 0);

    CDatatypeType unregistered(kUnregistered, "Nowhere.Thing", &catalog);
    EXPECT_EQ(unregistered.CreateDatatypeObject(), nullptr);
    EXPECT_EQ(catalog.GetInUseCount(), 0);
    EXPECT_FALSE(unregistered.CanConvertTo(ZTRP_INTEGER_CAST));
    EXPECT_EQ(unregistered.GetDefaultLinkColor(), 0u);  // links of an unknown colour are black
}

TEST_F(DatatypeTypeTest, ObjectsAndAnswersFromSeveralThreads) {
    CLibraryTree& catalog = Fill();
    CDatatypeType* pScalar = catalog.FindDatatype(CLSID_DTScalar);
    CDatatypeType* pSound = catalog.FindDatatype(CLSID_DTSoundBuffer);
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            CDatatypeType* pType = t % 2 == 0 ? pScalar : pSound;
            for (int i = 0; i < 40; ++i) {
                CDatatypeObject* pObject = pType->CreateDatatypeObject();
                if (pObject == nullptr || !pType->ReleaseDatatypeObject(pObject))
                    ++failures;
                if (!pScalar->CanConvertTo(ZTRP_DOUBLE_CAST))
                    ++failures;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(catalog.GetInUseCount(), 0);
}

TEST_F(DatatypeTypeTest, ACopyOwnsItsOwnTasks) {
    CLibraryTree& catalog = Fill();
    CDatatypeType* pSound = catalog.FindDatatype(CLSID_DTSoundBuffer);
    pSound->SetLinkColor(0x112233);
    CDatatypeType copy(CLSID_NULL, "", nullptr);
    copy.CopyFrom(*pSound);
    EXPECT_EQ(copy.GetCLSID(), CLSID_DTSoundBuffer);
    EXPECT_EQ(copy.GetName(), "Sound.SoundBuffer");
    EXPECT_EQ(copy.GetVendor(), "Kelvora");
    EXPECT_EQ(copy.GetLibraryTree(), &catalog);
    EXPECT_EQ(copy.GetLinkColor(), 0x112233u);
    EXPECT_TRUE(copy.HasCustomColor());
    ASSERT_EQ(copy.GetCommonTasks().size(), pSound->GetCommonTasks().size());
    ASSERT_FALSE(copy.GetCommonTasks().empty());
    EXPECT_NE(copy.GetCommonTasks()[0], pSound->GetCommonTasks()[0]);
    EXPECT_EQ(copy.GetCommonTasks()[0]->GetOwner(), &copy);
    EXPECT_EQ(copy.GetCommonTasks()[0]->GetShortName(),
              pSound->GetCommonTasks()[0]->GetShortName());

    // Edited on the copy, taken back by the original.
    copy.RemoveCommonTask(0);
    EXPECT_TRUE(copy.AreTasksModified());
    pSound->CopyFrom(copy);
    EXPECT_EQ(pSound->GetCommonTasks().size(), copy.GetCommonTasks().size());
    EXPECT_TRUE(pSound->AreTasksModified());
    EXPECT_EQ(pSound->GetCommonTasks()[0]->GetOwner(), pSound);
}

}  // namespace
}  // namespace cattest
