// What a scheduler hands to the GUI thread: GUI call-backs and the notices of the patch's view.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "platform/sync.h"
#include "scheduler_test_support.h"
#include "zontara/contract_ids.h"
#include "zontara/core/view_notices.h"

namespace {

struct SchedulerGuiTest : ::testing::Test {
    CTestViewWindow window;
    CTestPatchView patchView{window.Hwnd()};
    CTestDialog dialog;
    CTestBlockView blockView{&patchView, &dialog};
    CTestServices services;
    CScheduler scheduler{&services};
    std::unique_ptr<CTestInstance> active;

    void Build(int nGuiCallbackFlags) {
        BlockConfig config;
        config.kind = Kind::ActiveEvent;
        config.bOwnWakeEvent = true;
        config.nGuiCallbackFlags = nGuiCallbackFlags;
        active = std::make_unique<CTestInstance>(config, &blockView);
        scheduler.AddBlock(active.get());
        ASSERT_TRUE(LockScheduler(scheduler));
    }
    void RunPasses(int n) {
        for (int i = 1; i <= n; ++i) {
            SetEvent(active->Block().WakeEvent());
            ASSERT_TRUE(WaitUntil([&] { return active->PassesEnded() == i; }));
        }
    }
    IZontaraScheduler* Interface() {
        IZontaraScheduler* pItf = nullptr;
        EXPECT_EQ(scheduler.QueryInterface(IID_IZontaraScheduler, reinterpret_cast<void**>(&pItf)),
                  S_OK);
        return pItf;
    }
    void TearDown() override { EXPECT_TRUE(ReleaseScheduler(scheduler)); }
};

TEST_F(SchedulerGuiTest, AWaitingCallbackHasRunOnTheGuiThreadWhenTheCallReturns) {
    Build(1);
    ASSERT_TRUE(scheduler.Start());
    RunPasses(3);
    EXPECT_EQ(active->Block().GuiResults(), (std::vector<HRESULT>{S_OK, S_OK, S_OK}));
    EXPECT_EQ(window.Count(WM_BLOCK_GUICALLBACK), 3);
    ASSERT_TRUE(scheduler.Stop());
    ASSERT_TRUE(scheduler.Prepare());
}

TEST_F(SchedulerGuiTest, APostedCallbackArrivesAsAMessageLater) {
    Build(0);
    ASSERT_TRUE(scheduler.Start());
    RunPasses(3);
    ASSERT_TRUE(WaitUntil([&] { return active->Block().GuiCallbacks() == 3; }));
    EXPECT_EQ(window.Count(WM_BLOCK_GUICALLBACK), 3);
    ASSERT_TRUE(scheduler.Stop());
    ASSERT_TRUE(scheduler.Prepare());
}

TEST_F(SchedulerGuiTest, AWaitingCallFromTheGuiThreadRunsAtOnce) {
    Build(-1);
    std::atomic<int> nCalls{0};
    auto count = [](DWORD_PTR dwUser) { ++*reinterpret_cast<std::atomic<int>*>(dwUser); };
    IZontaraScheduler* pItf = Interface();
    EXPECT_EQ(
        pItf->InvokeGUICallback(active->Cookie(), count, reinterpret_cast<DWORD_PTR>(&nCalls), 1),
        S_OK);
    EXPECT_EQ(nCalls.load(), 1);
    pItf->Release();
}

TEST_F(SchedulerGuiTest, ACallbackForAWindowThatIsGoneFailsInsteadOfWaiting) {
    Build(-1);
    auto gone = std::make_unique<CTestViewWindow>();
    CTestPatchView gonePatchView(gone->Hwnd());
    CTestBlockView goneBlockView(&gonePatchView);
    gone.reset();
    CTestInstance orphan(BlockConfig{}, &goneBlockView);
    IZontaraScheduler* pItf = Interface();
    auto never = [](DWORD_PTR) { ADD_FAILURE() << "the call-back ran"; };
    std::atomic<HRESULT> hrWaiting{S_OK};
    std::atomic<HRESULT> hrPosted{S_OK};
    std::thread caller([&] {
        hrWaiting = pItf->InvokeGUICallback(orphan.Cookie(), never, 0, 1);
        hrPosted = pItf->InvokeGUICallback(orphan.Cookie(), never, 0, 0);
    });
    const bool bFailed = WaitUntil([&] { return hrWaiting == E_FAIL && hrPosted == E_FAIL; });
    caller.join();
    EXPECT_TRUE(bFailed);
    pItf->Release();
}

TEST_F(SchedulerGuiTest, TheViewHearsOfStartsStopsAndChangedParameters) {
    Build(-1);
    ASSERT_TRUE(scheduler.Start());
    ASSERT_TRUE(scheduler.Stop());
    ASSERT_TRUE(scheduler.Prepare());
    // A value is announced to the open dialog, a command press is not.
    scheduler.QueueParamChange(active.get(), 1, CParamValue());
    scheduler.QueueParamChange(active.get(), 0, CParamValue(4));
    ASSERT_TRUE(WaitUntil([&] { return window.Count(WM_BLOCK_PARAMCHANGED) == 1; }));

    const auto wScheduler = reinterpret_cast<WPARAM>(&scheduler);
    std::vector<PostedNotice> notices = window.Notices();
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[0].message, WM_SCHEDULER_STARTED);
    EXPECT_EQ(notices[0].wParam, wScheduler);
    EXPECT_EQ(notices[1].message, WM_SCHEDULER_STOPPED);
    EXPECT_EQ(notices[1].wParam, wScheduler);
    EXPECT_EQ(notices[2].message, WM_BLOCK_PARAMCHANGED);
    EXPECT_EQ(notices[2].wParam, reinterpret_cast<WPARAM>(&blockView));
    EXPECT_EQ(notices[2].lParam, 0);
    EXPECT_EQ(active->Block().ParamLog().size(), 2u);
}

}  // namespace
