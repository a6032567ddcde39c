// The list of open documents written when the main frame closes and read for reopening.
#include <string>
#include <vector>

#include "platform/profile.h"
#include "settings_test_support.h"
#include "zontara/app/shell/app_settings.h"
#include "zontara/app/shell/settings_keys.h"

namespace {

using DocumentsTest = SettingsTest;

constexpr const char* kTemplate1 = "Documents\\Template1";
constexpr const char* kTemplate2 = "Documents\\Template2";

TEST_F(DocumentsTest, OnlyDocumentsWithAPathAreListedInTheirOrder) {
    CAppSettings settings(m_programFolder);
    settings.SaveOpenDocuments({{"/p/first.ztr", "", "/p/third.ztr"}}, "/p/third.ztr");

    EXPECT_EQ(StoredInt(kTemplate1, kEntryNumOpenDocs), 2u);
    EXPECT_EQ(StoredString(kTemplate1, "Document1"), "/p/first.ztr");
    EXPECT_EQ(StoredString(kTemplate1, "Document2"), "/p/third.ztr");
    EXPECT_EQ(StoredString(kTemplate1, "Document3"), "<missing>");
    EXPECT_EQ(StoredString(kSectionDocuments, kEntryActiveDocument), "/p/third.ztr");

    const COpenDocumentList list = CAppSettings::ReadOpenDocuments(1);
    EXPECT_EQ(list.strActiveDocument, "/p/third.ztr");
    ASSERT_EQ(list.templates.size(), 1u);
    EXPECT_EQ(list.templates[0], (std::vector<std::string>{"/p/first.ztr", "/p/third.ztr"}));
}

TEST_F(DocumentsTest, WithoutDocumentsTheActiveDocumentKeepsItsValue) {
    CAppSettings settings(m_programFolder);
    settings.SaveOpenDocuments({{"/p/a.ztr"}}, "/p/a.ztr");
    settings.SaveOpenDocuments({{"", ""}}, "");

    EXPECT_EQ(StoredInt(kTemplate1, kEntryNumOpenDocs), 0u);
    EXPECT_EQ(StoredString(kSectionDocuments, kEntryActiveDocument), "/p/a.ztr");
    EXPECT_TRUE(CAppSettings::ReadOpenDocuments(1).templates[0].empty());
}

TEST_F(DocumentsTest, AShorterListLeavesStaleEntriesThatReadingIgnores) {
    CAppSettings settings(m_programFolder);
    settings.SaveOpenDocuments({{"/p/a.ztr", "/p/b.ztr", "/p/c.ztr"}}, "/p/a.ztr");
    settings.SaveOpenDocuments({{"/p/d.ztr"}}, "/p/d.ztr");

    EXPECT_EQ(StoredString(kTemplate1, "Document3"), "/p/c.ztr");
    EXPECT_EQ(CAppSettings::ReadOpenDocuments(1).templates[0],
              std::vector<std::string>{"/p/d.ztr"});
}

TEST_F(DocumentsTest, EachTemplateHasItsOwnSection) {
    CAppSettings settings(m_programFolder);
    settings.SaveOpenDocuments({{"/p/a.ztr"}, {"/q/x.ztr", "/q/y.ztr"}}, "/q/y.ztr");
    EXPECT_EQ(StoredInt(kTemplate2, kEntryNumOpenDocs), 2u);

    // A template the program no longer has is not read; one never written reads as empty.
    const COpenDocumentList list = CAppSettings::ReadOpenDocuments(3);
    ASSERT_EQ(list.templates.size(), 3u);
    EXPECT_EQ(list.templates[0], std::vector<std::string>{"/p/a.ztr"});
    EXPECT_EQ(list.templates[1], (std::vector<std::string>{"/q/x.ztr", "/q/y.ztr"}));
    EXPECT_TRUE(list.templates[2].empty());
    EXPECT_EQ(list.strActiveDocument, "/q/y.ztr");
}

TEST_F(DocumentsTest, TheSevenSwitchesAreWrittenWithTheList) {
    CAppSettings settings(m_programFolder);
    settings.m_bMaximizedView = FALSE;
    settings.m_bReloadOpenDocs = FALSE;
    settings.m_bAutoSave = TRUE;
    settings.m_bAskQuitIfLocked = FALSE;
    settings.m_bEnableProfiling = TRUE;
    settings.m_bAutoProfilingSummary = FALSE;
    settings.m_bAutoProfilingLog = TRUE;
    settings.SaveOpenDocuments({}, "");

    CAppSettings read(m_programFolder);
    read.ReadDocumentSettings();
    read.ReadProfilingSettings(TRUE);
    EXPECT_FALSE(read.m_bMaximizedView);
    EXPECT_FALSE(read.m_bReloadOpenDocs);
    EXPECT_TRUE(read.m_bAutoSave);
    EXPECT_FALSE(read.m_bAskQuitIfLocked);
    EXPECT_TRUE(read.m_bEnableProfiling);
    EXPECT_FALSE(read.m_bAutoProfilingSummary);
    EXPECT_TRUE(read.m_bAutoProfilingLog);
}

}  // namespace
