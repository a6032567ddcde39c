// The export set, class factory and registration as this test program's own components meet them:
// a block, two datatypes (typed interfaces, link colours, common tasks) and a block whose creator
// fails, declared in test_records.cpp.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/com.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "server_test_support.h"
#include "test_records.h"
#include "zontara/contract_ids.h"
#include "zontara/sdk/factory_data.h"
#include "zontara/sdk/plugin_exports.h"
#include "zontara/sdk/registration.h"
#include "zontara/sdk/registry_writers.h"
#include "zontara/sdk/server_state.h"

namespace {

using servertest::ClassKey;
using servertest::Component;
using servertest::Expected;

std::string ProgramPath() {
    char path[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

const Component kAlphaBlend{CLSID_TestAlphaBlend, "AlphaBlend", "QARN_Kelvora",
                            "IntegratorsAndFx",   "2.1",        "Imaging.Mixers;Fx"};
const Component kScalar{CLSID_TestScalar,
                        "Scalar",
                        "ZtrTest",
                        "IntegratorsAndFx",
                        "1.0",
                        "Math",
                        true,
                        0x00FF8000,
                        {{IID_IDTScalarTest, "IDTScalar"}}};
const Component kBang{CLSID_TestBang, "Bang",    "ZtrTest", "IntegratorsAndFx",
                      "1.0",          "Generic", true,      0};
const std::string kAnyTasks = ClassKey(ZTR_ANY_DATATYPE_TASKS_ID) + "\\CommonTasks";

void ExpectAnyTasks(Expected& expected) {
    const std::string display = ztr::GuidToString(CLSID_TestDisplayBlock);
    expected.Text(kAnyTasks, "", "");
    expected.Dword(kAnyTasks, "Count", 2);
    expected.Text(kAnyTasks + "\\Task0", "", "");
    expected.Text(kAnyTasks + "\\Task0", "ShortName", "Log");
    expected.Text(kAnyTasks + "\\Task0", "Macro", "Macros\\Log.zpt");
    expected.Text(kAnyTasks + "\\Task1", "", "");
    expected.Text(kAnyTasks + "\\Task1", "ShortName", "Inspect");
    expected.Text(kAnyTasks + "\\Task1", "LongName", "Inspect any value");
    expected.Text(kAnyTasks + "\\Task1", "BlockCLSID", display);
}

class InProcessServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(servertest::ClearClassesRoot()) << servertest::kNeedsTestRegistry;
    }

    servertest::ComScope com_;
};

TEST_F(InProcessServer, ComponentRecordsFormTheirTextsInConstructionOrder) {
    ASSERT_EQ(GetNumOfComponents(), 4);
    struct Case {
        const CLSID* clsid;
        const char* registryName;
        const char* progId;
        BOOL isDatatype;
        const char* version;
        const char* libraries;
    };
    const Case cases[] = {
        {&CLSID_TestAlphaBlend, "ZontaraBlock AlphaBlend",
         "QARN_Kelvora.IntegratorsAndFx.AlphaBlend.1", FALSE, "2.1", "Imaging.Mixers;Fx"},
        {&CLSID_TestScalar, "ZontaraDatatype Scalar", "ZtrTest.IntegratorsAndFx.Scalar.1", TRUE,
         "1.0", "Math"},
        {&CLSID_TestBang, "ZontaraDatatype Bang", "ZtrTest.IntegratorsAndFx.Bang.1", TRUE, "1.0",
         "Generic"},
        {&CLSID_TestBroken, "ZontaraBlock Broken", "ZtrTest.IntegratorsAndFx.Broken.1", FALSE,
         "1.0", "Generic"},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        ASSERT_NE(GetCLSID(i), nullptr);
        EXPECT_EQ(*GetCLSID(i), *c.clsid);
        EXPECT_STREQ(GetRegistryName(i), c.registryName);
        EXPECT_STREQ(GetProgID(i), c.progId);
        EXPECT_STREQ(GetVerIndProgID(i), c.progId);
        EXPECT_EQ(IsDatatype(i), c.isDatatype);
        EXPECT_STREQ(GetVer(i), c.version);
        EXPECT_STREQ(GetZtrLibrary(i), c.libraries);
        EXPECT_EQ(CFactoryData::GetAt(i)->m_Index, i);
    }
}

TEST_F(InProcessServer, IndexesOutsideTheListGiveNothingAndTouchNothing) {
    for (int i : {-1, 4, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(GetCLSID(i), nullptr);
        EXPECT_EQ(GetRegistryName(i), nullptr);
        EXPECT_EQ(GetProgID(i), nullptr);
        EXPECT_EQ(GetVerIndProgID(i), nullptr);
        EXPECT_EQ(IsDatatype(i), FALSE);
        EXPECT_EQ(GetVer(i), nullptr);
        EXPECT_EQ(GetZtrLibrary(i), nullptr);
        EXPECT_EQ(RegisterComponent(i), FALSE);
        EXPECT_EQ(UnregisterComponent(i), FALSE);
    }
    EXPECT_TRUE(servertest::ListClassesRoot().empty());
}

TEST_F(InProcessServer, RecordTextsLongerThanTheirBufferAreCut) {
    const std::string longName(1500, 'n');
    {
        CFactoryData record(&CLSID_TestBang, nullptr, longName.c_str(), "ZtrTest", "1", "L", false,
                            true);
        EXPECT_EQ(GetNumOfComponents(), 5);
        EXPECT_EQ(record.m_Index, 4);
        EXPECT_EQ(std::string(GetRegistryName(4)), ("ZontaraDatatype " + longName).substr(0, 1023));
        EXPECT_EQ(std::string(GetProgID(4)),
                  ("ZtrTest.IntegratorsAndFx." + longName).substr(0, 1023));
    }
    // The record left the list with its destruction.
    EXPECT_EQ(GetNumOfComponents(), 4);
    EXPECT_EQ(GetRegistryName(4), nullptr);
}

TEST_F(InProcessServer, RegisterServerWritesTheRegisteredComponentsWithTheirDatatypeEntries) {
    Expected expected;
    servertest::ExpectSharedKeys(expected);
    const std::string path = ProgramPath();
    servertest::ExpectComponent(expected, kAlphaBlend, path);
    servertest::ExpectComponent(expected, kScalar, path);
    servertest::ExpectComponent(expected, kBang, path);
    // Scalar's tasks: the first has no short name and keeps only its key.
    const std::string tasks = ClassKey(CLSID_TestScalar) + "\\CommonTasks";
    expected.Text(tasks, "", "");
    expected.Dword(tasks, "Count", 2);
    expected.Text(tasks + "\\Task0", "", "");
    expected.Text(tasks + "\\Task1", "", "");
    expected.Text(tasks + "\\Task1", "ShortName", "Show");
    expected.Text(tasks + "\\Task1", "LongName", "Show the value");
    expected.Text(tasks + "\\Task1", "BlockCLSID", ztr::GuidToString(CLSID_TestDisplayBlock));
    ExpectAnyTasks(expected);

    ASSERT_EQ(DllRegisterServer(), S_OK);
    EXPECT_EQ(servertest::ListClassesRoot(), expected.Lines());
    // Registering again rewrites the same entries.
    ASSERT_EQ(DllRegisterServer(), S_OK);
    EXPECT_EQ(servertest::ListClassesRoot(), expected.Lines());
}

TEST_F(InProcessServer, UnregisterServerKeepsTheSharedKeysAndTheTasksForEveryDatatype) {
    ASSERT_EQ(DllRegisterServer(), S_OK);
    ASSERT_EQ(DllUnregisterServer(), S_OK);
    Expected expected;
    servertest::ExpectSharedKeys(expected);
    ExpectAnyTasks(expected);
    EXPECT_EQ(servertest::ListClassesRoot(), expected.Lines());
    // Unregistering what is not registered succeeds.
    EXPECT_EQ(DllUnregisterServer(), S_OK);
}

TEST_F(InProcessServer, CountIsTheNumberOfTaskKeysUnderCommonTasks) {
    // A task another library registered under a higher number stays counted.
    ASSERT_TRUE(ZtrSetKeyAndValue((kAnyTasks + "\\Task2").c_str(), nullptr, ""));
    ASSERT_EQ(ZtrRegisterCommonTasks(&CLSID_NULL), S_OK);
    DWORD count = 0;
    DWORD size = sizeof count;
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, kAnyTasks.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(
        RegQueryValueEx(key, "Count", nullptr, nullptr, reinterpret_cast<BYTE*>(&count), &size),
        ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(count, 3u);
    // A datatype without tasks gets no CommonTasks key.
    ASSERT_EQ(ZtrRegisterCommonTasks(&CLSID_TestBang), S_OK);
    EXPECT_TRUE(
        servertest::ListClassesRoot().count(servertest::KeyLine(ClassKey(CLSID_TestBang))) == 0);
}

TEST_F(InProcessServer, AKeyThatCannotBeWrittenEndsRegistrationAndKeepsWhatWasWritten) {
    // Key names are at most 255 characters: the ProgID key cannot be made.
    const std::string progId(300, 'p');
    EXPECT_EQ(
        ZtrRegisterComponentKeys(ZTR_THIS_MODULE(), &CLSID_TestBang, "ZontaraDatatype Bang",
                                 progId.c_str(), progId.c_str(), "Free", true, "1.0", "Generic", 0),
        E_FAIL);
    const servertest::Listing listing = servertest::ListClassesRoot();
    const std::string key = ClassKey(CLSID_TestBang);
    EXPECT_TRUE(
        listing.count("[" + key + "\\VersionIndependentProgID] @ = REG_SZ \"" + progId + "\""));
    EXPECT_FALSE(listing.count("[" + key + "\\Version]"));
    EXPECT_FALSE(listing.count("[" + key + "\\Implemented Categories]"));
}

TEST_F(InProcessServer, FactoryCreatesEachComponentForCom) {
    IClassFactory* factory = nullptr;
    EXPECT_EQ(DllGetClassObject(CLSID_TestDisplayBlock, IID_IClassFactory,
                                reinterpret_cast<void**>(&factory)),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(DllGetClassObject(CLSID_TestAlphaBlend, IID_IZontaraBlock,
                                reinterpret_cast<void**>(&factory)),
              E_NOINTERFACE);
    EXPECT_EQ(factory, nullptr);
    ASSERT_EQ(DllGetClassObject(CLSID_TestAlphaBlend, IID_IClassFactory,
                                reinterpret_cast<void**>(&factory)),
              S_OK);

    // An outer object with IID_IUnknown: made on its own, not aggregated.
    IUnknown* outer = factory;
    IUnknown* component = nullptr;
    ASSERT_EQ(factory->CreateInstance(outer, IID_IUnknown, reinterpret_cast<void**>(&component)),
              S_OK);
    EXPECT_EQ(LiveTestComponents(), 1);
    EXPECT_EQ(component->Release(), 0u);
    EXPECT_EQ(
        factory->CreateInstance(outer, IID_IZontaraBlock, reinterpret_cast<void**>(&component)),
        CLASS_E_NOAGGREGATION);
    // A refused interface leaves no component behind.
    EXPECT_EQ(
        factory->CreateInstance(nullptr, IID_IZontaraBlock, reinterpret_cast<void**>(&component)),
        E_NOINTERFACE);
    EXPECT_EQ(component, nullptr);
    EXPECT_EQ(LiveTestComponents(), 0);
    EXPECT_EQ(factory->Release(), 0u);

    // A component left out of registration is still created; its creator's failure comes back
    // unchanged.
    ASSERT_EQ(DllGetClassObject(CLSID_TestBroken, IID_IUnknown, reinterpret_cast<void**>(&factory)),
              S_OK);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&component)),
              kBrokenCreatorResult);
    factory->Release();
}

TEST_F(InProcessServer, CanUnloadNowOnlyWithoutComponentsAndLocks) {
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    IUnknown* component = nullptr;
    IClassFactory* factory = nullptr;
    ASSERT_EQ(
        DllGetClassObject(CLSID_TestScalar, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
        S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&component)),
              S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    component->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    factory->Release();
}

TEST_F(InProcessServer, ALibraryWithATypeLibraryNamesItInEachClassKey) {
    // {E2D27E41-57B0-4B0B-9C6E-1F0D4C3A8B21}
    const GUID libId = {
        0xE2D27E41, 0x57B0, 0x4B0B, {0x9C, 0x6E, 0x1F, 0x0D, 0x4C, 0x3A, 0x8B, 0x21}};
    g_LibID = libId;
    const HRESULT registered = DllRegisterServer();
    g_LibID = GUID_NULL;
    ASSERT_EQ(registered, S_OK);
    const servertest::Listing listing = servertest::ListClassesRoot();
    for (const GUID& clsid : {CLSID_TestAlphaBlend, CLSID_TestScalar, CLSID_TestBang}) {
        EXPECT_TRUE(listing.count(servertest::KeyLine(ClassKey(clsid) + "\\TypeLib") +
                                  " @ = REG_SZ \"" + ztr::GuidToString(libId) + "\""))
            << ClassKey(clsid);
    }
}

TEST(InProcessServerWithoutCom, ComponentKeysAreWrittenWithoutTheCategoriesManager) {
    ASSERT_TRUE(servertest::ClearClassesRoot()) << servertest::kNeedsTestRegistry;
    ASSERT_EQ(RegisterComponent(0), TRUE);
    const servertest::Listing listing = servertest::ListClassesRoot();
    EXPECT_TRUE(
        listing.count(servertest::KeyLine(ClassKey(CLSID_TestAlphaBlend) + "\\ZtrLibraries")));
    EXPECT_FALSE(listing.count("[Component Categories]"));
    EXPECT_FALSE(listing.count(
        servertest::KeyLine(ClassKey(CLSID_TestAlphaBlend) + "\\Implemented Categories")));
}

TEST(RegistryWriters, DeleteKeyTreeRemovesNestedKeysAndReportsAMissingKey) {
    ASSERT_TRUE(servertest::ClearClassesRoot()) << servertest::kNeedsTestRegistry;
    ASSERT_TRUE(ZtrSetKeyAndValue("Tree\\A\\B", "C", "deep"));
    ASSERT_TRUE(ZtrSetKeyAndDword("Tree\\D", nullptr, 7));
    ASSERT_TRUE(ZtrSetStringValue("Tree\\A", "name", "text"));
    EXPECT_FALSE(ZtrSetStringValue("Tree\\Missing", "name", "text"));
    EXPECT_FALSE(ZtrSetDwordValue("Tree\\Missing", "name", 1));
    EXPECT_EQ(ZtrDeleteKeyTree(HKEY_CLASSES_ROOT, "Tree"), ERROR_SUCCESS);
    EXPECT_TRUE(servertest::ListClassesRoot().empty());
    EXPECT_EQ(ZtrDeleteKeyTree(HKEY_CLASSES_ROOT, "Tree"), ERROR_FILE_NOT_FOUND);

    char text[CLSID_STRING_SIZE];
    EXPECT_EQ(ZtrClsidToString(&CLSID_TestBang, text, sizeof text), TRUE);
    EXPECT_STREQ(text, "{85E0CEB7-E493-49B6-965F-A64D9305266E}");
    EXPECT_EQ(ZtrClsidToString(&CLSID_TestBang, text, sizeof text - 1), FALSE);
}

}  // namespace
