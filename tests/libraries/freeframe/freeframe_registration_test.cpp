// The registrar's setting and the scan it leads to: the plug-ins of the named folder registered
// one category per sub-folder, the class ids hashed from category and name, libraries without
// plugMain left out, the export set of a library without a table, and removal.
#include <gtest/gtest.h>

#include "folder_setting.h"
#include "freeframe_names.h"
#include "freeframe_support.h"
#include "platform/registry.h"
#include "zontara/sdk/plugin_exports.h"

namespace {

using namespace ztr::freeframe;
using fftest::ClassesText;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

TEST(FreeFrameNamesTest, ClassIdsAndCategories) {
    EXPECT_EQ(ztr::GuidToString(ComponentClsid(kRootCategory, "Invert")),
              "{CEEFBD14-88EE-42C1-84FC-17BE1A8892D0}");
    // Case does not count, the folder does.
    EXPECT_EQ(ComponentClsid(kRootCategory, "INVERT"), ComponentClsid(kRootCategory, "invert"));
    EXPECT_NE(ComponentClsid(SubFolderCategory(kRootCategory, "a"), "Invert"),
              ComponentClsid(kRootCategory, "Invert"));
    struct Case {
        const char* folders;
        const char* category;
        const char* back;
    };
    for (const Case& c : {Case{"", kRootCategory, ""}, Case{"Effects.Copy",
                                                            "Imaging.FreeFramePlugins.Effects\xA0"
                                                            "Copy",
                                                            "Effects.Copy/"}}) {
        SCOPED_TRACE(c.folders);
        const std::string category = *c.folders == '\0'
                                         ? std::string(kRootCategory)
                                         : SubFolderCategory(kRootCategory, c.folders);
        EXPECT_EQ(category, c.category);
        EXPECT_EQ(SubFolderOf(category), c.back);
    }
    EXPECT_EQ(SubFolderCategory(SubFolderCategory(kRootCategory, "a"), "b"),
              "Imaging.FreeFramePlugins.a.b");
    EXPECT_EQ(SubFolderOf("Imaging.FreeFramePlugins.a.b"), "a/b/");
    EXPECT_EQ(PluginName("Invert.so"), "Invert");
}

TEST(FreeFrameRegistrarTest, TheSettingIsStoredWithoutATrailingSlashUnlessItIsTheRoot) {
    using namespace ztr::freeframe_registrar;
    struct Case {
        const char* given;
        const char* stored;
    };
    for (const Case& c : {Case{"/", "/"}, Case{"/opt/ff/", "/opt/ff"}, Case{"/opt/ff", "/opt/ff"},
                          Case{"/opt/ff//", "/opt/ff"}}) {
        EXPECT_EQ(StoredFolder(c.given), c.stored) << c.given;
    }
}

TEST(FreeFrameRegistrarTest, UnregisteringWithoutTheKeySucceedsAndRegisteringWritesTheValue) {
    using namespace ztr::freeframe_registrar;
    ASSERT_TRUE(UnregisterFreeFrameFolder());
    EXPECT_TRUE(UnregisterFreeFrameFolder());
    ASSERT_TRUE(RegisterFreeFrameFolder("/srv/plugins/"));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\FreeFrame", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    char value[64] = {};
    DWORD size = sizeof value;
    EXPECT_EQ(RegQueryValueEx(key, "FreeFramePluginsPath", nullptr, nullptr,
                              reinterpret_cast<BYTE*>(value), &size),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_STREQ(value, "/srv/plugins");
    EXPECT_TRUE(UnregisterFreeFrameFolder());
    EXPECT_NE(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\FreeFrame", 0, KEY_READ, &key),
              ERROR_SUCCESS);
}

// Every entry of one component, as registration writes it.
void ExpectComponent(const std::string& name, const std::string& category) {
    SCOPED_TRACE(name);
    const CLSID clsid = ComponentClsid(category, name);
    const std::string key = "CLSID\\" + ztr::GuidToString(clsid);
    const std::string progID = "Kelvora Lab - Qarn - University of Velmora.ZtrFreeFrame." + name;
    EXPECT_EQ(ClassesText(key), "FreeFrame plugin - " + name);
    EXPECT_EQ(ClassesText(key + "\\InprocServer32"), ZTR_FREEFRAME_LIBRARY_PATH);
    EXPECT_EQ(ClassesText(key + "\\InprocServer32", "ThreadingModel"), "Free");
    EXPECT_EQ(ClassesText(key + "\\ProgID"), progID + ".1");
    EXPECT_EQ(ClassesText(key + "\\VersionIndependentProgID"), progID);
    EXPECT_EQ(ClassesText(key + "\\Version"), "1.0");
    EXPECT_EQ(ClassesText(key + "\\ZtrLibraries"), category);
}

class FreeFrameRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override { fftest::RegisterTestFolder(); }
};

TEST_F(FreeFrameRegistrationTest, ThePluginsOfTheNamedFolderAreComponentsOfTheirFolders) {
    for (const char* name : {"Negative", "Ramp", "Failing", "Invert"}) {
        ExpectComponent(name, kRootCategory);
    }
    ExpectComponent("NegativeCopy", SubFolderCategory(kRootCategory, "Effects.Copy"));
    EXPECT_FALSE(fftest::ClassKeyExists(fftest::TopClsid("NotAPlugin")));
}

TEST_F(FreeFrameRegistrationTest, TheExportSetDescribesNoTable) {
    EXPECT_EQ(fftest::Export<int (*)()>("GetNumOfComponents")(), 0);
    EXPECT_EQ(*fftest::Export<const CLSID* (*)(int)>("GetCLSID")(0), GUID_NULL);
    for (const char* text : {"GetRegistryName", "GetProgID", "GetVerIndProgID", "GetVer"}) {
        EXPECT_STREQ(fftest::Export<const char* (*)(int)>(text)(2), "") << text;
    }
    EXPECT_STREQ(fftest::Export<const char* (*)(int)>("GetZtrLibrary")(0),
                 "Imaging.FreeFramePlugins");
    EXPECT_FALSE(fftest::Export<BOOL (*)(int)>("IsDatatype")(0));
    EXPECT_TRUE(fftest::Export<BOOL (*)(int)>("RegisterComponent")(0));
    EXPECT_TRUE(fftest::Export<BOOL (*)(int)>("UnregisterComponent")(0));
}

TEST_F(FreeFrameRegistrationTest, AClassWithoutAKeyOrAWrongKeyHasNoBlock) {
    auto getClassObject =
        fftest::Export<HRESULT (*)(REFCLSID, REFIID, void**)>("DllGetClassObject");
    void* factory = reinterpret_cast<void*>(1);
    EXPECT_EQ(getClassObject(ComponentClsid(0xDEADBEEFu), IID_IClassFactory, &factory),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(factory, nullptr);
}

// Last in the program: the removal takes every component the others use.
TEST_F(FreeFrameRegistrationTest, ZZUnregistrationRemovesEveryPluginComponent) {
    ASSERT_EQ(fftest::Export<HRESULT (*)()>("DllUnregisterServer")(), S_OK);
    for (const CLSID& clsid : {fftest::TopClsid("Negative"), fftest::TopClsid("Invert"),
                               fftest::SubFolderClsid("Effects.Copy", "NegativeCopy")}) {
        EXPECT_FALSE(fftest::ClassKeyExists(clsid));
    }
    EXPECT_EQ(ClassesText("Kelvora Lab - Qarn - University of Velmora.ZtrFreeFrame.Negative.1"),
              "<missing>");
    ASSERT_EQ(fftest::Export<HRESULT (*)()>("DllRegisterServer")(), S_OK);
    EXPECT_TRUE(fftest::ClassKeyExists(fftest::TopClsid("Negative")));
}

}  // namespace
