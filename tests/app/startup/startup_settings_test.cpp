// What start-up reads and does: clamped settings, the documents of the last run, the question
// that clears every setting, and a missing kernel library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/thread.h"
#include "startup_test_support.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/settings_keys.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_output.h"

namespace startuptest {
namespace {

class StartupSettingsTest : public ::testing::Test {
protected:
    StartupSettingsTest() { ClearProfile(); }
    ~StartupSettingsTest() override {
        // A test may have moved the process to another class.
        SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
    }
};

TEST_F(StartupSettingsTest, GridSizesAndPriorityClassAreClampedAndSavedClamped) {
    struct Case {
        int nStoredWidth, nStoredHeight, nStoredPriority;
        int nWidth, nHeight, nPriority;
    };
    const Case cases[] = {
        {1, 9, 7, 2, 6, 3},
        {-1, 2, -2, 6, 2, 0},
        {4, 6, 1, 4, 6, 1},
    };
    for (const Case& c : cases) {
        ClearProfile();
        ztr::WriteProfileInt(kSectionPatchDesigner, kEntryGridWidth, c.nStoredWidth);
        ztr::WriteProfileInt(kSectionPatchDesigner, kEntryGridHeight, c.nStoredHeight);
        ztr::WriteProfileInt(kSectionManager, kEntryPriorityClass, c.nStoredPriority);
        {
            AppRun run;
            ASSERT_TRUE(run.Start());
            const CAppSettings& settings = run.app().GetSettings();
            EXPECT_EQ(settings.m_nGridWidth, c.nWidth) << c.nStoredWidth;
            EXPECT_EQ(settings.m_nGridHeight, c.nHeight) << c.nStoredHeight;
            EXPECT_EQ(settings.m_nPriorityClass, c.nPriority) << c.nStoredPriority;
            SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
        }
        EXPECT_EQ(static_cast<int>(ztr::GetProfileInt(kSectionManager, kEntryPriorityClass, 99)),
                  c.nPriority);
        EXPECT_EQ(static_cast<int>(ztr::GetProfileInt(kSectionPatchDesigner, kEntryGridWidth, 99)),
                  c.nWidth);
    }
}

TEST_F(StartupSettingsTest, StartUpWritesHowTheRunWasStarted) {
    {
        AppRun run({"-h"});
        ASSERT_TRUE(run.Start());
        EXPECT_TRUE(run.app().IsHidden());
        EXPECT_FALSE(run.app().GetMainFrame()->isVisible());
    }
    EXPECT_EQ(CAppSettings::ReadRunningHidden(), TRUE);
    {
        AppRun run;
        ASSERT_TRUE(run.Start());
        EXPECT_FALSE(run.app().IsHidden());
    }
    EXPECT_EQ(CAppSettings::ReadRunningHidden(), FALSE);
}

class ReopenTest : public StartupSettingsTest {
protected:
    // Stores the paths as the open documents of the last exit, the second one active.
    static void StoreOpenDocuments(const std::vector<std::string>& paths) {
        const std::string section =
            std::string(kSectionDocuments) + "\\" + kTemplateSectionPrefix + "1";
        ztr::WriteProfileInt(section.c_str(), kEntryNumOpenDocs, static_cast<int>(paths.size()));
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const std::string entry = kEntryDocumentPrefix + std::to_string(i + 1);
            ztr::WriteProfileString(section.c_str(), entry.c_str(), paths[i].c_str());
        }
        ztr::WriteProfileString(kSectionDocuments, kEntryActiveDocument, paths.at(1).c_str());
    }

