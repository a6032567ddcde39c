// The remote-control server's two requests, sent to the frame as window messages.
#include <QtWidgets/QApplication>

#include <thread>

#include "frame_test_support.h"
#include "platform/window_message.h"
#include "zontara/app/shell/command_ids.h"

namespace {

using frame_test::FrameTest;

WPARAM PathParam(const char* pszPath) {
    return reinterpret_cast<WPARAM>(pszPath);
}

TEST_F(FrameTest, OpenRequestStoresTheOutcomeAndSignals) {
    host.openablePaths = {"/patches/a.ztr"};
    auto frame = MakeFrame();
    SendMessage(frame->Hwnd(), CMainFrame::kMsgRemoteOpen, PathParam("/patches/a.ztr"), 0);
    SendMessage(frame->Hwnd(), CMainFrame::kMsgRemoteOpen, PathParam("/patches/missing.ztr"), 0);
    EXPECT_EQ(host.openedPaths,
              (std::vector<std::string>{"/patches/a.ztr", "/patches/missing.ztr"}));
    EXPECT_EQ(host.completions, (std::vector<HRESULT>{S_OK, E_FAIL}));
    EXPECT_EQ(host.nCloseActiveDocument, 0);
}

TEST_F(FrameTest, OpenOrCloseRequestClosesTheActiveDocumentWithoutAPath) {
    host.openablePaths = {"/patches/a.ztr"};
    auto frame = MakeFrame();
    SendMessage(frame->Hwnd(), CMainFrame::kMsgRemoteOpenOrClose, 0, 0);
    SendMessage(frame->Hwnd(), CMainFrame::kMsgRemoteOpenOrClose, PathParam("/patches/b.ztr"), 0);
    SendMessage(frame->Hwnd(), CMainFrame::kMsgRemoteOpenOrClose, PathParam("/patches/a.ztr"), 0);
    EXPECT_EQ(host.nCloseActiveDocument, 1);
    EXPECT_EQ(host.openedPaths, (std::vector<std::string>{"/patches/b.ztr", "/patches/a.ztr"}));
    EXPECT_EQ(host.completions, (std::vector<HRESULT>{S_OK, E_FAIL, S_OK}));
}

// A link of the frame's chain that offers Start and counts how often it runs.
class StartCounter : public ICommandHandler {
public:
    int nStarts = 0;
    bool OnCommand(UINT nCommand) override {
        nStarts += nCommand == kCmdStart ? 1 : 0;
        return nCommand == kCmdStart;
    }
    bool GetCommandState(UINT nCommand, CCommandState& state) const override {
        state.bEnabled = true;
        return nCommand == kCmdStart;
    }
};

TEST_F(FrameTest, ASentCommandRunsThroughTheFramesChain) {
    auto frame = MakeFrame();
    // Nobody offers Start yet: the sent command is refused.
    SendMessage(frame->Hwnd(), CMainFrame::kMsgCommand, kCmdStart, 0);
    StartCounter counter;
    frame->AddCommandHandler(&counter);
    SendMessage(frame->Hwnd(), CMainFrame::kMsgCommand, kCmdStart, 0);
    // An unknown command is ignored.
    SendMessage(frame->Hwnd(), CMainFrame::kMsgCommand, 40000, 0);
    EXPECT_EQ(counter.nStarts, 1);
    frame->RemoveCommandHandler(&counter);
}

TEST_F(FrameTest, ARequestFromAnotherThreadIsCarriedOutOnTheGuiThread) {
    host.openablePaths = {"/patches/a.ztr"};
    auto frame = MakeFrame();
    HWND hWnd = frame->Hwnd();
    bool bDone = false;
    std::thread client([hWnd, &bDone] {
        SendMessage(hWnd, CMainFrame::kMsgRemoteOpen, PathParam("/patches/a.ztr"), 0);
        PostMessage(hWnd, WM_NULL, 0, 0);
        bDone = true;
    });
    while (host.completions.empty()) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    client.join();
    EXPECT_TRUE(bDone);
    EXPECT_EQ(host.completions, std::vector<HRESULT>{S_OK});
}

}  // namespace
