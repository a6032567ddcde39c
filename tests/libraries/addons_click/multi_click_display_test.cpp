// The multi-click display: points picked one after the other by real clicks on its window, in a
// selection thread of the block, ended by Done, Skip, Stop or Done of the patch; the points drawn
// on the frame shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <thread>

#include "addons_ids.h"
#include "click_test_support.h"

namespace {

using namespace clicktest;

constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kGrey = qRgb(60, 60, 60);

// Waits, keeping the GUI thread's events going, until `done` holds (false after 10 s).
bool WaitUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 10000)
            return false;
        QApplication::processEvents();
        std::this_thread::yield();
    }
    return true;
}

class MultiClickDisplay : public ::testing::Test {
protected:
    void SetUp() override { host.Connect(); }
    void TearDown() override {
        host.Stop();
        host.Done();
        host.Disconnect();
    }

    // Three points on a 160 x 120 grey colour frame shown at its own size; the first execution.
    void Open(bool flipped = false) {
        ASSERT_NO_FATAL_FAILURE(Prepare(flipped));
        ASSERT_EQ(host.Execute(), S_OK);
        ASSERT_EQ(Sent(), 1u);
    }
    // All of Open but the first execution.
    void Prepare(bool flipped = false) {
        ASSERT_EQ(host.SetInt(0, 3), S_OK);
        IplImage* frame = FeedImage(host.scheduler, ImageInit(160, 120, 3, flipped));
        ASSERT_NE(frame, nullptr);
        FillBgr(frame, 60, 60, 60);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Check(), S_OK);
        ASSERT_EQ(host.Start(), S_OK);
        window = FindWindow("CBodyJointsClkDisplayWnd");
        ASSERT_NE(window, nullptr);
    }

    // A click that the selection thread draws: its circle shows on the right of the point.
    void ClickDrawn(int x, int y, int shownRow = -1) {
        Press(window, x, y);
        Release(window, x, y);
        const int row = shownRow < 0 ? y : shownRow;
        EXPECT_TRUE(WaitUntil([&] { return Grab(window).pixel(x + 2, row) == kRed; }))
            << "point " << x << "," << y;
    }

    bool Called(const std::string& call) {
        const auto calls = host.manager.Calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    std::size_t Sent() { return host.scheduler.Published(0).size(); }
    // Executes until the block, woken at the end of the selection, outputs again.
    std::vector<double> NextOutput() {
        const std::size_t before = Sent();
        EXPECT_TRUE(WaitUntil([&] {
            host.Execute();
            return Sent() > before;
        }));
        return RealElements(host.scheduler.Output(0), 3, 2);
    }

    gentest::GenericHost host{CLSID_AddOnsMultiClickDisplay};
    QWidget* window = nullptr;
};

const std::vector<double> kNone{-1, -1, -1, -1, -1, -1};

TEST_F(MultiClickDisplay, ThePointsOfAFrameLeaveInClickOrderOnceDone) {
    Open();
    EXPECT_EQ(RealElements(host.scheduler.Output(0), 3, 2), kNone) << "the first output";
    EXPECT_EQ(host.scheduler.OutputInitData(0), (Bytes{1, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0}));
    ClickDrawn(20, 30);
    ClickDrawn(100, 40);
    EXPECT_FALSE(Called("EnableParam 5 1"));
    ClickDrawn(60, 90);
    EXPECT_TRUE(WaitUntil([&] { return Called("EnableParam 5 1"); }));
    SaveShot(Grab(window), "multi_click_display_points");

    // A click after the last point changes nothing; frames meanwhile are not taken.
    Press(window, 5, 5);
    Release(window, 5, 5);
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(Sent(), 1u);
    ASSERT_EQ(host.Command(5), S_OK);
    EXPECT_EQ(NextOutput(), (std::vector<double>{20, 30, 100, 40, 60, 90}));
    EXPECT_TRUE(Called("EnableParam 5 0"));
}

TEST_F(MultiClickDisplay, UndoNotAvailableResetAndSkip) {
    Open();
    ClickDrawn(30, 30);
    // Undo forgets the last point; the frame is drawn again without it.
    ASSERT_EQ(host.Command(4), S_OK);
    EXPECT_TRUE(WaitUntil([&] { return Grab(window).pixel(32, 30) == kGrey; }));
    ClickDrawn(40, 50);
    ClickDrawn(70, 20);
    ASSERT_EQ(host.Command(2), S_OK);  // the last point is not available: stored, not drawn
    EXPECT_TRUE(WaitUntil([&] { return Called("EnableParam 5 1"); }));
    // Undo takes "Done" away again; the point comes back as not available.
    ASSERT_EQ(host.Command(4), S_OK);
    EXPECT_TRUE(WaitUntil([&] { return Called("EnableParam 5 0"); }));
    host.manager.ClearCalls();
    ASSERT_EQ(host.Command(2), S_OK);
    EXPECT_TRUE(WaitUntil([&] { return Called("EnableParam 5 1"); }));
    ASSERT_EQ(host.Command(5), S_OK);
    EXPECT_EQ(NextOutput(), (std::vector<double>{40, 50, 70, 20, -1, -1}));

    // Reset forgets them all; Skip gives up the frame.
    ClickDrawn(10, 10);
    ASSERT_EQ(host.Command(3), S_OK);
    EXPECT_TRUE(WaitUntil([&] { return Grab(window).pixel(12, 10) == kGrey; }));
    ASSERT_EQ(host.Command(1), S_OK);
    EXPECT_EQ(NextOutput(), kNone);
}