    static std::vector<std::string> Paths(const CDocumentManager& documents) {
        std::vector<std::string> paths;
        for (const CZontaraDoc* pDocument : documents.GetDocuments()) {
            paths.push_back(pDocument->GetPathName());
        }
        return paths;
    }
};

TEST_F(ReopenTest, TheDocumentsThatExistAreReopenedAndNoEmptyOneIsMade) {
    const std::string first = TempPath("reopen-first.ztr");
    const std::string second = TempPath("reopen-second.ztr");
    WriteSamplePatch(first, 0);
    WriteSamplePatch(second, 1);
    StoreOpenDocuments({first, TempPath("reopen-missing.ztr"), second});

    AppRun run;
    ASSERT_TRUE(run.Start());
    const std::vector<std::string> expected{std::filesystem::absolute(first).string(),
                                            std::filesystem::absolute(second).string()};
    EXPECT_EQ(Paths(run.app().GetDocumentManager()), expected);
}

TEST_F(ReopenTest, WithEveryStoredDocumentMissingOneEmptyDocumentIsMade) {
    StoreOpenDocuments({TempPath("gone-1.ztr"), TempPath("gone-2.ztr"), TempPath("gone-3.ztr")});
    AppRun run;
    ASSERT_TRUE(run.Start());
    const CDocumentManager& documents = run.app().GetDocumentManager();
    ASSERT_EQ(documents.GetDocuments().size(), 1u);
    EXPECT_EQ(documents.GetDocuments()[0]->GetPathName(), "");
    EXPECT_EQ(documents.GetDocuments()[0]->GetTitle(), "ZtrDoc1");
}

TEST_F(ReopenTest, NothingIsReopenedWhenHiddenOrShiftIsHeldOrReopeningIsOff) {
    const std::string path = TempPath("reopen-skip.ztr");
    WriteSamplePatch(path, 0);
    struct Case {
        const char* label;
        std::vector<std::string> args;
        bool bShift;
        int nReload;
    };
    const Case cases[] = {
        {"hidden", {"-Hidden"}, false, 1},
        {"embedding", {"-Embedding"}, false, 1},
        {"shift", {}, true, 1},
        {"off", {}, false, 0},
    };
    for (const Case& c : cases) {
        ClearProfile();
        StoreOpenDocuments({path, path});
        ztr::WriteProfileInt(kSectionDocuments, kEntryReloadOpenDocs, c.nReload);
        AppRun run(c.args);
        if (c.bShift) {
            run.app().SetModifierOverride([] { return Qt::KeyboardModifiers(Qt::ShiftModifier); });
        }
        ASSERT_TRUE(run.Start()) << c.label;
        for (const CZontaraDoc* pDocument : run.app().GetDocumentManager().GetDocuments()) {
            EXPECT_EQ(pDocument->GetPathName(), "") << c.label;
        }
    }
}

// Answers every question with Yes and counts them.
class AnsweringApp : public CZontaraApp {
public:
    using CZontaraApp::CZontaraApp;
    EDocumentAnswer Ask(const std::string& strText, bool, bool) override {
        questions.push_back(strText);
        return EDocumentAnswer::Yes;
    }
    std::vector<std::string> questions;
};

TEST_F(StartupSettingsTest, CtrlAndShiftAtStartOfferToClearEverySetting) {
    struct Case {
        Qt::KeyboardModifiers modifiers;
        std::vector<std::string> args;
        bool bAsked;
    };
    const Case cases[] = {
        {Qt::ControlModifier | Qt::ShiftModifier, {}, true},
        {Qt::ControlModifier, {}, false},
        {Qt::ShiftModifier, {}, false},
        {Qt::ControlModifier | Qt::ShiftModifier, {"-Hidden"}, false},  // nobody to answer
    };
    for (const Case& c : cases) {
        ClearProfile();
        ztr::WriteProfileInt(kSectionPatchDesigner, kEntryGridWidth, 3);
        std::vector<std::string> args{"zontara"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto pApp = std::make_unique<AnsweringApp>(args);
        AnsweringApp& app = *pApp;
        const Qt::KeyboardModifiers modifiers = c.modifiers;
        app.SetModifierOverride([modifiers] { return modifiers; });
        AppRun run(std::move(pApp));
        ASSERT_TRUE(run.Start());
        ASSERT_EQ(app.questions.size(), c.bAsked ? 1u : 0u);
        if (c.bAsked) {
            EXPECT_EQ(app.questions[0], CZontaraApp::kClearSettingsText);
        }
        // Cleared: the grid width reads its default.
        EXPECT_EQ(app.GetSettings().m_nGridWidth, c.bAsked ? 6 : 3);
    }
}

TEST_F(StartupSettingsTest, AMissingKernelLibraryEndsStartUpBeforeAnyWindow) {
    CZontaraApp app({"zontara", "-Hidden"});
    app.SetKernelLibraryName("ZtrKernelMissing.so");
    ::testing::internal::CaptureStderr();
    const int nStatus = app.Run();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(nStatus, 0);
    EXPECT_NE(errors.find(CZontaraApp::kKernelMissingText), std::string::npos) << errors;
    EXPECT_EQ(app.GetKernelLibrary(), nullptr);
    EXPECT_EQ(app.GetMainFrame(), nullptr);
    EXPECT_TRUE(app.GetDocumentManager().GetDocuments().empty());
}

TEST_F(StartupSettingsTest, TheLogAndTheGlobalMacrosDefaultToTheUsersDataFolder) {
    const std::string strDataHome = TempPath("data home");
    const char* pszSaved = std::getenv("XDG_DATA_HOME");
    const std::string strSaved = pszSaved != nullptr ? pszSaved : "";
    ::setenv("XDG_DATA_HOME", strDataHome.c_str(), 1);
    // No machine-wide folder set by an earlier run.
    RegDeleteTree(HKEY_LOCAL_MACHINE, kMachineKeyPath);
    {
        AppRun run;
        ASSERT_TRUE(run.Start());
        CManager& manager = *run.app().GetManager();
        const std::string strFolder = strDataHome + "/zontara/";
        EXPECT_EQ(manager.GetMessageOutput().GetLogFileName(), strFolder + "ZtrMsgLog.txt");
        EXPECT_EQ(manager.GetGlobalMacroFolder(), strFolder + "Macros");
        EXPECT_TRUE(std::filesystem::is_directory(strFolder));
    }
    if (pszSaved != nullptr)
        ::setenv("XDG_DATA_HOME", strSaved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace startuptest
