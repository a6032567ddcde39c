// New, Open, Save, Save As, Close and Exit, each from the frame's own menus and bars, the dialogs
// answered as a user answers them.
#include <QtWidgets/QMessageBox>

#include <filesystem>

#include "main_window_support.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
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

}  // namespace
