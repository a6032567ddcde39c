// The component categories manager over the registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "com_test_support.h"
#include "platform/catreg.h"
#include "platform/com.h"

namespace {

using comtest::KeyExists;

class Categories : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_ICatRegister, reinterpret_cast<void**>(&reg_)),
                  S_OK);
        ASSERT_EQ(reg_->QueryInterface(IID_ICatInformation, reinterpret_cast<void**>(&info_)),
                  S_OK);
    }
    void TearDown() override {
        if (info_ != nullptr)
            info_->Release();
        if (reg_ != nullptr)
            reg_->Release();
    }

    static CATEGORYINFO Info(REFCATID catid, LCID lcid, const char* text) {
        CATEGORYINFO info{};
        info.catid = catid;
        info.lcid = lcid;
        std::strncpy(info.szDescription, text, sizeof info.szDescription);
        return info;
    }

    static std::vector<GUID> Drain(IEnumGUID* items) {
        std::vector<GUID> all;
        GUID next;
        while (items->Next(1, &next, nullptr) == S_OK)
            all.push_back(next);
        items->Release();
        return all;
    }

    std::string Description(REFCATID catid, LCID lcid, HRESULT* result) {
        LPSTR text = nullptr;
        *result = info_->GetCategoryDesc(catid, lcid, &text);
        std::string copy = text != nullptr ? text : "";
        CoTaskMemFree(text);
        return copy;
    }

    comtest::ComScope com_;
    ICatRegister* reg_ = nullptr;
    ICatInformation* info_ = nullptr;
};

TEST_F(Categories, ManagerIsOneObjectBehindBothInterfacesAndRefusesAggregation) {
    IUnknown* fromRegister = nullptr;
    IUnknown* fromInformation = nullptr;
    ASSERT_EQ(reg_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromRegister)), S_OK);
    ASSERT_EQ(info_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromInformation)),
              S_OK);
    EXPECT_EQ(fromRegister, fromInformation);
    fromRegister->Release();
    fromInformation->Release();
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(reg_->QueryInterface(IID_IClassFactory, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);

    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_StdComponentCategoriesMgr, reg_, CLSCTX_INPROC_SERVER,
                               IID_IUnknown, &object),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
    // Served in-process only.
    EXPECT_EQ(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_LOCAL_SERVER,
                               IID_IUnknown, &object),
              REGDB_E_CLASSNOTREG);
}

TEST_F(Categories, DescriptionsAreKeptPerLocale) {
    const CATID catid = ztr::NewGuid();
    const std::string key = "Component Categories\\" + ztr::GuidToString(catid);
    HRESULT result = S_OK;
    Description(catid, 0x409, &result);
    EXPECT_EQ(result, CAT_E_CATIDNOEXIST);

    const CATEGORYINFO infos[] = {Info(catid, 0x407, "Zontara Bausteine"),
                                  Info(catid, 0x409, "Zontara Blocks")};
    ASSERT_EQ(reg_->RegisterCategories(2, infos), S_OK);
    // Stored as a value named by the locale id in hex.
    HKEY opened = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened), ERROR_SUCCESS);
    char stored[64] = {};
    DWORD size = sizeof stored;
    DWORD type = REG_NONE;
    EXPECT_EQ(
        RegQueryValueEx(opened, "409", nullptr, &type, reinterpret_cast<BYTE*>(stored), &size),
        ERROR_SUCCESS);
    RegCloseKey(opened);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_STREQ(stored, "Zontara Blocks");
    EXPECT_EQ(Description(catid, 0x409, &result), "Zontara Blocks");
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(Description(catid, 0x407, &result), "Zontara Bausteine");
    Description(catid, 0x40C, &result);
    EXPECT_EQ(result, CAT_E_NODESCRIPTION);

    // Registering again replaces that locale's text only.
    const CATEGORYINFO renamed = Info(catid, 0x409, "Zontara Blocks, renamed");
    ASSERT_EQ(reg_->RegisterCategories(1, &renamed), S_OK);
    EXPECT_EQ(Description(catid, 0x409, &result), "Zontara Blocks, renamed");
    EXPECT_EQ(Description(catid, 0x407, &result), "Zontara Bausteine");

    // A description that fills all 128 characters has no terminator and is kept whole.
    CATEGORYINFO full{};
    full.catid = catid;
    full.lcid = 0x40C;
    std::memset(full.szDescription, 'x', sizeof full.szDescription);
    ASSERT_EQ(reg_->RegisterCategories(1, &full), S_OK);
    EXPECT_EQ(Description(catid, 0x40C, &result), std::string(128, 'x'));

    ASSERT_EQ(reg_->UnRegisterCategories(1, &catid), S_OK);
    EXPECT_FALSE(KeyExists(key));
    EXPECT_EQ(reg_->UnRegisterCategories(1, &catid), S_OK);  // already gone
}

