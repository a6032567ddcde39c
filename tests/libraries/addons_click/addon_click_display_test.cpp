// The add-ons library's click display: the imaging-extras block with continuous output.
#include <gtest/gtest.h>

#include "addons_ids.h"
#include "click_test_support.h"

namespace {

using namespace clicktest;

class AddOnClickDisplay : public ::testing::Test {
protected:
    void SetUp() override { host.Connect(); }
    void TearDown() override {
        host.Done();
        host.Disconnect();
    }

    QWidget* Open(int clickType, bool continuous) {
        EXPECT_EQ(host.SetInt(0, clickType), S_OK);
        EXPECT_EQ(host.SetInt(3, continuous ? 1 : 0), S_OK);
        FillBgr(FeedImage(host.scheduler, ImageInit(640, 480)), 0, 120, 0);
        EXPECT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.Check(), S_OK);
        EXPECT_EQ(host.Start(), S_OK);
        QWidget* window = FindWindow("CAddOnClickDisplayWnd");
        if (window != nullptr)
            ResizeClient(window, 320, 240);
        return window;
    }

    std::size_t Sent() { return host.scheduler.Published(0).size(); }

    gentest::GenericHost host{CLSID_AddOnsClickDisplay};
};

TEST_F(AddOnClickDisplay, ContinuousOutputSendsTheStoredCoordinatesWithEveryFrame) {
    QWidget* window = Open(1, true);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(host.GetInt(3), 1);
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(Sent(), 2u) << "every execution, with no click yet";
    EXPECT_EQ(IntElements(host.scheduler.Output(0), 2, 2), (std::vector<int>{0, 0, 0, 0}));
    Drag(window, 50, 25, 100, 50);
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(IntElements(host.scheduler.Output(0), 2, 2), (std::vector<int>{100, 50, 200, 100}));
    SaveShot(Grab(window), "addon_click_display_rectangle");
}

TEST_F(AddOnClickDisplay, WithoutItOnlyANewClickIsSent) {
    QWidget* window = Open(0, false);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(Sent(), 0u);
    Press(window, 100, 50);
    Release(window, 100, 50);
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(Sent(), 1u);
    EXPECT_EQ(IntElements(host.scheduler.Output(0), 1, 2), (std::vector<int>{200, 100}));
    EXPECT_EQ(host.SetInt(4, 0), E_FAIL);
}

}  // namespace
