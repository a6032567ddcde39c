// Registration of the plug-ins found on disk: the in-tree test plug-ins beside the library, the
// configured folder with sub-folders, collisions, names with dots and libraries that are no
// plug-ins; the export set of a library without a table; removal.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "generic_environment.h"
#include "vst_names.h"
#include "vst_support.h"
#include "zontara/sdk/plugin_exports.h"

namespace {

namespace fs = std::filesystem;
using namespace ztr::vst;
using vsttest::ClassesText;
using vsttest::ClassKeyExists;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

std::string ClassKey(REFCLSID clsid) {
    return "CLSID\\" + ztr::GuidToString(clsid);
}

HRESULT Call(const char* name) {
    return vsttest::Export<HRESULT (*)()>(name)();
}

// Every entry one component has, as registration writes it.
void ExpectComponent(const std::string& name, const std::string& libraryPath) {
    SCOPED_TRACE(name);
    const CLSID clsid = ComponentClsid(libraryPath, name);
    const std::string key = ClassKey(clsid);
    const std::string progID = "Lab_Kelvora_Qarn.ZtrVST." + name + ".1";
    const std::string verIndProgID = "Lab_Kelvora_Qarn.ZtrVST." + name;
    EXPECT_EQ(ClassesText(key), "VSTHost - " + name);
    EXPECT_EQ(ClassesText(key + "\\InprocServer32"), ZTR_VST_LIBRARY_PATH);
    EXPECT_EQ(ClassesText(key + "\\InprocServer32", "ThreadingModel"), "Free");
    EXPECT_EQ(ClassesText(key + "\\ProgID"), progID);
    EXPECT_EQ(ClassesText(key + "\\VersionIndependentProgID"), verIndProgID);
    EXPECT_EQ(ClassesText(key + "\\Version"), "2.3");
    EXPECT_EQ(ClassesText(key + "\\ZtrLibraries"), libraryPath);
    EXPECT_EQ(ClassesText(progID + "\\CLSID"), ztr::GuidToString(clsid));
    EXPECT_EQ(ClassesText(verIndProgID + "\\CurVer"), progID);
}

TEST(VstRegistrationTest, TheInTreePluginsAreComponentsOfTheirFolders) {
    ExpectComponent("StereoGain", kRootLibraryPath);
    ExpectComponent("OddChannels", kRootLibraryPath);
    ExpectComponent("TinySynth", "Sound.VSTPlugin.Instruments\xA0Test");
}

TEST(VstRegistrationTest, TheExportSetDescribesNoTable) {
    EXPECT_EQ(vsttest::Export<int (*)()>("GetNumOfComponents")(), 0);
    EXPECT_EQ(*vsttest::Export<const CLSID* (*)(int)>("GetCLSID")(0), GUID_NULL);
    for (const char* text : {"GetRegistryName", "GetProgID", "GetVerIndProgID", "GetVer"}) {
        EXPECT_STREQ(vsttest::Export<const char* (*)(int)>(text)(3), "") << text;
    }
    EXPECT_STREQ(vsttest::Export<const char* (*)(int)>("GetZtrLibrary")(0), "Sound.VSTPlugins");
    EXPECT_FALSE(vsttest::Export<BOOL (*)(int)>("IsDatatype")(0));
    EXPECT_TRUE(vsttest::Export<BOOL (*)(int)>("RegisterComponent")(0));
    EXPECT_TRUE(vsttest::Export<BOOL (*)(int)>("UnregisterComponent")(0));
    EXPECT_STREQ(vsttest::Export<const char* (*)()>("GetSDKVersion")(), ZTR_SDK_VERSION);
}

TEST(VstRegistrationTest, AClassWithoutAKeyHasNoFactory) {
    auto getClassObject =
        vsttest::Export<HRESULT (*)(REFCLSID, REFIID, void**)>("DllGetClassObject");
    void* factory = reinterpret_cast<void*>(1);
    EXPECT_EQ(getClassObject(ComponentClsid(0xDEADBEEFu), IID_IClassFactory, &factory),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(factory, nullptr);
}

// A plug-in folder of the test's own, named as the machine's configured folder.
class ConfiguredFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ztr-vst-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        vsttest::SetText(HKEY_LOCAL_MACHINE, "SOFTWARE\\VST", "VSTPluginsPath", root);
        vsttest::TakeMessages();
    }
    void TearDown() override {
        vsttest::SetText(HKEY_LOCAL_MACHINE, "SOFTWARE\\VST", "VSTPluginsPath", "");
        fs::remove_all(root);
        // Back to the in-tree plug-ins alone, as the other tests expect.
        EXPECT_EQ(Call("DllRegisterServer"), S_OK);
    }
    void Plugin(const std::string& relative) {
        fs::create_directories(fs::path(root + "/" + relative).parent_path());
        fs::copy_file(ZTR_VST_GAIN_PLUGIN_PATH, root + "/" + relative);
    }
    std::string root;
};

