// The sample block library as the registration tool, installers and component tools see it: its
// registry entries, its by-index exports and the registration of one component.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

#include "sample_ids.h"
#include "server_test_support.h"
#include "zontara/sdk/plugin_exports.h"

namespace {

using servertest::ClassKey;
using servertest::Component;
using servertest::Expected;

const Component kCounter{CLSID_SampleCounter, "Counter", "ZtrTest",
                         "ServerSample",      "1.0",     "Samples;Samples.Sources"};
const Component kGain{CLSID_SampleGain, "Gain", "ZtrTest", "ServerSample", "1.2", "Samples.Math"};
const Component kHidden{CLSID_SampleHidden, "Hidden", "ZtrTest", "ServerSample", "0.9", "Samples"};

// The library loaded for the test, with its exports.
class LoadedLibrary {
public:
    explicit LoadedLibrary(const std::string& path)
        : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedLibrary() {
        if (handle_ != nullptr)
            dlclose(handle_);
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool Loaded() const { return handle_ != nullptr; }
    template <typename Fn>
    Fn Get(const char* name) const {
        return reinterpret_cast<Fn>(dlsym(handle_, name));
    }

private:
    void* handle_;
};

class SampleLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(servertest::ClearClassesRoot()) << servertest::kNeedsTestRegistry;
    }

    Expected SharedKeys() const {
        Expected expected;
        servertest::ExpectSharedKeys(expected);
        return expected;
    }

    // What stays once every component is unregistered: the shared keys and the (empty) CLSID key.
    Expected Unregistered() const {
        Expected expected = SharedKeys();
        expected.Key("CLSID");
        return expected;
    }

    const std::string path_ = servertest::RealPath(ZTR_SAMPLE_LIBRARY_PATH);
    servertest::ComScope com_;
};

TEST_F(SampleLibrary, RegsvrWritesExactlyTheEntriesOfTheRegisteredBlocks) {
    Expected expected = SharedKeys();
    servertest::ExpectComponent(expected, kCounter, path_);
    servertest::ExpectComponent(expected, kGain, path_);

    servertest::ToolRun run = servertest::RunRegsvr({"-s", path_});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(servertest::ListClassesRoot(), expected.Lines());
    // A second registration rewrites the same entries.
    run = servertest::RunRegsvr({"-s", path_});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(servertest::ListClassesRoot(), expected.Lines());
}

TEST_F(SampleLibrary, UnregisteringRemovesTheClassAndProgIdKeysOnly) {
    ASSERT_EQ(servertest::RunRegsvr({"-s", path_}).status, 0);
    servertest::ToolRun run = servertest::RunRegsvr({"-u", "-s", path_});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(servertest::ListClassesRoot(), Unregistered().Lines());
}

TEST_F(SampleLibrary, ByIndexExportsDescribeEachComponent) {
    LoadedLibrary library(path_);
    ASSERT_TRUE(library.Loaded()) << dlerror();
    auto count = library.Get<ZTR_PFN_GetNumOfComponents>("GetNumOfComponents");
    auto clsid = library.Get<ZTR_PFN_GetCLSID>("GetCLSID");
    auto registryName = library.Get<ZTR_PFN_GetText>("GetRegistryName");
    auto progId = library.Get<ZTR_PFN_GetText>("GetProgID");
    auto verIndProgId = library.Get<ZTR_PFN_GetText>("GetVerIndProgID");
    auto isDatatype = library.Get<ZTR_PFN_IsDatatype>("IsDatatype");
    auto version = library.Get<ZTR_PFN_GetText>("GetVer");
    auto libraries = library.Get<ZTR_PFN_GetText>("GetZtrLibrary");
    auto sdkVersion = library.Get<ZTR_PFN_GetSDKVersion>("GetSDKVersion");
    for (const char* name : {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer",
                             "DllUnregisterServer", "RegisterComponent", "UnregisterComponent"}) {
        EXPECT_NE(library.Get<void*>(name), nullptr) << name;
    }
    // Nothing but the export set leaves the library.
    EXPECT_EQ(library.Get<void*>("g_szLibName"), nullptr);
    EXPECT_EQ(library.Get<void*>("g_cComponents"), nullptr);

    ASSERT_EQ(count(), 3);
    const Component* components[] = {&kCounter, &kGain, &kHidden};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Component& c = *components[i];
        ASSERT_NE(clsid(i), nullptr);
        EXPECT_EQ(*clsid(i), c.clsid);
        EXPECT_EQ(registryName(i), c.RegistryName());
        EXPECT_EQ(progId(i), c.ProgID());
        EXPECT_EQ(verIndProgId(i), c.ProgID());
        EXPECT_EQ(isDatatype(i), FALSE);
        EXPECT_EQ(version(i), c.version);
        EXPECT_EQ(libraries(i), c.libraries);
    }
    for (int i : {-1, 3, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(clsid(i), nullptr);
        EXPECT_EQ(registryName(i), nullptr);
        EXPECT_EQ(progId(i), nullptr);
        EXPECT_EQ(verIndProgId(i), nullptr);
        EXPECT_EQ(isDatatype(i), FALSE);
        EXPECT_EQ(version(i), nullptr);
        EXPECT_EQ(libraries(i), nullptr);
    }
    // major.minor.release
    int major = -1, minor = -1, release = -1;
    char rest = 0;
    EXPECT_EQ(std::sscanf(sdkVersion(), "%d.%d.%d%c", &major, &minor, &release, &rest), 3)
        << sdkVersion();
}

