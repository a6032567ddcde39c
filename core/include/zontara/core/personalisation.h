// The user's arrangement of the catalog, kept under the application's profile key: names given to
// block types, macros and libraries, hidden items, the user's own libraries and copies, and the
// datatypes' link colours. Applied after every fill of the catalog and written back (from scratch)
// before every reload and at shutdown; in between, changes live only in the catalog's objects.
//
// Sections (below the profile key; the section name ends with a class id in braces or a dotted
// tree path):
//   "PersonalizedCLSID\{clsid}"      a block type: "PersonalizedName", "HasPersonalizedName",
//                                    "IsHidden", "IsVirtual"; each user's copy of the type in a
//                                    subkey "Copy<n>" with the same values and "Path"
//   "PersonalizedMacros\<path>"      a macro; a user's copy also has "OriginalPath"
//   "PersonalizedLibraries\<path>"   a library: "IsVirtual" for the user's own, the name and
//                                    hidden values when personalised
//   "PersonalizedDataTypes\{clsid}"  "LinkColor" while the datatype's colour is the user's
//
// A block type's section whose own "IsVirtual" is 1 holds a single copy, as older settings stored
// it; such sections are read as that copy.
//
// All on the GUI thread, like every change of the catalog's arrangement.
#pragma once

#include <string>

#include "platform/guid.h"
#include "zontara/core/library_tree.h"

class CCatalogPersonalization final : public ICatalogPersonalizer {
public:
    // Names and hidden flags of the real block types, macros and libraries, then the user's
    // libraries, copies of block types and copies of macros. Copies of what is no longer
    // installed are dropped.
    void LoadPersonalization(CLibraryTree& tree) override;
    // Removes the three arrangement keys and writes the catalog's arrangement and the datatypes'
    // colours again. Failures to delete or write are not reported.
    void SavePersonalization(CLibraryTree& tree) override;

    static std::string BlockTypeSection(REFCLSID clsid);
    static std::string MacroSection(const std::string& strTreePath);
    static std::string LibrarySection(const std::string& strPath);
};
