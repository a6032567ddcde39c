// The profile values of the application object: defaults, clamping, and a round trip through a
// restart.
#include <filesystem>
#include <string>
#include <thread>

#include "platform/profile.h"
#include "platform/thread.h"
#include "settings_test_support.h"
#include "zontara/app/shell/app_settings.h"
#include "zontara/app/shell/settings_keys.h"
#include "zontara/core/manager.h"

namespace {

using ValuesTest = SettingsTest;

TEST_F(ValuesTest, FreshRegistryReadsTheDefaults) {
    CManager manager;
    CAppSettings settings(m_programFolder);
    ReadAll(settings, manager);

    EXPECT_FALSE(settings.m_bTrayIconVisible);
    EXPECT_EQ(settings.m_nOptionsTab, 0);
    EXPECT_FALSE(settings.m_bShowHiddenTreeObjs);
    for (COLORREF color : settings.m_customColors) {
        EXPECT_EQ(color, 0u);
    }
    EXPECT_EQ(settings.m_nPriorityClass, 1);
    EXPECT_TRUE(settings.m_bSnapToGrid);
    EXPECT_FALSE(settings.m_bShowGrid);
    EXPECT_EQ(settings.m_nGridWidth, 6);
    EXPECT_EQ(settings.m_nGridHeight, 6);
    EXPECT_FALSE(settings.m_bEnableProfiling);
    EXPECT_TRUE(settings.m_bAutoProfilingSummary);
    EXPECT_TRUE(settings.m_bAutoProfilingLog);
    EXPECT_TRUE(settings.m_bMaximizedView);
    EXPECT_TRUE(settings.m_bReloadOpenDocs);
    EXPECT_TRUE(settings.m_bAutoSave);
    EXPECT_TRUE(settings.m_bAskQuitIfLocked);
    EXPECT_FALSE(CAppSettings::ReadRunningHidden());

    CMessageOutput& output = manager.GetMessageOutput();
    EXPECT_EQ(output.GetFilterLevel(), -1);
    EXPECT_EQ(output.GetLogFileName(), m_programFolder + "ZtrMsgLog.txt");
    EXPECT_TRUE(output.GetLogTimes());
    EXPECT_EQ(output.GetMaxLogFileSize(), 100);
    EXPECT_FALSE(output.GetLogging());

    EXPECT_EQ(manager.GetGlobalMacroFolder(), m_programFolder + "Macros");
    EXPECT_EQ(manager.GetUserMacroFolder(), m_documents + "/ZtrMacros");
    // Reading leaves the profile as it was: nothing is written before exit.
    EXPECT_EQ(StoredInt(kSectionPatchDesigner, kEntryGridWidth), 0xDEADBEEFu);
}

TEST_F(ValuesTest, ProfilingStaysOffWithoutPerformanceCounter) {
    ztr::WriteProfileInt(kSectionDocuments, kEntryEnableProfiling, 1);
    CAppSettings settings(m_programFolder);
    settings.ReadProfilingSettings(FALSE);
    EXPECT_FALSE(settings.m_bEnableProfiling);
    settings.ReadProfilingSettings(TRUE);
    EXPECT_TRUE(settings.m_bEnableProfiling);
}

struct ClampCase {
    int stored;
    int read;
};

TEST_F(ValuesTest, GridSizesClampAsUnsignedNumbers) {
    const ClampCase cases[] = {{1, 2}, {0, 2}, {2, 2}, {5, 5}, {6, 6}, {9, 6}, {-1, 6}};
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.stored);
        ztr::WriteProfileInt(kSectionPatchDesigner, kEntryGridWidth, c.stored);
        ztr::WriteProfileInt(kSectionPatchDesigner, kEntryGridHeight, c.stored);
        CAppSettings settings(m_programFolder);
        settings.ReadPatchDesignerSettings();
        EXPECT_EQ(settings.m_nGridWidth, c.read);
        EXPECT_EQ(settings.m_nGridHeight, c.read);
    }
}