TEST_F(Categories, EnumerationGivesEachCategoryInTheAskedOrFirstLocale) {
    const CATID english = ztr::NewGuid();
    const CATID germanOnly = ztr::NewGuid();
    const CATEGORYINFO infos[] = {Info(english, 0x409, "English"),
                                  Info(germanOnly, 0x407, "Nur Deutsch")};
    ASSERT_EQ(reg_->RegisterCategories(2, infos), S_OK);

    IEnumCATEGORYINFO* items = nullptr;
    ASSERT_EQ(info_->EnumCategories(0x409, &items), S_OK);
    int seen = 0;
    CATEGORYINFO item{};
    while (items->Next(1, &item, nullptr) == S_OK) {
        if (item.catid == english) {
            EXPECT_EQ(item.lcid, 0x409u);
            EXPECT_STREQ(item.szDescription, "English");
            ++seen;
        } else if (item.catid == germanOnly) {
            EXPECT_EQ(item.lcid, 0x407u);
            EXPECT_STREQ(item.szDescription, "Nur Deutsch");
            ++seen;
        }
    }
    items->Release();
    EXPECT_EQ(seen, 2);
    const CATID both[] = {english, germanOnly};
    EXPECT_EQ(reg_->UnRegisterCategories(2, both), S_OK);
}

