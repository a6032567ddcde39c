// The imaging-extras click display on the fake host, its window on the off-screen application:
// real mouse events on the real window pick points and rectangles that leave the block as integer
// matrices with the next frame; the window shows the frame and the selection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <thread>

#include "click_test_support.h"
#include "imaging_extras_ids.h"
#include "zontara/datatypes/math.h"
#include "zontara/sdk/gui/ztr_wnd_settings.h"

namespace {

using namespace clicktest;

constexpr const char* kWindow = "CClickDisplayWnd";

class ClickDisplay : public ::testing::Test {
protected:
    void SetUp() override { host.Connect(); }
    void TearDown() override {
        host.Done();
        host.Disconnect();
    }

    // Init and Check on a 640 x 480 colour input; the window, resized to w x h.
    QWidget* Open(int clickType, int w = 320, int h = 240) {
        EXPECT_EQ(host.SetInt(0, clickType), S_OK);
        frame = FeedImage(host.scheduler, ImageInit(640, 480));
        FillBgr(frame, 200, 40, 10);
        EXPECT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.Check(), S_OK);
        EXPECT_EQ(host.Start(), S_OK);
        QWidget* window = FindWindow(kWindow);
        if (window != nullptr)
            ResizeClient(window, w, h);
        return window;
    }

    std::vector<int> Out(int rows) { return IntElements(host.scheduler.Output(0), rows, 2); }
    std::size_t Sent() { return host.scheduler.Published(0).size(); }

    gentest::GenericHost host{CLSID_ImagingExtrasClickDisplay};
    IplImage* frame = nullptr;
};

TEST_F(ClickDisplay, AClickLeavesWithTheNextFrameInImagePixels) {
    QWidget* window = Open(0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(Sent(), 0u) << "nothing is sent before a click";

    Press(window, 100, 50);
    Release(window, 100, 50);
    EXPECT_EQ(Sent(), 0u) << "the selection waits for a frame";
    EXPECT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(Sent(), 1u);
    EXPECT_EQ(Out(1), (std::vector<int>{200, 100}));
    EXPECT_EQ(host.scheduler.OutputInitData(0), (Bytes{0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}))
        << "a 1 x 2 integer matrix";

    // Two selections between frames: only the last is sent, once.
    Press(window, 10, 10);
    MoveTo(window, 400, 300, true);  // dragged out of the window: pinned to its edge
    Release(window, 400, 300);
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(Sent(), 2u);
    EXPECT_EQ(Out(1), (std::vector<int>{638, 478}));
    const auto calls = host.manager.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "NotifyPrivateDataChange"), calls.end());
}

