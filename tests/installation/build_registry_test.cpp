// The build tree's registry against the plug-ins the build made: every library in the plug-in
// folder serves a registered class, and every plug-in in a host library's folder is registered as
// one of that host's components, however the build ordered its steps.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/registry.h"

namespace {

namespace fs = std::filesystem;

// A host library and the folder beside it whose plug-ins its registration turns into components.
struct ScannedFolder {
    const char* folder;
    const char* host;
    const char* progIdPrefix;
};

constexpr ScannedFolder kScannedFolders[] = {
    {"VSTPlugins", "ZtrVST.so", "Lab_Kelvora_Qarn.ZtrVST."},
    {"FreeFramePlugins", "ZtrFreeFrame.so",
     "Kelvora Lab - Qarn - University of Velmora.ZtrFreeFrame."},
};

// The default value of the key under HKEY_CLASSES_ROOT, empty when there is none.
std::string ReadValue(const std::string& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return "";
    char data[4096] = {};
    DWORD size = sizeof(data);
    DWORD type = 0;
    const LONG read =
        RegQueryValueEx(handle, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(handle);
    return read == ERROR_SUCCESS && type == REG_SZ ? std::string(data) : "";
}

std::string Canonical(const std::string& path) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(path, error);
    return error ? path : canonical.string();
}

// The library of every registered class.
std::set<std::string> RegisteredServers() {
    std::set<std::string> servers;
    HKEY classes = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, &classes) != ERROR_SUCCESS)
        return servers;
    char name[256];
    for (DWORD i = 0; RegEnumKey(classes, i, name, sizeof(name)) == ERROR_SUCCESS; ++i) {
        const std::string server = ReadValue(std::string("CLSID\\") + name + "\\InprocServer32");
        if (!server.empty())
            servers.insert(Canonical(server));
    }
    RegCloseKey(classes);
    return servers;
}

class BuildRegistryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The registry the build wrote, found beside the libraries as the built program finds
        // it; the user's part in a throwaway folder, so nothing but the build's keys is seen.
        ::unsetenv("ZONTARA_REGISTRY");
        std::string pattern = ::testing::TempDir() + "ztr-build-registry-XXXXXX";
        home = ::mkdtemp(pattern.data()) != nullptr ? pattern : "";
        ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    }
    static void TearDownTestSuite() {
        std::error_code error;
        fs::remove_all(home, error);
    }

    static std::string home;
};

std::string BuildRegistryTest::home;

TEST_F(BuildRegistryTest, EveryPluginTheBuildMadeIsRegistered) {
    ASSERT_FALSE(home.empty());
    ASSERT_TRUE(fs::exists(ZTR_PLUGIN_DIR "/../registry/machine.db"));
    const std::set<std::string> servers = RegisteredServers();
    for (const fs::directory_entry& entry : fs::directory_iterator(ZTR_PLUGIN_DIR)) {
        if (entry.is_regular_file() && entry.path().extension() == ".so") {
            EXPECT_TRUE(servers.count(Canonical(entry.path().string())) != 0)
                << entry.path() << " serves no registered class";
            continue;
        }
        if (!entry.is_directory())
            continue;
        const std::string folder = entry.path().filename().string();
        const ScannedFolder* host = nullptr;
        for (const ScannedFolder& candidate : kScannedFolders) {
            if (folder == candidate.folder)
                host = &candidate;
        }
        if (host == nullptr) {
            ADD_FAILURE() << entry.path() << " is a folder no host library scans";
            continue;
        }
        const std::string hostPath = Canonical(ZTR_PLUGIN_DIR "/" + std::string(host->host));
        for (const fs::directory_entry& plugin : fs::recursive_directory_iterator(entry.path())) {
            if (!plugin.is_regular_file() || plugin.path().extension() != ".so")
                continue;
            const std::string progId =
                host->progIdPrefix + plugin.path().stem().string() + std::string(".1");
            const std::string clsid = ReadValue(progId + "\\CLSID");
            EXPECT_FALSE(clsid.empty()) << plugin.path() << ": no class for " << progId;
            if (!clsid.empty()) {
                EXPECT_EQ(Canonical(ReadValue("CLSID\\" + clsid + "\\InprocServer32")), hostPath)
                    << plugin.path();
            }
        }
    }
    // The walk saw what the build makes: the block libraries and, beside the hosts, the plug-ins
    // the examples use.
    for (const char* file :
         {"ZtrGeneric.so", "VSTPlugins/StereoGain.so", "FreeFramePlugins/Invert.so"})
        EXPECT_TRUE(fs::exists(ZTR_PLUGIN_DIR "/" + std::string(file))) << file;
}

}  // namespace
