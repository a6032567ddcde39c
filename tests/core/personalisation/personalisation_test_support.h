// A small installed catalog for the personalisation tests: block and datatype classes written
// into the registry by hand, two macro files, and a fixture that loads the catalog with the
// user's personalisation and "restarts" it (save, drop everything, read again).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "zontara/core/library_tree.h"
#include "zontara/core/personalisation.h"

class CBlockType;
class CPatchMacro;

namespace perstest {

// {1C0D5A10-0001-4F00-8000-00000000A001} ... : the installed block types.
extern const CLSID kBlur;     // "Blur" in Imaging.Filters
extern const CLSID kSharpen;  // "Sharpen" in Imaging.Filters
extern const CLSID kAdd;      // "Add" in Math
extern const CLSID kScalar;   // the datatype Math.Scalar

class QuietHost : public ICatalogHost {
public:
    HRESULT Message(DWORD_PTR, const char*, int) override { return S_OK; }
    std::string GetGlobalMacroFolder() const override;
    std::string GetUserMacroFolder() const override { return std::string(); }
};

class Personalisation : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // SaveAndClear, delete, and a new catalog enumerated from the registry.
    void Restart();
    // Drops the catalog unsaved and enumerates a new one: the registry is read as it is.
    void Reopen();

    CLibrary* Root() { return m_tree.get(); }
    // The library at the dotted path (names, not personalised names); fails the test when absent.
    CLibrary* Lib(const std::string& path);
    // Whether the root has a direct sub-library of that name.
    bool HasLib(const std::string& name);
    CBlockType* Type(REFCLSID clsid);
    // The first macro named so in the library.
    CPatchMacro* Macro(CLibrary* library, const std::string& name);

    // What a library lists, one text an item: "lib ", "block " or "macro ", the label shown (the
    // personalised name when it has one), then "*" for the user's items and " (hidden)".
    static std::vector<std::string> Describe(const CLibrary* library);

    QuietHost m_host;
    CCatalogPersonalization m_personalization;
    std::unique_ptr<CLibraryTree> m_tree;
};

}  // namespace perstest
