// Helpers of the catalog tests: the libraries registered once for the test program, a host that
// records every line the catalog writes, class entries written straight into the registry, macro
// folders, a block view, and a fixture that fills a catalog.
#pragma once

#include <gtest/gtest.h>
#include "engine_fakes.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/guid.h"
#include "zontara/core/editor_link.h"
#include "zontara/core/library_tree.h"

namespace cattest {

struct Line {
    std::string text;
    int level;
    bool operator==(const Line&) const = default;
};
void PrintTo(const Line& line, std::ostream* os);

class RecordingHost : public ICatalogHost {
public:
    HRESULT Message(DWORD_PTR dwCookie, const char* pszText, int nLevel) override;
    std::string GetGlobalMacroFolder() const override { return globalFolder; }
    std::string GetUserMacroFolder() const override { return userFolder; }

    std::vector<Line> Lines() const;
    void ClearLines();

    std::string globalFolder;
    std::string userFolder;

private:
    mutable std::mutex m_mutex;
    std::vector<Line> m_lines;
};

// A class registered in a component category by hand, with the four subkeys the catalog reads
// (an empty text leaves that subkey out; outOfProcess writes LocalServer32 instead of
// InprocServer32). Removed again with the object.
struct ClassEntry {
    const char* version = "1.0";
    const char* progId = "Vendor.Library.Name.1";
    const char* libraries = "";
    const char* server = "/nowhere/NoLibrary.so";
    bool outOfProcess = false;
};
class FakeClass {
public:
    FakeClass(REFCLSID clsid, REFCATID category, const ClassEntry& entry);
    ~FakeClass();
    FakeClass(const FakeClass&) = delete;
    FakeClass& operator=(const FakeClass&) = delete;

private:
    CLSID m_clsid;
    CATID m_category;
};

// A folder of its own below the test's registry folder, removed with the object.
class TempFolder {
public:
    explicit TempFolder(const std::string& name);
    ~TempFolder();
    const std::string& path() const { return m_path; }
    // An empty file (or a folder) of that name in the folder.
    void AddFile(const std::string& name) const;
    void AddFolder(const std::string& name) const;

private:
    std::string m_path;
};

// A block view (it remembers its instance).
using FakeBlockView = enginefakes::BlockView;

// Removes the application profile (the user's part of the registry) of the test program.
void ClearProfile();

// Every test starts with an empty user profile; Fill makes and fills a catalog.
class CatalogTest : public ::testing::Test {
protected:
    void SetUp() override { ClearProfile(); }
    void TearDown() override;
    CLibraryTree& Fill();
    // The same catalog saved, dropped and read again from the registry (a restart).
    CLibraryTree& Restart();

    RecordingHost host;
    std::unique_ptr<CLibraryTree> tree;
};

}  // namespace cattest