TEST_F(ValuesTest, PriorityClassIsClampedWhenReadAndSavedClamped) {
    const ClampCase cases[] = {{7, 3}, {-2, 0}, {0, 0}, {2, 2}, {3, 3}};
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.stored);
        ztr::WriteProfileInt(kSectionManager, kEntryPriorityClass, c.stored);
        CManager manager;
        CAppSettings settings(m_programFolder);
        settings.ReadPriorityClass();
        EXPECT_EQ(settings.m_nPriorityClass, c.read);
        settings.SaveAtExit(manager);
        EXPECT_EQ(StoredInt(kSectionManager, kEntryPriorityClass), static_cast<UINT>(c.read));
    }
}

TEST_F(ValuesTest, ApplyingThePriorityClassRecordsSuccess) {
    // Normal only: any other class would change how the test process itself is scheduled (and
    // going back from idle needs a privilege the test may not have).
    CManager manager;
    CAppSettings settings(m_programFolder);
    settings.m_nPriorityClass = 1;
    EXPECT_TRUE(settings.ApplyPriorityClass(manager));
    EXPECT_TRUE(settings.m_bPriorityClassSettable);
    EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), NORMAL_PRIORITY_CLASS);
}

// Every value away from its default (but logging, which the caller starts), so that a value that
// is not written or not read shows.
void ChangeEverything(CAppSettings& settings, CManager& manager, const std::string& logFile) {
    settings.m_bTrayIconVisible = TRUE;
    settings.m_nOptionsTab = 4;
    settings.m_bShowHiddenTreeObjs = TRUE;
    for (int i = 0; i < CAppSettings::kCustomColorCount; ++i) {
        settings.m_customColors[i] = RGB(i, 255 - i, 7 * i);
    }
    settings.m_nPriorityClass = 0;
    settings.m_bSnapToGrid = FALSE;
    settings.m_bShowGrid = TRUE;
    settings.m_nGridWidth = 3;
    settings.m_nGridHeight = 4;
    settings.m_bEnableProfiling = TRUE;
    settings.m_bAutoProfilingSummary = FALSE;
    settings.m_bAutoProfilingLog = FALSE;
    settings.m_bMaximizedView = FALSE;
    settings.m_bReloadOpenDocs = FALSE;
    settings.m_bAutoSave = FALSE;
    settings.m_bAskQuitIfLocked = FALSE;

    manager.SetGlobalMacroFolder("/opt/zontara/shared macros");
    manager.SetUserMacroFolder("/home/someone/my macros");
    CMessageOutput& output = manager.GetMessageOutput();
    output.SetFilterLevel(3);
    output.SetLogFileName(logFile);
    output.SetLogTimes(FALSE);
    output.SetMaxLogFileSize(2500);
}

