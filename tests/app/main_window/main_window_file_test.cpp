// New, Open, Save, Save As, Close and Exit, each from the frame's own menus and bars, the dialogs
// answered as a user answers them.
#include <QtWidgets/QMessageBox>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "main_window_support.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/message_bar.h"
#include "zontara/app/shell/zontara_doc.h"

namespace {

using mwtest::AnswerMessageBox;
using mwtest::FindAction;
using mwtest::PickFile;
using mwtest::ProgramRun;
using mwtest::Trigger;

bool Loads(const std::filesystem::path& path) {
    std::string strError;
    return ztr::LoadPatchFile(path.string(), &strError) != nullptr;
}

TEST(MainWindowFiles, NewOpenSaveSaveAsCloseAndExitFromTheMenus) {
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    CDocumentManager& documents = run.app().GetDocumentManager();
    // A start without a file makes an empty patch; its menu is the patch menu.
    ASSERT_EQ(documents.GetDocuments().size(), 1u);
    frame.UpdateCommandStates();
    EXPECT_TRUE(frame.IsPatchMenuShown());
    EXPECT_EQ(frame.windowTitle().toStdString(), "Zontara - [ZtrDoc1]");

    ASSERT_TRUE(Trigger(frame, kCmdFileNew));
    ASSERT_EQ(documents.GetDocuments().size(), 2u);
    EXPECT_EQ(run.ActiveDocument()->GetTitle(), "ZtrDoc2");

    // Open: the dialog opens in the current folder and the chosen patch comes up.
    const std::filesystem::path hello = run.folder() / "hello.ztr";
    std::filesystem::copy_file(mwtest::Example("hello.ztr"), hello);
    std::string strOpenedIn;
    PickFile(hello.string(), &strOpenedIn);
    ASSERT_TRUE(Trigger(frame, kCmdFileOpen));
    EXPECT_EQ(strOpenedIn, std::filesystem::current_path().string());
    CZontaraDoc* pHello = run.ActiveDocument();
    ASSERT_NE(pHello, nullptr);
    EXPECT_EQ(pHello->GetPathName(), hello.string());
    EXPECT_FALSE(pHello->GetPatchView()->GetObjects().empty());
    frame.UpdateCommandStates();
    EXPECT_EQ(frame.windowTitle().toStdString(), "Zontara - [hello.ztr]");

    // Save writes the file again and clears the mark.
    pHello->MarkModified();
    std::filesystem::resize_file(hello, 0);
    ASSERT_TRUE(Trigger(frame, kCmdFileSave));
    EXPECT_TRUE(Loads(hello));
    EXPECT_FALSE(pHello->IsModified());
    EXPECT_EQ(pHello->GetTitle(), "hello.ztr");

    // Save As takes the new name.
    const std::filesystem::path copy = run.folder() / "copy.ztr";
    PickFile(copy.string());
    ASSERT_TRUE(Trigger(frame, kCmdFileSaveAs));
    EXPECT_TRUE(Loads(copy));
    EXPECT_EQ(pHello->GetPathName(), copy.string());
    EXPECT_EQ(pHello->GetTitle(), "copy.ztr");

    // Close asks about unsaved changes: Cancel keeps the patch, No closes it unsaved.
    pHello->MarkModified();
    std::string strQuestion;
    AnswerMessageBox(QMessageBox::Cancel, &strQuestion);
    ASSERT_TRUE(Trigger(frame, kCmdFileClose));
    EXPECT_EQ(strQuestion, "Save changes to " + copy.string() + "?");
    EXPECT_TRUE(documents.IsOpen(pHello));
    AnswerMessageBox(QMessageBox::No);
    ASSERT_TRUE(Trigger(frame, kCmdFileClose));
    EXPECT_FALSE(documents.IsOpen(pHello));
    EXPECT_EQ(documents.GetDocuments().size(), 2u);

    // Exit closes the window; the empty patches ask nothing.
    frame.show();
    ASSERT_TRUE(Trigger(frame, kCmdAppExit));
    EXPECT_TRUE(mwtest::PumpUntil([&frame] { return !frame.isVisible(); }));
}

TEST(MainWindowFiles, WithNoPatchTheFrameMenuOffersOnlyWhatCanBeDone) {
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    // The empty patch of the start closes without a question.
    ASSERT_TRUE(Trigger(frame, kCmdFileClose));
    ASSERT_TRUE(run.app().GetDocumentManager().GetDocuments().empty());
    frame.UpdateCommandStates();
    EXPECT_FALSE(frame.IsPatchMenuShown());
    EXPECT_EQ(frame.windowTitle().toStdString(), "Zontara");
    struct Case {
        UINT nCommand;
        bool bShown;
        bool bEnabled;
    };
    const Case cases[] = {
        {kCmdFileNew, true, true},
        {kCmdFileOpen, true, true},
        {kCmdFileSaveAll, true, false},
        {kCmdReloadLibraries, true, true},
        {kCmdAppExit, true, true},
        {kCmdAppAbout, true, true},
        {kCmdHelp, true, true},
        {kCmdFileSave, true, false},
        {kCmdLockAndStart, true, true},
        {kCmdStop, true, true},
        {kCmdStart, true, false},
        {kCmdEditCut, true, false},
        // The options and the navigator (empty until a patch shows) need no patch.
        {kCmdOptions, true, true},
        {kCmdToggleCpuMonitor, true, false},
        {kCmdPatchNavigator, true, true},
        {kCmdFileClose, false, false},
    };
    for (const Case& c : cases) {
        QAction* pAction = FindAction(frame, c.nCommand);
        // Buttons of the tool bars stay in view; the frame menu has no patch items.
        if (!c.bShown) {
            EXPECT_EQ(pAction, nullptr) << c.nCommand;
            continue;
        }
        ASSERT_NE(pAction, nullptr) << c.nCommand;
        EXPECT_EQ(pAction->isEnabled(), c.bEnabled) << c.nCommand;
    }
    // Lock and Start and Stop are taken and ignored while no patch window takes them.
    EXPECT_TRUE(Trigger(frame, kCmdLockAndStart));
    EXPECT_TRUE(Trigger(frame, kCmdStop));
}

std::vector<char> BytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A patch of labels, about 400 KB.
void WriteLargePatch(const std::filesystem::path& path) {
    CPatchView view;
    for (int i = 0; i < 1600; ++i) {
        auto* pLabel = new CLabelView(&view);
        pLabel->SetRect(RECT{10, 10 + 20 * (i % 40), 210, 30 + 20 * (i % 40)}, FALSE);
        pLabel->SetText("label " + std::to_string(i) + ": " + std::string(200, 'x'));
        view.AddObject(pLabel, FALSE);
    }
    std::string strError;
    ASSERT_TRUE(ztr::SavePatchFile(path.string(), view, &strError)) << strError;
}

// Save under a file-size limit (ulimit -f) smaller than the patch, with SIGXFSZ at its default
// action as a user's shell leaves it: the program, which ignores that signal from its first line,
// sees the write fail and says so, and the old file stays whole with nothing left beside it.
TEST(MainWindowFiles, ASavePastTheFileSizeLimitReportsAndKeepsTheOldFile) {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGXFSZ, &byDefault, &previous), 0);
    CZontaraApp::PrepareSignalsAtStart();  // as main() starts
    {
        ProgramRun run;
        const std::filesystem::path patch = run.folder() / "large.ztr";
        ASSERT_NO_FATAL_FAILURE(WriteLargePatch(patch));
        const std::vector<char> before = BytesOf(patch);
        ASSERT_GT(before.size(), 300u * 1024);
        ASSERT_TRUE(run.Start());
        ASSERT_TRUE(run.app().OpenDocumentFile(patch.c_str()));
        CZontaraDoc* pDocument = run.ActiveDocument();
        ASSERT_NE(pDocument, nullptr);
        pDocument->MarkModified();

        rlimit limit{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlimit small{100 * 1024, limit.rlim_max};
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool bTriggered = Trigger(run.frame(), kCmdFileSave);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        ASSERT_TRUE(bTriggered);

        // The messages reach the bar through the event loop.
        const auto log = [&run] { return run.frame().GetMessageBar()->GetText(); };
        mwtest::PumpUntil([&] { return log().find("Patch save FAILED!") != std::string::npos; });
        const std::string strLog = log();
        EXPECT_NE(strLog.find("Cannot save \"" + patch.string() + "\": File too large."),
                  std::string::npos)
            << strLog;
        EXPECT_NE(strLog.find("Patch save FAILED!"), std::string::npos) << strLog;
        EXPECT_TRUE(pDocument->IsModified());
        EXPECT_EQ(BytesOf(patch), before);
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(run.folder()))
            files.push_back(entry.path().filename().string());
        EXPECT_EQ(files, std::vector<std::string>{"large.ztr"});
    }
    ::sigaction(SIGXFSZ, &previous, nullptr);
}

}  // namespace