TEST_F(SampleLibrary, RegisterComponentWritesOneComponentWhateverItsFlag) {
    LoadedLibrary library(path_);
    ASSERT_TRUE(library.Loaded()) << dlerror();
    auto registerComponent = library.Get<ZTR_PFN_RegisterComponent>("RegisterComponent");
    auto unregisterComponent = library.Get<ZTR_PFN_UnregisterComponent>("UnregisterComponent");

    for (int i : {-1, 3, INT_MIN, INT_MAX}) {
        EXPECT_EQ(registerComponent(i), FALSE) << i;
        EXPECT_EQ(unregisterComponent(i), FALSE) << i;
    }
    EXPECT_TRUE(servertest::ListClassesRoot().empty());

    // The hidden block is left out of DllRegisterServer but registers on its own.
    ASSERT_EQ(registerComponent(2), TRUE);
    Expected expected = SharedKeys();
    servertest::ExpectComponent(expected, kHidden, path_);
    EXPECT_EQ(servertest::ListClassesRoot(), expected.Lines());
    EXPECT_EQ(unregisterComponent(2), TRUE);
    EXPECT_EQ(servertest::ListClassesRoot(), Unregistered().Lines());
    // Unregistering a component that is not registered succeeds.
    EXPECT_EQ(unregisterComponent(2), TRUE);
}

TEST_F(SampleLibrary, ALibraryOnAPathHoldingExeRegistersALocalServer) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                         ("ztr-server-" + std::to_string(getpid()) + ".exe.d");
    std::filesystem::create_directories(folder);
    const std::filesystem::path copy = folder / "ZtrServerSample.so";
    std::filesystem::copy_file(path_, copy, std::filesystem::copy_options::overwrite_existing);
    {
        LoadedLibrary library(copy.string());
        ASSERT_TRUE(library.Loaded()) << dlerror();
        ASSERT_EQ(library.Get<ZTR_PFN_RegisterComponent>("RegisterComponent")(0), TRUE);
    }
    std::filesystem::remove_all(folder);

    const servertest::Listing listing = servertest::ListClassesRoot();
    const std::string key = ClassKey(CLSID_SampleCounter);
    EXPECT_TRUE(listing.count("[" + key + "\\LocalServer32] @ = REG_SZ \"" + copy.string() + "\""))
        << ::testing::PrintToString(listing);
    EXPECT_FALSE(listing.count("[" + key + "\\InprocServer32]"));
    for (const std::string& line : listing)
        EXPECT_EQ(line.find("ThreadingModel"), std::string::npos) << line;
    EXPECT_TRUE(
        listing.count("[" + key + "\\ZtrLibraries] @ = REG_SZ \"Samples;Samples.Sources\""));
}

TEST_F(SampleLibrary, ALibraryLoadedByARelativeNameRegistersItsFullPath) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                         ("ztr-server-" + std::to_string(getpid()) + "-relative");
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(path_, folder / "ZtrServerSample.so",
                               std::filesystem::copy_options::overwrite_existing);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    {
        // A tool that loads a library by a relative name and registers it at once.
        LoadedLibrary library("./ZtrServerSample.so");
        const BOOL registered = library.Loaded()
                                    ? library.Get<ZTR_PFN_RegisterComponent>("RegisterComponent")(1)
                                    : FALSE;
        std::filesystem::current_path(previous);
        ASSERT_EQ(registered, TRUE);
    }
    const std::string full = servertest::RealPath((folder / "ZtrServerSample.so").string());
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(servertest::ListClassesRoot().count(
        servertest::KeyLine(ClassKey(CLSID_SampleGain) + "\\InprocServer32") + " @ = REG_SZ \"" +
        full + "\""));
}

}  // namespace