// Commands served without waiting for a wake leave it pending; it must not be taken for a click
// (which would store a point where none was picked).
TEST_F(MultiClickDisplay, CommandsGivenBeforeTheFrameAddNoPoint) {
    Prepare();
    ASSERT_EQ(host.Command(4), S_OK);
    ASSERT_EQ(host.Command(3), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    ClickDrawn(20, 30);
    ClickDrawn(100, 40);
    ClickDrawn(60, 90);
    EXPECT_TRUE(WaitUntil([&] { return Called("EnableParam 5 1"); }));
    ASSERT_EQ(host.Command(5), S_OK);
    EXPECT_EQ(NextOutput(), (std::vector<double>{20, 30, 100, 40, 60, 90}));
}

TEST_F(MultiClickDisplay, NotAvailableAfterTheLastPointIsNotKeptForTheNextOne) {
    Open();
    ClickDrawn(20, 30);
    ClickDrawn(100, 40);
    ClickDrawn(60, 20);
    EXPECT_TRUE(WaitUntil([&] { return Called("EnableParam 5 1"); }));
    ASSERT_EQ(host.Command(2), S_OK);
    ASSERT_EQ(host.Command(4), S_OK);
    EXPECT_TRUE(WaitUntil([&] { return Called("EnableParam 5 0"); }));
    host.manager.ClearCalls();
    ClickDrawn(60, 90);
    EXPECT_TRUE(WaitUntil([&] { return Called("EnableParam 5 1"); }));
    ASSERT_EQ(host.Command(5), S_OK);
    EXPECT_EQ(NextOutput(), (std::vector<double>{20, 30, 100, 40, 60, 90}));
}

TEST_F(MultiClickDisplay, CommandsGivenTogetherAreAllServed) {
    Open();
    // Undo with no point keeps the count at 0; the Skip given with it is not left waiting.
    ASSERT_EQ(host.Command(4), S_OK);
    ASSERT_EQ(host.Command(1), S_OK);
    EXPECT_EQ(NextOutput(), kNone);
}

TEST_F(MultiClickDisplay, ABottomLeftImageIsDrawnAtHeightLessY) {
    Open(true);
    // Row y of the picture is memory row 120 - y, shown one row above y.
    ClickDrawn(50, 40, 39);
}

TEST_F(MultiClickDisplay, DrawingOffShowsTheCleanFrameAndDisablesItsParameters) {
    Open();
    ClickDrawn(80, 60);
    host.manager.ClearCalls();
    ASSERT_EQ(host.SetInt(6, 0), S_OK);
    EXPECT_TRUE(WaitUntil([&] { return Grab(window).pixel(82, 60) == kGrey; }));
    EXPECT_TRUE(Called("EnableParam 7 0"));
    EXPECT_TRUE(Called("EnableParam 8 0"));
    EXPECT_EQ(host.GetInt(6), 0);
}

TEST_F(MultiClickDisplay, StopEndsASelectionThatWaitsForClicks) {
    Open();
    ClickDrawn(20, 20);
    EXPECT_EQ(host.Stop(), S_OK);
    EXPECT_EQ(host.Start(), S_OK);
    // The next frame starts a new selection at once.
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(Sent(), 2u);
    EXPECT_EQ(host.Done(), S_OK);
    EXPECT_EQ(FindWindow("CBodyJointsClkDisplayWnd"), nullptr);
}

TEST_F(MultiClickDisplay, PrivateDataHoldsTheColours) {
    DWORD size = 0;
    ASSERT_EQ(host.block()->GetPrivateDataSize(&size), S_OK);
    ASSERT_EQ(size, 68u);
    Bytes record(68);
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<BYTE>(i);
    ASSERT_EQ(host.block()->LoadPrivateData(68, record.data()), S_OK);
    Bytes saved(68);
    ASSERT_EQ(host.block()->SavePrivateData(saved.data()), S_OK);
    EXPECT_EQ(saved, record);

    Bytes fresh(68);
    gentest::GenericHost other{CLSID_AddOnsMultiClickDisplay};
    other.Connect();
    ASSERT_EQ(other.block()->SavePrivateData(fresh.data()), S_OK);
    EXPECT_EQ(Bytes(fresh.begin(), fresh.begin() + 4), (Bytes{0xFF, 0, 0, 0})) << "red";
    EXPECT_EQ(other.block()->LoadPrivateData(67, record.data()), E_FAIL);
    EXPECT_EQ(other.block()->SavePrivateData(nullptr), E_FAIL);
    EXPECT_EQ(other.manager.Texts(ZTRM_ERROR_LEVEL),
              (std::vector<std::string>{
                  "CMultiClickDisplay::LoadPrivateData -- An error occurred while loading "
                  "private data.\n",
                  "CMultiClickDisplay::SavePrivateData -- An error occurred while saving private "
                  "data.\n"}));
    other.Disconnect();
}

TEST_F(MultiClickDisplay, CommandsCannotBeReadAndOtherIdsAreRefused) {
    EXPECT_EQ(host.GetInt(0), 11);
    EXPECT_EQ(host.GetInt(7), 2);
    EXPECT_EQ(host.GetInt(9), 1);
    ZTR_PARAM_VALUE value{};
    for (int id : {1, 2, 3, 4, 5, 8, 11})
        EXPECT_EQ(host.block()->GetParam(id, &value), E_FAIL) << id;
    EXPECT_EQ(host.SetInt(11, 0), E_FAIL);
}

}  // namespace