TEST_F(Categories, ClassesMatchEveryImplementedCategoryAndSupportedRequirements) {
    const CATID x = ztr::NewGuid();
    const CATID y = ztr::NewGuid();
    const CATID r = ztr::NewGuid();
    const CLSID a = ztr::NewGuid();  // implements X
    const CLSID b = ztr::NewGuid();  // implements X and Y
    const CLSID c = ztr::NewGuid();  // implements X, requires R
    const CLSID d = ztr::NewGuid();  // implements Y
    const CATID xy[] = {x, y};
    ASSERT_EQ(reg_->RegisterClassImplCategories(a, 1, &x), S_OK);
    ASSERT_EQ(reg_->RegisterClassImplCategories(b, 2, xy), S_OK);
    ASSERT_EQ(reg_->RegisterClassImplCategories(c, 1, &x), S_OK);
    ASSERT_EQ(reg_->RegisterClassReqCategories(c, 1, &r), S_OK);
    ASSERT_EQ(reg_->RegisterClassImplCategories(d, 1, &y), S_OK);
    const std::vector<CLSID> ours = {a, b, c, d};

    constexpr ULONG kAny = static_cast<ULONG>(-1);
    struct Case {
        const char* name;
        std::vector<CATID> implemented;  // ignored when anyImplemented
        bool anyImplemented;
        std::vector<CATID> required;  // ignored when anyRequired
        bool anyRequired;
        std::vector<CLSID> expected;
    };
    const Case cases[] = {
        {"implements X", {x}, false, {}, true, {a, b, c}},
        {"implements X and Y", {x, y}, false, {}, true, {b}},
        {"implements X, container supports nothing", {x}, false, {}, false, {a, b}},
        {"implements X, container supports R", {x}, false, {r}, false, {a, b, c}},
        {"anything, container supports nothing", {}, true, {}, false, {a, b, d}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const ULONG cImpl = k.anyImplemented ? kAny : static_cast<ULONG>(k.implemented.size());
        const ULONG cReq = k.anyRequired ? kAny : static_cast<ULONG>(k.required.size());
        IEnumCLSID* classes = nullptr;
        ASSERT_EQ(info_->EnumClassesOfCategories(cImpl, k.implemented.data(), cReq,
                                                 k.required.data(), &classes),
                  S_OK);
        std::vector<CLSID> found;
        for (REFCLSID clsid : Drain(classes)) {
            if (std::find(ours.begin(), ours.end(), clsid) != ours.end())
                found.push_back(clsid);
        }
        std::vector<CLSID> expected = k.expected;
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
        for (REFCLSID clsid : ours) {
            bool isExpected = std::find(expected.begin(), expected.end(), clsid) != expected.end();
            EXPECT_EQ(info_->IsClassOfCategories(clsid, cImpl, k.implemented.data(), cReq,
                                                 k.required.data()),
                      isExpected ? S_OK : S_FALSE);
        }
    }

    IEnumCATID* categories = nullptr;
    ASSERT_EQ(info_->EnumImplCategoriesOfClass(b, &categories), S_OK);
    std::vector<GUID> implemented = Drain(categories);
    std::sort(implemented.begin(), implemented.end());
    std::vector<GUID> expectedXY = {x, y};
    std::sort(expectedXY.begin(), expectedXY.end());
    EXPECT_EQ(implemented, expectedXY);
    ASSERT_EQ(info_->EnumReqCategoriesOfClass(c, &categories), S_OK);
    EXPECT_EQ(Drain(categories), std::vector<GUID>{r});
    ASSERT_EQ(info_->EnumImplCategoriesOfClass(ztr::NewGuid(), &categories), S_OK);
    EXPECT_TRUE(Drain(categories).empty());

    for (REFCLSID clsid : ours)
        RegDeleteTree(HKEY_CLASSES_ROOT, ("CLSID\\" + ztr::GuidToString(clsid)).c_str());
}

TEST_F(Categories, UnregisteringAMembershipRemovesTheEmptiedListKeyOnly) {
    const CATID x = ztr::NewGuid();
    const CATID y = ztr::NewGuid();
    const CLSID clsid = ztr::NewGuid();
    const std::string classKey = "CLSID\\" + ztr::GuidToString(clsid);
    const std::string listKey = classKey + "\\Implemented Categories";
    const CATID xy[] = {x, y};
    ASSERT_EQ(reg_->RegisterClassImplCategories(clsid, 2, xy), S_OK);
    ASSERT_TRUE(comtest::SetDefaultText(classKey + "\\ProgID", "Ztr.CatTest.Thing.1"));

    ASSERT_EQ(reg_->UnRegisterClassImplCategories(clsid, 1, &x), S_OK);
    EXPECT_FALSE(KeyExists(listKey + "\\" + ztr::GuidToString(x)));
    EXPECT_TRUE(KeyExists(listKey + "\\" + ztr::GuidToString(y)));
    EXPECT_EQ(info_->IsClassOfCategories(clsid, 1, &x, static_cast<ULONG>(-1), nullptr), S_FALSE);
    EXPECT_EQ(info_->IsClassOfCategories(clsid, 1, &y, static_cast<ULONG>(-1), nullptr), S_OK);

    ASSERT_EQ(reg_->UnRegisterClassImplCategories(clsid, 1, &y), S_OK);
    EXPECT_FALSE(KeyExists(listKey));
    EXPECT_TRUE(KeyExists(classKey + "\\ProgID"));
    // Removing what is not there is not an error.
    EXPECT_EQ(reg_->UnRegisterClassImplCategories(clsid, 1, &y), S_OK);
    EXPECT_EQ(reg_->UnRegisterClassImplCategories(ztr::NewGuid(), 1, &y), S_OK);
    RegDeleteTree(HKEY_CLASSES_ROOT, classKey.c_str());
}

TEST_F(Categories, EnumeratorsStepSkipResetAndCloneIndependently) {
    const CATID cats[] = {ztr::NewGuid(), ztr::NewGuid(), ztr::NewGuid()};
    const CLSID clsid = ztr::NewGuid();
    ASSERT_EQ(reg_->RegisterClassImplCategories(clsid, 3, cats), S_OK);
    IEnumCATID* items = nullptr;
    ASSERT_EQ(info_->EnumImplCategoriesOfClass(clsid, &items), S_OK);

    GUID got[3] = {};
    ULONG fetched = 99;
    EXPECT_EQ(items->Next(2, got, &fetched), S_OK);
    EXPECT_EQ(fetched, 2u);
    IEnumCATID* clone = nullptr;
    ASSERT_EQ(items->Clone(&clone), S_OK);
    EXPECT_EQ(items->Next(2, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(items->Next(1, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(items->Next(2, got, nullptr), E_INVALIDARG);

    // The clone still stands at the third item.
    GUID third{};
    EXPECT_EQ(clone->Next(1, &third, nullptr), S_OK);
    EXPECT_EQ(clone->Skip(1), S_FALSE);
    clone->Release();

    EXPECT_EQ(items->Reset(), S_OK);
    EXPECT_EQ(items->Skip(2), S_OK);
    GUID again{};
    EXPECT_EQ(items->Next(1, &again, nullptr), S_OK);
    EXPECT_EQ(again, third);
    items->Release();
    RegDeleteTree(HKEY_CLASSES_ROOT, ("CLSID\\" + ztr::GuidToString(clsid)).c_str());
}

}  // namespace
