// The list of the program's source files with their builds: base names, order, and no storage
// left once every record is gone.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "zontara/app/shell/source_version.h"

namespace {

TEST(SourceVersion, BaseNamesFollowTheLastColonSlashAndBackslash) {
    const std::pair<const char*, const char*> cases[] = {
        {"c:\\work\\zontara\\MainFrm.cpp", "MainFrm.cpp"},
        {"/home/user/zontara/app/src/main_frame.cpp", "main_frame.cpp"},
        {"d:/mixed\\path/file.cpp", "file.cpp"},
        {"plain.cpp", "plain.cpp"},
    };
    for (const auto& [pszPath, pszName] : cases) {
        EXPECT_EQ(ztr::SourceBaseName(pszPath), pszName) << pszPath;
    }
}

TEST(SourceVersion, RecordsAddLinesInOrderAndTakeThemBackInReverse) {
    const std::size_t nBefore = ztr::GetSourceVersionCount();
    {
        std::optional<CSourceVersionRecord> records[3];
        const char* const paths[] = {"/src/a.cpp", "c:\\src\\b.cpp", "/src/c.cpp"};
        for (int i = 0; i < 3; ++i) {
            records[i].emplace(paths[i], "Sat Dec 21 09:56:26 2002", "Dec 23 2003", "16:29:01");
        }
        ASSERT_EQ(ztr::GetSourceVersionCount(), nBefore + 3);
        const char* const names[] = {"a.cpp", "b.cpp", "c.cpp"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(records[i]->GetIndex(), nBefore + i);
            EXPECT_EQ(ztr::GetSourceVersionLine(nBefore + i),
                      std::string(names[i]) + "\tSat Dec 21 09:56:26 2002\tDec 23 2003 16:29:01");
        }
        for (int i = 2; i >= 0; --i) {
            records[i].reset();
        }
    }
    EXPECT_EQ(ztr::GetSourceVersionCount(), nBefore);
    // This test program's own files register no records: the list is empty again.
    if (nBefore == 0) {
        EXPECT_FALSE(ztr::SourceVersionListHasStorage());
    }
}

}  // namespace
