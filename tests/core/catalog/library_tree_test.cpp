// Filling the catalog from the component categories: the library tree the registrations' library
// paths make, the names, the report lines, refused registrations, datatypes and "Any", reload.
#include <algorithm>
#include <set>

#include "catalog_block_ids.h"
#include "catalog_test_support.h"
#include "platform/com.h"
#include "platform/profile.h"
#include "zontara/contract_ids.h"
#include "zontara/core/block_type.h"
#include "zontara/core/datatype_object.h"
#include "zontara/core/datatype_type.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/patch_macro.h"
#include "zontara/datatypes/math.h"
#include "zontara/datatypes/sound.h"

namespace cattest {
namespace {

constexpr int kCont = MESSAGE_LEVEL_SYSTEM + MESSAGE_CONTINUATION;

// {0C3A9E51-7D2F-4B8A-A1E4-5F60718293A1} and following: hand-written registrations.
constexpr CLSID kFakeA = {
    0x0C3A9E51, 0x7D2F, 0x4B8A, {0xA1, 0xE4, 0x5F, 0x60, 0x71, 0x82, 0x93, 0xA1}};
constexpr CLSID kFakeB = {
    0x0C3A9E51, 0x7D2F, 0x4B8A, {0xA1, 0xE4, 0x5F, 0x60, 0x71, 0x82, 0x93, 0xA2}};
constexpr CLSID kFakeC = {
    0x0C3A9E51, 0x7D2F, 0x4B8A, {0xA1, 0xE4, 0x5F, 0x60, 0x71, 0x82, 0x93, 0xA3}};
constexpr CLSID kFakeD = {
    0x0C3A9E51, 0x7D2F, 0x4B8A, {0xA1, 0xE4, 0x5F, 0x60, 0x71, 0x82, 0x93, 0xA4}};

std::vector<std::string> Names(const std::vector<CLibrary*>& libraries) {
    std::vector<std::string> names;
    for (const CLibrary* pLibrary : libraries)
        names.push_back(pLibrary->GetName());
    return names;
}

std::vector<std::string> Names(const std::vector<CBlockType*>& types) {
    std::vector<std::string> names;
    for (const CBlockType* pType : types)
        names.push_back(pType->GetName());
    return names;
}

using LibraryTreeTest = CatalogTest;

TEST_F(LibraryTreeTest, ReportsEveryStepOfTheFill) {
    CLibraryTree& catalog = Fill();
    // Three blocks; three math and three sound datatypes and "Any"; no macro folder.
    const std::vector<Line> expected = {
        {"\t\tLoading library enumerator... ", MESSAGE_LEVEL_SYSTEM},
        {"Done.\n", kCont},
        {"\t\tEnumerating blocks... ", MESSAGE_LEVEL_SYSTEM},
        {"Done.\n", kCont},
        {"\t\tEnumerating datatypes... ", MESSAGE_LEVEL_SYSTEM},
        {"Done.\n", kCont},
        {"\t\tEnumerating global macros... ", MESSAGE_LEVEL_SYSTEM},
        {"Done.\n", kCont},
        {"\t\tEnumerating user macros... ", MESSAGE_LEVEL_SYSTEM},
        {"Done.\n", kCont},
        {"\t\tNo valid registered Zontara macros.\n", MESSAGE_LEVEL_WARNING},
        {"\tFound 3 block(s), 7 datatype(s), 0 macro(s).\n", MESSAGE_LEVEL_SYSTEM},
    };
    EXPECT_EQ(host.Lines(), expected);
    EXPECT_EQ(catalog.GetBlockTypeCount(), 3);
    EXPECT_EQ(catalog.GetDatatypeCount(), 7);
}

TEST_F(LibraryTreeTest, LibraryPathsBuildTheTree) {
    CLibraryTree& catalog = Fill();
    CBlockType* pTwoHomes = catalog.FindBlockType(CLSID_CatalogTwoHomes);
    CBlockType* pSingle = catalog.FindBlockType(CLSID_CatalogSingle);
    CBlockType* pIconic = catalog.FindBlockType(CLSID_CatalogIconic);
    ASSERT_TRUE(pTwoHomes && pSingle && pIconic);

    EXPECT_EQ(catalog.GetName(), "[root]");
    std::set<std::string> top;
    for (const std::string& name : Names(catalog.GetSubLibraries()))
        top.insert(name);
    EXPECT_EQ(top, (std::set<std::string>{"Imaging", "Math", "Tools"}));

    // "Imaging.Filters;Math": in both, its path through the first.
    CLibrary* pFilters = catalog.FindSubLibrary("imaging")->FindSubLibrary("FILTERS");
    ASSERT_NE(pFilters, nullptr);
    EXPECT_EQ(Names(pFilters->GetBlockTypes()), std::vector<std::string>{"TwoHomes"});
    EXPECT_EQ(Names(catalog.FindSubLibrary("Math")->GetBlockTypes()),
              std::vector<std::string>{"TwoHomes"});
    EXPECT_EQ(pTwoHomes->GetLibraries().size(), 2u);
    EXPECT_EQ(pTwoHomes->GetPath(), "Imaging.Filters.TwoHomes");
    EXPECT_EQ(pFilters->GetPath(), "Imaging.Filters");
    EXPECT_EQ(pFilters->GetParent()->GetParent(), &catalog);

    // "Tools;": in Tools and directly in the root. "": in the root only.
    EXPECT_EQ(Names(catalog.FindSubLibrary("Tools")->GetBlockTypes()),
              std::vector<std::string>{"Single"});
    EXPECT_EQ(pSingle->GetPath(), "Tools.Single");
    std::set<std::string> inRoot;
    for (const std::string& name : Names(catalog.GetBlockTypes()))
        inRoot.insert(name);
    EXPECT_EQ(inRoot, (std::set<std::string>{"Single", "Iconic"}));
    EXPECT_EQ(pIconic->GetPath(), "Iconic");

    // Identity texts from the registration.
    EXPECT_EQ(pSingle->GetVendor(), "ZtrCatalog");
    EXPECT_EQ(pSingle->GetVersion(), "1.1");
    EXPECT_EQ(pSingle->GetModulePath(), ZTR_CATALOG_BLOCKS_PATH);
    EXPECT_EQ(pSingle->GetLibraryTree(), &catalog);

    // Paths are looked up ignoring case; a missing part finds nothing.
    EXPECT_EQ(catalog.FindBlockTypeByPath("imaging.filters.twohomes"), pTwoHomes);
    EXPECT_EQ(catalog.FindBlockTypeByPath("Iconic"), pIconic);
    EXPECT_EQ(catalog.FindBlockTypeByPath("Imaging.TwoHomes"), nullptr);
    EXPECT_EQ(catalog.FindBlockTypeByPath("Nowhere.Filters.TwoHomes"), nullptr);
}

TEST_F(LibraryTreeTest, MalformedRegistrationsAreRefusedOneByOne) {
    ClassEntry threeParts;
    threeParts.progId = "Vendor.Library.Name";
    ClassEntry fiveParts;
    fiveParts.progId = "Vend.Lib.Fifth.1.extra";
    fiveParts.libraries = "Extra.Deep";
    fiveParts.version = "3.4";
    ClassEntry outOfProcess;
    outOfProcess.outOfProcess = true;
    ClassEntry noLibraries;
    noLibraries.libraries = nullptr;
    const FakeClass a(kFakeA, CATID_ZontaraBlocks, threeParts);
    const FakeClass b(kFakeB, CATID_ZontaraBlocks, fiveParts);
    const FakeClass c(kFakeC, CATID_ZontaraBlocks, outOfProcess);
    const FakeClass d(kFakeD, CATID_ZontaraDatatypes, noLibraries);

    CLibraryTree& catalog = Fill();
    const std::vector<Line> lines = host.Lines();
    const auto count = [&](const Line& line) {
        return std::count(lines.begin(), lines.end(), line);
    };
    const std::string a_ = ztr::GuidToString(kFakeA);
    const std::string c_ = ztr::GuidToString(kFakeC);
    const std::string d_ = ztr::GuidToString(kFakeD);
    EXPECT_EQ(
        count({"\t\tWrong ProgID format found for block CLSID\\" + a_ + "\n", MESSAGE_LEVEL_ERROR}),
        1);
    EXPECT_EQ(count({"\t\tWrong registry entry found for block CLSID\\" + c_ + "\n",
                     MESSAGE_LEVEL_ERROR}),
              1);
    EXPECT_EQ(count({"\t\tWrong registry entry found for datatype CLSID\\" + d_ + "\n",
                     MESSAGE_LEVEL_ERROR}),
              1);
    // Each refusal starts on a line of its own.
    EXPECT_EQ(count({"\n", kCont}), 3);
    EXPECT_EQ(catalog.FindBlockType(kFakeA), nullptr);
    EXPECT_EQ(catalog.FindBlockType(kFakeC), nullptr);
    EXPECT_EQ(catalog.FindDatatype(kFakeD), nullptr);

    // Five parts: accepted, named by the third.
    CBlockType* pFifth = catalog.FindBlockType(kFakeB);
    ASSERT_NE(pFifth, nullptr);
    EXPECT_EQ(pFifth->GetName(), "Fifth");
    EXPECT_EQ(pFifth->GetVendor(), "Vend");
    EXPECT_EQ(pFifth->GetVersion(), "3.4");
    EXPECT_EQ(pFifth->GetPath(), "Extra.Deep.Fifth");
    EXPECT_EQ(count({"\tFound 4 block(s), 7 datatype(s), 0 macro(s).\n", MESSAGE_LEVEL_SYSTEM}), 1);
}

TEST_F(LibraryTreeTest, DatatypesAreNamedByLibraryAndCarryTheirColours) {
    CLibraryTree& catalog = Fill();
    CDatatypeType* pScalar = catalog.FindDatatype(CLSID_DTScalar);
    CDatatypeType* pEntry = catalog.FindDatatype(CLSID_DTMatrixEntry);
    CDatatypeType* pSound = catalog.FindDatatype(CLSID_DTSoundBuffer);
    ASSERT_TRUE(pScalar && pEntry && pSound);
    EXPECT_EQ(pScalar->GetName(), "MathDatatype.Scalar");
    EXPECT_EQ(pSound->GetName(), "Sound.SoundBuffer");
    EXPECT_EQ(pScalar->GetVendor(), "QARN_KELVORA");
    EXPECT_EQ(pScalar->GetLinkColor(), 0xB90AB9u);
    EXPECT_FALSE(pScalar->HasCustomColor());
    EXPECT_EQ(pEntry->GetLinkColor(), 0u);
    EXPECT_EQ(pSound->GetDefaultLinkColor(), 0x0000FFu);
    // Datatypes are listed in no library.
    EXPECT_TRUE(catalog.FindSubLibrary("MathDatatype") == nullptr);

    CDatatypeType* pAny = catalog.FindDatatype(CLSID_NULL);
    ASSERT_NE(pAny, nullptr);
    EXPECT_EQ(pAny->GetName(), "Any");
    EXPECT_EQ(pAny->GetVendor(), "");
    EXPECT_EQ(pAny->GetModulePath(), "");
    EXPECT_EQ(pAny->GetLinkColor(), 0u);

    // Iteration meets every datatype once.
    std::set<CDatatypeType*> met;
    for (POSITION pos = catalog.GetFirstDatatypePosition(); pos != nullptr;)
        met.insert(catalog.GetNextDatatype(pos));
    EXPECT_EQ(met.size(), 7u);
    EXPECT_TRUE(met.count(pAny));
}

TEST_F(LibraryTreeTest, UserLinkColoursWinOverTheRegistration) {
    ztr::WriteProfileInt(CLibraryTree::DatatypeSection(CLSID_DTScalar).c_str(), "LinkColor",
                         0x123456);
    ztr::WriteProfileInt(CLibraryTree::DatatypeSection(CLSID_NULL).c_str(), "LinkColor", 0x00FF00);
    // -1 is no colour of the user's.
    ztr::WriteProfileInt(CLibraryTree::DatatypeSection(CLSID_DTSoundBuffer).c_str(), "LinkColor",
                         -1);
    CLibraryTree& catalog = Fill();
    CDatatypeType* pScalar = catalog.FindDatatype(CLSID_DTScalar);
    EXPECT_EQ(pScalar->GetLinkColor(), 0x123456u);
    EXPECT_TRUE(pScalar->HasCustomColor());
    EXPECT_EQ(catalog.FindDatatype(CLSID_NULL)->GetLinkColor(), 0x00FF00u);
    EXPECT_FALSE(catalog.FindDatatype(CLSID_DTSoundBuffer)->HasCustomColor());
    EXPECT_EQ(catalog.FindDatatype(CLSID_DTSoundBuffer)->GetLinkColor(), 0x0000FFu);

    pScalar->ResetLinkColor();
    EXPECT_EQ(pScalar->GetLinkColor(), 0xB90AB9u);
    EXPECT_FALSE(pScalar->HasCustomColor());
}

// Counts the catalog's calls into the user's arrangement, and what it saw each time.
class CountingPersonalizer : public ICatalogPersonalizer {
public:
    void LoadPersonalization(CLibraryTree& tree) override {
        ++loads;
        blockTypesAtLoad = tree.GetBlockTypeCount();
    }
    void SavePersonalization(CLibraryTree& tree) override {
        ++saves;
        blockTypesAtSave = tree.GetBlockTypeCount();
    }
    int loads = 0;
    int saves = 0;
    int blockTypesAtLoad = -1;
    int blockTypesAtSave = -1;
};

TEST_F(LibraryTreeTest, ThePersonalisationIsAppliedAfterAFillAndSavedBeforeEveryEmptying) {
    CountingPersonalizer personalizer;
    tree = std::make_unique<CLibraryTree>(&host);
    tree->SetPersonalizer(&personalizer);
    ASSERT_TRUE(tree->Enumerate());
    EXPECT_EQ(personalizer.loads, 1);
    EXPECT_EQ(personalizer.blockTypesAtLoad, 3);  // applied to the filled catalog
    ASSERT_TRUE(tree->Reload());
    EXPECT_EQ(personalizer.saves, 1);
    EXPECT_EQ(personalizer.blockTypesAtSave, 3);  // saved before the catalog was emptied
    EXPECT_EQ(personalizer.loads, 2);
    tree->SaveAndClear();
    EXPECT_EQ(personalizer.saves, 2);
    EXPECT_EQ(tree->GetBlockTypeCount(), 0);
    // Emptied once, there is nothing to save again.
    tree->SaveAndClear();
    EXPECT_EQ(personalizer.saves, 2);
}

TEST_F(LibraryTreeTest, WithoutComTheEnumeratorCannotBeMade) {
    CountingPersonalizer personalizer;
    // The environment's apartment is the only one; leaving it leaves the process without COM.
    CoUninitialize();
    tree = std::make_unique<CLibraryTree>(&host);
    tree->SetPersonalizer(&personalizer);
    const BOOL result = tree->Enumerate();
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_FALSE(result);
    const std::vector<Line> expected = {
        {"\t\tLoading library enumerator... ", MESSAGE_LEVEL_SYSTEM},
        {"FAILED!\n", kCont},
        {"\t\tCannot instantiate library enumerator!\n", MESSAGE_LEVEL_SEVERE},
    };
    EXPECT_EQ(host.Lines(), expected);
    EXPECT_EQ(tree->GetBlockTypeCount(), 0);
    EXPECT_EQ(tree->GetDatatypeCount(), 0);
    // An empty catalog must not overwrite the user's arrangement at shutdown.
    tree->SaveAndClear();
    EXPECT_EQ(personalizer.loads, 0);
    EXPECT_EQ(personalizer.saves, 0);
}

TEST_F(LibraryTreeTest, ReloadIsRefusedWhileAnythingMadeThroughTheCatalogLives) {
    CLibraryTree& catalog = Fill();
    CBlockType* pSingle = catalog.FindBlockType(CLSID_CatalogSingle);
    CLibrary* pTools = catalog.FindSubLibrary("Tools");

    CBlockInstance* pInstance = pSingle->CreateInstance(nullptr, nullptr, FALSE);
    ASSERT_NE(pInstance, nullptr);
    EXPECT_EQ(catalog.GetInUseCount(), 1);
    host.ClearLines();
    EXPECT_FALSE(catalog.Reload());
    // Nothing moved: the same objects, no line written.
    EXPECT_EQ(catalog.FindBlockType(CLSID_CatalogSingle), pSingle);
    EXPECT_EQ(catalog.FindSubLibrary("Tools"), pTools);
    EXPECT_TRUE(host.Lines().empty());
    EXPECT_TRUE(pSingle->DeleteInstance(pInstance));

    CDatatypeObject* pObject = catalog.FindDatatype(CLSID_DTScalar)->CreateDatatypeObject();
    ASSERT_NE(pObject, nullptr);
    EXPECT_FALSE(catalog.Reload());
    EXPECT_TRUE(catalog.FindDatatype(CLSID_DTScalar)->ReleaseDatatypeObject(pObject));

    EXPECT_EQ(catalog.GetInUseCount(), 0);
    EXPECT_TRUE(catalog.Reload());
    EXPECT_EQ(catalog.GetBlockTypeCount(), 3);
    EXPECT_EQ(catalog.GetDatatypeCount(), 7);
    EXPECT_EQ(catalog.FindBlockTypeByPath("Tools.Single")->GetName(), "Single");
    EXPECT_EQ(host.Lines().back(),
              (Line{"\tFound 3 block(s), 7 datatype(s), 0 macro(s).\n", MESSAGE_LEVEL_SYSTEM}));
}

TEST(ClsidMapTest, HashesBySumOfWordsAndIteratesBucketByBucket) {
    // {00000001-0002-0000-0300-000004000000}: words 1, 2, 3 and 4.
    constexpr CLSID kTen = {0x00000001, 0x0002, 0x0000, {0x03, 0, 0, 0, 0x04, 0, 0, 0}};
    EXPECT_EQ(CClsidMap<int>::HashKey(kTen), 10u);
    EXPECT_EQ(CClsidMap<int>::HashKey(CLSID_DTScalar), CClsidMap<int>::HashKey(CLSID_DTScalar));

    CClsidMap<int> map;
    int values[40];
    std::vector<CLSID> keys;
    for (int i = 0; i < 40; ++i) {
        CLSID key = kTen;
        key.Data1 = static_cast<DWORD>(i * 7);
        keys.push_back(key);
        EXPECT_EQ(map.SetAt(key, &values[i]), nullptr);
    }
    EXPECT_EQ(map.SetAt(keys[3], &values[0]), &values[3]);  // replaces
    EXPECT_EQ(map.GetCount(), 40);
    EXPECT_EQ(map.Lookup(keys[3]), &values[0]);
    EXPECT_EQ(map.RemoveKey(keys[5]), &values[5]);
    EXPECT_EQ(map.Lookup(keys[5]), nullptr);

    UINT lastBucket = 0;
    int seen = 0;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr; ++seen) {
        CLSID key;
        int* value = nullptr;
        map.GetNextAssoc(pos, key, value);
        const UINT bucket = CClsidMap<int>::HashKey(key) % CClsidMap<int>::kBuckets;
        EXPECT_GE(bucket, lastBucket);
        lastBucket = bucket;
    }
    EXPECT_EQ(seen, 39);
}

}  // namespace
}  // namespace cattest