TEST_F(ClickDisplay, ARectangleIsDrawnMovedAndSentAsTwoRows) {
    QWidget* window = Open(1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(host.scheduler.OutputInitData(0), (Bytes{0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(host.Execute(), S_OK);
    Drag(window, 300, 200, 20, 10);  // bottom right to top left
    EXPECT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(Sent(), 1u);
    EXPECT_EQ(Out(2), (std::vector<int>{40, 20, 600, 400}));

    // The cursor tells the mode before the press; a press inside moves the rectangle.
    MoveTo(window, 100, 100, false);
    EXPECT_EQ(window->cursor().shape(), Qt::SizeAllCursor);
    MoveTo(window, 5, 5, false);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    Drag(window, 100, 100, 90, 95);
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(Out(2), (std::vector<int>{20, 10, 580, 390}));

    // The outline inverts the picture beneath it; inside and outside the picture shows as it is.
    const QImage shot = Grab(window);
    SaveShot(shot, "click_display_rectangle");
    const QRgb picture = qRgb(10, 40, 200);
    EXPECT_EQ(shot.pixel(150, 100), picture);
    EXPECT_EQ(shot.pixel(5, 150), picture);
    int outline = 0;
    for (int y = 5; y < 195; ++y)
        outline += shot.pixel(10, y) != picture ? 1 : 0;
    EXPECT_GT(outline, 40) << "a dotted outline along the left edge";
}

TEST_F(ClickDisplay, ThePictureFillsTheWindowAtAnySize) {
    QWidget* window = Open(0, 160, 120);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(host.Execute(), S_OK);
    QImage shot = Grab(window);
    EXPECT_EQ(shot.pixel(0, 0), qRgb(10, 40, 200));
    EXPECT_EQ(shot.pixel(159, 119), qRgb(10, 40, 200));
    ResizeClient(window, 700, 500);
    EXPECT_EQ(host.Execute(), S_OK);
    shot = Grab(window);
    EXPECT_EQ(shot.pixel(699, 499), qRgb(10, 40, 200));
    SaveShot(shot, "click_display_point");
}

TEST(ClickDisplayFormats, EachDepthAndColourModelShowsAsTheScreenDoes) {
    struct Case {
        const char* what;
        int channels;
        ZTR_IMAGE_COLOR_MODEL model;
        int depth;
        QRgb shown;
    };
    const Case cases[] = {
        {"BGR bytes", 3, ZTR_IMAGE_BGR, IPL_DEPTH_8U, qRgb(200, 40, 10)},
        {"RGB bytes, red and blue exchanged", 3, ZTR_IMAGE_RGB, IPL_DEPTH_8U, qRgb(10, 40, 200)},
        {"grey bytes", 1, ZTR_IMAGE_GRAY, IPL_DEPTH_8U, qRgb(10, 10, 10)},
        {"grey floats, 0 .. 1 to 0 .. 255", 1, ZTR_IMAGE_GRAY, IPL_DEPTH_32F, qRgb(51, 51, 51)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gentest::GenericHost host{CLSID_ImagingExtrasClickDisplay};
        host.Connect();
        IplImage* frame =
            FeedImage(host.scheduler, ImageInit(64, 48, c.channels, false, c.model, c.depth));
        ASSERT_NE(frame, nullptr);
        for (int y = 0; y < frame->height; ++y) {
            for (int x = 0; x < frame->width; ++x) {
                char* line = frame->imageData + y * frame->widthStep;
                if (c.depth == IPL_DEPTH_32F) {
                    reinterpret_cast<float*>(line)[x] = 0.2f;
                } else {
                    for (int k = 0; k < c.channels; ++k)
                        line[c.channels * x + k] = static_cast<char>(k == 0   ? 10
                                                                     : k == 1 ? 40
                                                                              : 200);
                }
            }
        }
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Check(), S_OK);
        ASSERT_EQ(host.Start(), S_OK);
        QWidget* window = FindWindow(kWindow);
        ASSERT_NE(window, nullptr);
        ResizeClient(window, 128, 96);
        ASSERT_EQ(host.Execute(), S_OK);
        const QImage shot = Grab(window);
        EXPECT_EQ(shot.pixel(5, 5), c.shown) << std::hex << shot.pixel(5, 5);
        EXPECT_EQ(shot.pixel(127, 95), c.shown) << std::hex << shot.pixel(127, 95);
        host.Done();
        host.Disconnect();
    }
}

TEST_F(ClickDisplay, PrivateDataKeepsTheWindowSettingsAndTheSelection) {
    QWidget* window = Open(1, 640, 480);
    ASSERT_NE(window, nullptr);
    Drag(window, 10, 20, 30, 40);
    DWORD size = 0;
    ASSERT_EQ(host.block()->GetPrivateDataSize(&size), S_OK);
    ASSERT_EQ(size, 112u);
    Bytes saved(size);
    ASSERT_EQ(host.block()->SavePrivateData(saved.data()), S_OK);
    EXPECT_EQ(Bytes(saved.begin() + 96, saved.end()),
              (Bytes{10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0, 40, 0, 0, 0}));
    CZtrWndSettings settings;
    ASSERT_TRUE(LoadZtrWndSettings(saved.data(), 96, &settings));
    EXPECT_EQ(settings.bMinimizeWithGUI, TRUE);

    // Another block takes the record: the selection is there, but sent only after a new click.
    gentest::GenericHost other{CLSID_ImagingExtrasClickDisplay};
    other.Connect();
    ASSERT_EQ(other.block()->LoadPrivateData(size, saved.data()), S_OK);
    Bytes again(size);
    ASSERT_EQ(other.block()->SavePrivateData(again.data()), S_OK);
    EXPECT_EQ(Bytes(again.begin() + 96, again.end()), Bytes(saved.begin() + 96, saved.end()));
    // A short record changes only what it holds.
    const Bytes shortRecord(saved.begin(), saved.begin() + 100);
    ASSERT_EQ(other.block()->LoadPrivateData(100, const_cast<BYTE*>(shortRecord.data())), S_OK);
    ASSERT_EQ(other.block()->SavePrivateData(again.data()), S_OK);
    EXPECT_EQ(again, saved);
    other.Disconnect();
}

TEST_F(ClickDisplay, ParametersAndTheirRefusals) {
    EXPECT_EQ(host.GetInt(0), 0);
    EXPECT_EQ(host.GetInt(1), 0);
    EXPECT_EQ(host.GetInt(2), 1) << "minimised with the main window by default";
    EXPECT_EQ(host.SetInt(1, 2), S_OK);
    EXPECT_EQ(host.GetInt(1), 2);
    EXPECT_EQ(host.SetInt(2, 0), S_OK);
    EXPECT_EQ(host.GetInt(2), 0);
    EXPECT_EQ(host.SetInt(3, 1), E_FAIL);
    ZTR_PARAM_VALUE value{};
    EXPECT_EQ(host.block()->GetParam(3, &value), E_FAIL);
}

TEST_F(ClickDisplay, ClosingTheWindowDeactivatesTheBlockWhichThenSendsNothing) {
    QWidget* window = Open(0);
    ASSERT_NE(window, nullptr);
    Press(window, 100, 50);
    Release(window, 100, 50);
    window->close();
    QApplication::processEvents();
    const auto calls = host.manager.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetBlockActivation 0"), calls.end());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(Sent(), 0u);
    host.manager.activation = TRUE;
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(Sent(), 1u);
}

TEST_F(ClickDisplay, ASetUpThatDoesNotComeFailsCheckAndDoneRemovesTheWindow) {
    // From a scheduler thread whose GUI call-backs never run, Check gives up after a second.
    FeedImage(host.scheduler, ImageInit(64, 48));
    host.scheduler.runsCallbacks = false;
    HRESULT init = E_FAIL, checked = S_OK;
    std::thread scheduler([&] {
        init = host.Init();
        checked = host.Check();
    });
    scheduler.join();
    host.scheduler.runsCallbacks = true;
    EXPECT_EQ(init, S_OK);
    EXPECT_EQ(checked, E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              (std::vector<std::string>{"Can't initialize image window."}));
    EXPECT_EQ(FindWindow(kWindow), nullptr);

    QWidget* window = Open(0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(host.Done(), S_OK);
    EXPECT_EQ(FindWindow(kWindow), nullptr) << "no window outlives Done";
}

}  // namespace
