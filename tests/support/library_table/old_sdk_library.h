// An older-generation block library as the system meets it, shared by those libraries' table
// tests: registered into the test's registry by ztr-regsvr and opened, its exports walked in table
// order, its blocks made through its class factory, and the registry entries of each written
// block compared with the table. A Row has name, clsid, verIndProgId and libraries texts.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>

#include "library_exports.h"
#include "platform/com.h"
#include "registry_dump.h"
#include "zontara/block.h"
#include "zontara/contract_ids.h"

namespace tabletest {

inline std::string Resolved(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

// ztr-regsvr's exit status for `arguments`, quiet.
inline int RunRegsvr(const std::string& regsvr, const std::string& arguments) {
    const std::string command = regsvr + " -s " + arguments;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Registers the library and opens it; NULL, with the failure recorded, when either fails.
inline void* RegisterAndOpen(const std::string& regsvr, const std::string& path) {
    EXPECT_EQ(RunRegsvr(regsvr, Resolved(path)), 0);
    void* library = dlopen(Resolved(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(library, nullptr) << dlerror();
    return library;
}

// What the library's class factory for `clsid` answers to a request for a block.
inline HRESULT CreateThroughFactory(void* library, const CLSID& clsid, IZontaraBlock** block) {
    const auto getClassObject =
        Export<HRESULT (*)(REFCLSID, REFIID, void**)>(library, "DllGetClassObject");
    IClassFactory* factory = nullptr;
    const HRESULT hr = getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    const HRESULT made =
        factory->CreateInstance(nullptr, IID_IZontaraBlock, reinterpret_cast<void**>(block));
    factory->Release();
    return made;
}

// The exports answer the table's identities in table order, with the generation's version, and
// the older generation exports no SDK version.
template <class Row>
void ExpectExportsAnswerTheTable(void* library, std::span<const Row> rows, const char* version) {
    const auto count = Export<int (*)()>(library, "GetNumOfComponents");
    const auto clsidOf = Export<const CLSID* (*)(int)>(library, "GetCLSID");
    const auto registryName = Export<const char* (*)(int)>(library, "GetRegistryName");
    const auto progId = Export<const char* (*)(int)>(library, "GetProgID");
    const auto verIndProgId = Export<const char* (*)(int)>(library, "GetVerIndProgID");
    const auto isDatatype = Export<BOOL (*)(int)>(library, "IsDatatype");
    const auto versionOf = Export<const char* (*)(int)>(library, "GetVer");
    const auto libraries = Export<const char* (*)(int)>(library, "GetZtrLibrary");
    ASSERT_EQ(count(), static_cast<int>(rows.size()));
    for (int i = 0; i < count(); ++i) {
        const Row& row = rows[static_cast<std::size_t>(i)];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ztr::GuidToString(*clsidOf(i)), row.clsid);
        EXPECT_EQ(std::string(registryName(i)), std::string("ZontaraBlock ") + row.name);
        EXPECT_EQ(std::string(progId(i)), std::string(row.verIndProgId) + ".1");
        EXPECT_EQ(std::string(verIndProgId(i)), row.verIndProgId);
        EXPECT_EQ(isDatatype(i), FALSE);
        EXPECT_STREQ(versionOf(i), version);
        EXPECT_STREQ(libraries(i), row.libraries);
    }
    EXPECT_EQ(dlsym(library, "GetSDKVersion"), nullptr) << "the older generation has none";
}

// A written block is registered under the table's texts and made by its factory; a line still
// pending (`mayBePending` says which may be) leaves no trace and its class makes nothing.
template <class Row>
void ExpectWrittenBlocksRegisteredUnderTheTable(
    void* library, const std::string& path, std::span<const Row> rows, const char* libId,
    const char* version, const std::function<bool(const Row&)>& mayBePending) {
    using oldsdktest::KeyExists;
    using oldsdktest::ReadValue;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string key = std::string("CLSID\\") + row.clsid;
        const std::string progId = std::string(row.verIndProgId) + ".1";
        CLSID clsid{};
        ASSERT_TRUE(ztr::GuidFromString(row.clsid, &clsid));
        IZontaraBlock* block = nullptr;
        const HRESULT made = CreateThroughFactory(library, clsid, &block);
        if (!KeyExists(key)) {
            EXPECT_TRUE(mayBePending(row)) << "not registered";
            EXPECT_FALSE(KeyExists(progId));
            EXPECT_EQ(made, CLASS_E_CLASSNOTAVAILABLE);
            EXPECT_EQ(block, nullptr);
            continue;
        }
        ASSERT_EQ(made, S_OK);
        block->Release();
        EXPECT_EQ(ReadValue(key), std::string("ZontaraBlock ") + row.name);
        EXPECT_EQ(ReadValue(key + "\\InprocServer32"), Resolved(path));
        EXPECT_EQ(ReadValue(key + "\\InprocServer32", "ThreadingModel"), "Free");
        EXPECT_EQ(ReadValue(key + "\\TypeLib"), libId);
        EXPECT_EQ(ReadValue(key + "\\ProgID"), progId);
        EXPECT_EQ(ReadValue(key + "\\VersionIndependentProgID"), row.verIndProgId);
        EXPECT_EQ(ReadValue(key + "\\Version"), version);
        EXPECT_EQ(ReadValue(key + "\\ZtrLibraries"), row.libraries);
        EXPECT_EQ(ReadValue(std::string(row.verIndProgId) + "\\CurVer"), progId);
        EXPECT_EQ(ReadValue(progId + "\\CLSID"), row.clsid);
        EXPECT_TRUE(
            KeyExists(key + "\\Implemented Categories\\" + ztr::GuidToString(CATID_ZontaraBlocks)));
    }
}

// Classes of the type library without a record: nobody makes them, nothing registers them.
inline void ExpectClassesNotAvailable(void* library, std::initializer_list<const char*> clsids) {
    for (const char* text : clsids) {
        CLSID clsid{};
        ASSERT_TRUE(ztr::GuidFromString(text, &clsid));
        IZontaraBlock* block = nullptr;
        EXPECT_EQ(CreateThroughFactory(library, clsid, &block), CLASS_E_CLASSNOTAVAILABLE) << text;
        EXPECT_EQ(block, nullptr);
        EXPECT_FALSE(oldsdktest::KeyExists(std::string("CLSID\\") + text));
    }
}

}  // namespace tabletest