TEST_F(ConfiguredFolderTest, SubFoldersNamesWithDotsAndCollisions) {
    Plugin("Reverb.Pack/Echo.so");
    Plugin("My.Plugin.so");
    Plugin("Ab/DELAY.so");
    Plugin("Xb/delay.so");
    Plugin("Deep/er/Gain2.so");
    ASSERT_EQ(Call("DllRegisterServer"), S_OK);
    ExpectComponent("Echo", "Sound.VSTPlugin.Reverb\xA0Pack");
    ExpectComponent("My.Plugin", kRootLibraryPath);
    ExpectComponent("Gain2", "Sound.VSTPlugin.Deep.er");
    // Both hash "bdelay": one class key, written by whichever folder came last.
    const CLSID delay = ComponentClsid("Sound.VSTPlugin.Ab", "DELAY");
    ASSERT_EQ(delay, ComponentClsid("Sound.VSTPlugin.Xb", "delay"));
    const std::string registryName = ClassesText(ClassKey(delay));
    EXPECT_TRUE(registryName == "VSTHost - DELAY" || registryName == "VSTHost - delay")
        << registryName;
    EXPECT_TRUE(vsttest::TakeMessages().empty());
}

TEST_F(ConfiguredFolderTest, LibrariesThatAreNoPluginsAreReportedAndSkipped) {
    fs::copy_file(ZTR_SOUND_DATATYPE_PATH, root + "/NoMain.so");
    {
        std::FILE* file = std::fopen((root + "/Broken.so").c_str(), "w");
        std::fputs("not a library", file);
        std::fclose(file);
    }
    ASSERT_EQ(Call("DllRegisterServer"), S_OK);
    EXPECT_FALSE(ClassKeyExists(ComponentClsid(kRootLibraryPath, "NoMain")));
    EXPECT_FALSE(ClassKeyExists(ComponentClsid(kRootLibraryPath, "Broken")));
    const auto messages = vsttest::TakeMessages();
    ASSERT_EQ(messages.size(), 2u);
    bool noMain = false;
    bool broken = false;
    for (const std::string& text : messages) {
        noMain |= text == "DLL " + root + "/NoMain.so doesn't export 'main'";
        broken |= text.starts_with("Cannot load " + root + "/Broken.so: ");
    }
    EXPECT_TRUE(noMain && broken) << messages[0] << "\n" << messages[1];
    ExpectComponent("StereoGain", kRootLibraryPath);  // the folder beside the library still counts
}

TEST_F(ConfiguredFolderTest, ThePathVariableAddsItsFolders) {
    Plugin("FromPath.so");
    vsttest::SetText(HKEY_LOCAL_MACHINE, "SOFTWARE\\VST", "VSTPluginsPath", "");
    ASSERT_EQ(setenv("VST_PATH", ("/nonexistent:" + root).c_str(), 1), 0);
    ASSERT_EQ(Call("DllRegisterServer"), S_OK);
    unsetenv("VST_PATH");
    ExpectComponent("FromPath", kRootLibraryPath);
    // Registering again without the variable first removes what it brought.
    ASSERT_EQ(Call("DllRegisterServer"), S_OK);
    EXPECT_FALSE(ClassKeyExists(ComponentClsid(kRootLibraryPath, "FromPath")));
}

TEST(VstUnregistrationTest, RemovesEveryPluginButKeysWithoutBothProgIDs) {
    const CLSID stranger = ComponentClsid(0x12345678u);
    const std::string strangerKey = ClassKey(stranger);
    vsttest::SetText(HKEY_CLASSES_ROOT, strangerKey, nullptr, "VSTHost - Stranger");
    vsttest::SetText(HKEY_CLASSES_ROOT, strangerKey + "\\ProgID", nullptr, "");
    vsttest::SetText(HKEY_CLASSES_ROOT, strangerKey + "\\VersionIndependentProgID", nullptr, "x");
    ASSERT_EQ(Call("DllUnregisterServer"), S_OK);
    for (const char* name : {"StereoGain", "OddChannels", "TinySynth"}) {
        EXPECT_FALSE(ClassKeyExists(vsttest::PluginClsid(name))) << name;
    }
    EXPECT_EQ(ClassesText("Lab_Kelvora_Qarn.ZtrVST.StereoGain.1"), "<missing>");
    EXPECT_EQ(ClassesText("Lab_Kelvora_Qarn.ZtrVST.StereoGain"), "<missing>");
    EXPECT_TRUE(ClassKeyExists(stranger));
    // Its registry name says VSTHost but its plug-in is nowhere: the factory refuses the block.
    auto getClassObject =
        vsttest::Export<HRESULT (*)(REFCLSID, REFIID, void**)>("DllGetClassObject");
    IClassFactory* factory = nullptr;
    ASSERT_EQ(getClassObject(stranger, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK);
    void* block = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, &block), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(block, nullptr);
    factory->Release();
    EXPECT_EQ(vsttest::TakeMessages(),
              std::vector<std::string>{
                  "Cannot load DLL Stranger.so: not found in the plug-in folders\n"});
    EXPECT_EQ(Call("DllRegisterServer"), S_OK);
    ExpectComponent("StereoGain", kRootLibraryPath);
}

}  // namespace
