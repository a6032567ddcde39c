// Quitting on a block's request: the request a block makes through the manager is kept until its
// patch has been released and then carried out; leaving the session goes through the program's
// session leaver, and a refusal is reported.
#include <gtest/gtest.h>

#include <thread>

#include "startup_test_support.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/zontara_doc.h"

namespace startuptest {
namespace {

class QuitRequestTest : public ::testing::Test {
protected:
    QuitRequestTest() { ClearProfile(); }
};

// Hidden, as the examples that quit unattended run: with a window the quit would ask about the
// edit.
TEST_F(QuitRequestTest, ABlocksQuitRequestClosesTheProgramOnceThePatchIsReleased) {
    const std::string path = TempPath("quit-request.ztr");
    WriteSamplePatch(path, 1);
    AppRun run({"-Hidden", "-AutoStart", path});
    ASSERT_TRUE(run.Start());
    CZontaraApp& app = run.app();
    CZontaraDoc* pDocument = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        pDocument = app.GetLockedDocument();
        CZontaraDoc::CCommandState stop;
        return pDocument != nullptr && pDocument->GetCommandState(kCmdStop, stop) && stop.bEnabled;
    }));
    // An edit made before the run would make the close ask; discarding (2) clears it.
    pDocument->SetModifiedFlag(TRUE);

    // As a block does it: from its own thread, the request and then the unlock.
    std::thread block([&] {
        app.SetQuitRequest(2);
        app.ToggleLock(pDocument->GetPatchView());
    });
    block.join();
    EXPECT_TRUE(app.IsQuitRequested());
    EXPECT_EQ(app.GetQuitFlags(), 2u);
    EXPECT_FALSE(app.GetDocumentManager().GetDocuments().empty());

    ASSERT_TRUE(PumpUntil([&] { return app.GetDocumentManager().GetDocuments().empty(); }));
    EXPECT_FALSE(app.IsQuitRequested());
    EXPECT_EQ(app.GetLockedDocument(), nullptr);
    EXPECT_TRUE(app.GetDocumentManager().GetDocuments().empty());
    // The AutoStart run locked, ran and was released.
    EXPECT_EQ(run.Finish(), 0);
}

TEST_F(QuitRequestTest, LeavingTheSessionGoesThroughTheLeaverAndARefusalIsReported) {
    AppRun run({"-Hidden"});
    ASSERT_TRUE(run.Start());
    CZontaraApp& app = run.app();

    ::testing::internal::CaptureStderr();
    app.QuitWindows(1);
    std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("QuitWindows reports an error calling ExitWindowsEx(): "),
              std::string::npos)
        << errors;

    std::vector<UINT> asked;
    bool bAgree = true;
    app.SetSessionLeaver([&](UINT nFlags, std::string* pError) {
        asked.push_back(nFlags);
        *pError = "Access denied";
        return bAgree;
    });
    ::testing::internal::CaptureStderr();
    app.QuitWindows(2 | 4);
    errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.find("QuitWindows"), std::string::npos) << errors;

    bAgree = false;
    ::testing::internal::CaptureStderr();
    app.QuitWindows(0);
    errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("QuitWindows reports an error calling ExitWindowsEx(): Access denied\n"),
              std::string::npos)
        << errors;
    EXPECT_EQ(asked, (std::vector<UINT>{6, 0}));
}

}  // namespace
}  // namespace startuptest
