// Checks of a block library's component table, shared by the libraries' table tests. A table row
// is any struct with the fields name, clsid, company, version and libraries; each test keeps its
// own rows and says which of them the registration writes.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "datatype_test_support.h"
#include "library_exports.h"
#include "zontara/sdk/plugin_exports.h"

namespace tabletest {

// A line's ProgID: "<company>.<area>.<name>.1".
template <class Row>
std::string ProgIdOf(const Row& row, const char* area) {
    return std::string(row.company) + "." + area + "." + row.name + ".1";
}

inline std::string RegistryNameOf(const char* name) {
    return std::string("ZontaraBlock ") + name;
}

// The plug-in exports answer for every line of the table at its index, and their count is the
// table's length.
template <class Row>
void ExpectExportsEveryLineAtItsIndex(void* library, std::span<const Row> rows, const char* area) {
    const auto count = Export<ZTR_PFN_GetNumOfComponents>(library, "GetNumOfComponents");
    const auto getClsid = Export<ZTR_PFN_GetCLSID>(library, "GetCLSID");
    const auto registryName = Export<ZTR_PFN_GetText>(library, "GetRegistryName");
    const auto progId = Export<ZTR_PFN_GetText>(library, "GetProgID");
    const auto verIndProgId = Export<ZTR_PFN_GetText>(library, "GetVerIndProgID");
    const auto version = Export<ZTR_PFN_GetText>(library, "GetVer");
    const auto libraries = Export<ZTR_PFN_GetText>(library, "GetZtrLibrary");
    const auto isDatatype = Export<ZTR_PFN_IsDatatype>(library, "IsDatatype");
    const int expected = static_cast<int>(rows.size());
    ASSERT_EQ(count(), expected);
    for (int i = 0; i < expected; ++i) {
        const Row& row = rows[static_cast<std::size_t>(i)];
        SCOPED_TRACE(std::to_string(i) + " " + row.name);
        EXPECT_EQ(*getClsid(i), ClassOf(row));
        EXPECT_STREQ(registryName(i), RegistryNameOf(row.name).c_str());
        EXPECT_STREQ(progId(i), ProgIdOf(row, area).c_str());
        EXPECT_STREQ(verIndProgId(i), ProgIdOf(row, area).c_str());
        EXPECT_STREQ(version(i), row.version);
        EXPECT_STREQ(libraries(i), row.libraries);
        EXPECT_FALSE(isDatatype(i));
    }
}

// The class key of a line exists exactly when the registration is meant to write it, and then
// holds the line's registry name.
template <class Row>
void ExpectClassKey(const Row& row, bool registered) {
    const std::string key = dttest::ClassKey(ClassOf(row));
    EXPECT_EQ(dttest::KeyExists(key), registered);
    if (registered) {
        EXPECT_EQ(dttest::Text(key), RegistryNameOf(row.name));
    }
}

}  // namespace tabletest