TEST_F(ValuesTest, EveryValueSurvivesARestart) {
    const std::string logFile = m_root + "/log/run.log";
    std::filesystem::create_directories(m_root + "/log");
    {
        CManager manager;
        CAppSettings settings(m_programFolder);
        ReadAll(settings, manager);
        ChangeEverything(settings, manager, logFile);
        manager.GetMessageOutput().SetLogging(TRUE);
        settings.SaveAtExit(manager);
        settings.SaveOpenDocuments({}, "");
        CAppSettings::WriteRunningHidden(TRUE);
    }

    // A new thread has a registry connection of its own: what it reads comes from the hive files.
    std::thread restart([&] {
        CManager manager;
        CAppSettings settings(m_programFolder);
        ReadAll(settings, manager);

        CManager expectedManager;
        CAppSettings expected(m_programFolder);
        ChangeEverything(expected, expectedManager, logFile);

        EXPECT_EQ(settings.m_bTrayIconVisible, expected.m_bTrayIconVisible);
        EXPECT_EQ(settings.m_nOptionsTab, expected.m_nOptionsTab);
        EXPECT_EQ(settings.m_bShowHiddenTreeObjs, expected.m_bShowHiddenTreeObjs);
        EXPECT_EQ(settings.m_customColors, expected.m_customColors);
        EXPECT_EQ(settings.m_nPriorityClass, expected.m_nPriorityClass);
        EXPECT_EQ(settings.m_bSnapToGrid, expected.m_bSnapToGrid);
        EXPECT_EQ(settings.m_bShowGrid, expected.m_bShowGrid);
        EXPECT_EQ(settings.m_nGridWidth, expected.m_nGridWidth);
        EXPECT_EQ(settings.m_nGridHeight, expected.m_nGridHeight);
        EXPECT_EQ(settings.m_bEnableProfiling, expected.m_bEnableProfiling);
        EXPECT_EQ(settings.m_bAutoProfilingSummary, expected.m_bAutoProfilingSummary);
        EXPECT_EQ(settings.m_bAutoProfilingLog, expected.m_bAutoProfilingLog);
        EXPECT_EQ(settings.m_bMaximizedView, expected.m_bMaximizedView);
        EXPECT_EQ(settings.m_bReloadOpenDocs, expected.m_bReloadOpenDocs);
        EXPECT_EQ(settings.m_bAutoSave, expected.m_bAutoSave);
        EXPECT_EQ(settings.m_bAskQuitIfLocked, expected.m_bAskQuitIfLocked);
        EXPECT_TRUE(CAppSettings::ReadRunningHidden());

        EXPECT_EQ(manager.GetGlobalMacroFolder(), "/opt/zontara/shared macros");
        EXPECT_EQ(manager.GetUserMacroFolder(), "/home/someone/my macros");
        CMessageOutput& output = manager.GetMessageOutput();
        EXPECT_EQ(output.GetFilterLevel(), 3);
        EXPECT_EQ(output.GetLogFileName(), logFile);
        EXPECT_FALSE(output.GetLogTimes());
        EXPECT_EQ(output.GetMaxLogFileSize(), 2500);
        EXPECT_TRUE(output.GetLogging());
        output.SetLogging(FALSE);
    });
    restart.join();
    // A picked personal folder is never created on the user's behalf.
    EXPECT_FALSE(std::filesystem::exists("/home/someone/my macros"));
}

TEST_F(ValuesTest, NoMessageFilterIsStoredBackAsMinusOne) {
    CManager manager;
    CAppSettings settings(m_programFolder);
    ReadAll(settings, manager);
    settings.SaveAtExit(manager);
    EXPECT_EQ(StoredInt(kSectionManager, kEntryFilteredMessageLevel), 0xFFFFFFFFu);

    CManager again;
    settings.ReadManagerSettings(again);
    EXPECT_EQ(again.GetMessageOutput().GetFilterLevel(), -1);
}

TEST_F(ValuesTest, ClearingAllSettingsBringsBackTheDefaultsAndSparesTheMachineKey) {
    StoreMachineValue(kMachineMacroFolder, "/srv/macros");
    {
        CManager manager;
        CAppSettings settings(m_programFolder);
        ChangeEverything(settings, manager, m_root + "/cleared.log");
        settings.SaveAtExit(manager);
    }
    CAppSettings::ClearAllSettings();

    CManager manager;
    CAppSettings settings(m_programFolder);
    ReadAll(settings, manager);
    EXPECT_EQ(settings.m_nGridWidth, 6);
    EXPECT_TRUE(settings.m_bSnapToGrid);
    EXPECT_EQ(settings.m_customColors[3], 0u);
    EXPECT_EQ(manager.GetMessageOutput().GetMaxLogFileSize(), 100);
    EXPECT_EQ(manager.GetUserMacroFolder(), m_documents + "/ZtrMacros");
    // Exit wrote the manager's global folder over the one stored machine-wide, and it stays.
    EXPECT_EQ(manager.GetGlobalMacroFolder(), "/opt/zontara/shared macros");
}

}  // namespace
