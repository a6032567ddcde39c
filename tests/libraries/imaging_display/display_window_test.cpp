// Display with its window on the offscreen platform: a frame of each depth and colour model shown
// (pixels checked in a grab of the window), the zoom modes and a window sized by the user, the
// undrawable picture's red text reported once, closing the window deactivating the block and
// activation showing it again, frames not drawn while deactivated, Done taking the window away,
// and the private data byte for byte.
#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "display_pins.h"
#include "image_fixture.h"
#include "imaging_extras_ids.h"
#include "media/ipl.h"

namespace {

using displaytest::Format;
using displaytest::Grab;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

constexpr const char* kWindowName = "ZtrImageDisplay";
enum { kInterpolation = 0, kMinimizeWithGui = 1 };

// The 96-byte record with the zoom mode set (offset 48).
gentest::Bytes SettingsWithZoom(int zoom) {
    gentest::Bytes record(96, 0);
    const std::uint32_t words[] = {1, 1, 1, 0, 0, 0, 640, 480};
    std::memcpy(record.data(), words, sizeof words);
    std::memcpy(record.data() + 48, &zoom, 4);
    return record;
}

struct DisplayRun {
    gentest::GenericHost host{CLSID_ImagingExtrasDisplay};
    QWidget* window = nullptr;

    explicit DisplayRun(const ZTR_IMAGE_INIT_DATA& format, std::initializer_list<double> pixel,
                        const gentest::Bytes& settings = {}) {
        if (!settings.empty()) {
            gentest::Bytes copy = settings;
            EXPECT_EQ(host.block()->LoadPrivateData(static_cast<DWORD>(copy.size()), copy.data()),
                      S_OK);
        }
        host.Connect();
        displaytest::FeedImage(host.scheduler, 0, format, pixel);
        EXPECT_EQ(host.Init(), S_OK);
        window = displaytest::FindWindow(kWindowName);
    }
    ~DisplayRun() {
        host.Done();
        host.Disconnect();
    }
    QImage Show() {
        EXPECT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
        return Grab(window);
    }
};

struct FormatCase {
    const char* name;
    int depth;
    int channels;
    ZTR_IMAGE_COLOR_MODEL model;
    std::initializer_list<double> pixel;
    QColor shown;
};

TEST(Display, ShowsEveryDepthAndColourModel) {
    const FormatCase cases[] = {
        {"8u_bgr", IPL_DEPTH_8U, 3, ZTR_IMAGE_BGR, {40, 120, 220}, {220, 120, 40}},
        {"8u_grey", IPL_DEPTH_8U, 1, ZTR_IMAGE_GRAY, {90}, {90, 90, 90}},
        {"1u_grey", IPL_DEPTH_1U, 1, ZTR_IMAGE_GRAY, {1}, {255, 255, 255}},
        {"8u_rgb", IPL_DEPTH_8U, 3, ZTR_IMAGE_RGB, {220, 120, 40}, {220, 120, 40}},
        {"16u_grey", IPL_DEPTH_16U, 1, ZTR_IMAGE_GRAY, {60}, {60, 60, 60}},
        {"16s_grey", IPL_DEPTH_16S, 1, ZTR_IMAGE_GRAY, {-60}, {0, 0, 0}},
        {"32f_bgr", IPL_DEPTH_32F, 3, ZTR_IMAGE_BGR, {1.0, 0.0, 0.0}, {0, 0, 255}},
        {"8u_hsv", IPL_DEPTH_8U, 3, ZTR_IMAGE_HSV, {0, 255, 255}, {255, 0, 0}},
        {"8u_yuv", IPL_DEPTH_8U, 3, ZTR_IMAGE_YUV, {128, 128, 128}, {128, 128, 128}},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayRun run(Format(64, 48, c.depth, c.channels, c.model), c.pixel);
        ASSERT_NE(run.window, nullptr);
        const QImage shown = run.Show();
        ASSERT_EQ(shown.size(), QSize(64, 48));
        const QColor got = shown.pixelColor(32, 24);
        EXPECT_NEAR(got.red(), c.shown.red(), 2);
        EXPECT_NEAR(got.green(), c.shown.green(), 2);
        EXPECT_NEAR(got.blue(), c.shown.blue(), 2);
        EXPECT_TRUE(run.host.manager.Texts(ZTRM_ERROR_LEVEL).empty());
        if (std::string(c.name) == "8u_rgb")
            displaytest::SaveScreenshot(shown, "image_display_rgb");
    }
}

TEST(Display, ZoomModesSizeTheWindowAndScaleTheFrame) {
    struct Case {
        int zoom;
        QSize client;
    };
    const Case cases[] = {{1, {40, 30}}, {2, {80, 60}}, {3, {160, 120}}, {4, {320, 240}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        // Left half blue, right half red.
        DisplayRun run(Format(160, 120, IPL_DEPTH_8U, 3, ZTR_IMAGE_BGR), {255, 0, 0},
                       SettingsWithZoom(c.zoom));
        ASSERT_NE(run.window, nullptr);
        IplImage* in = displaytest::Ipl(run.host.scheduler.Input(0));
        for (int y = 0; y < 120; ++y) {
            for (int x = 80; x < 160; ++x) {
                ztr::ipl::testing::SetAt(*in, x, y, 0, 0);
                ztr::ipl::testing::SetAt(*in, x, y, 2, 255);
            }
        }
        const QImage shown = run.Show();
        ASSERT_EQ(shown.size(), c.client);
        EXPECT_EQ(shown.pixelColor(1, 1), QColor(0, 0, 255));
        EXPECT_EQ(shown.pixelColor(c.client.width() - 2, c.client.height() - 2), QColor(255, 0, 0));
        if (c.zoom == 4)
            displaytest::SaveScreenshot(shown, "image_display_zoom_x2");
    }
}

TEST(Display, AWindowSizedByTheUserShowsTheNextFrameAtItsSize) {
    DisplayRun run(Format(64, 48, IPL_DEPTH_8U, 1, ZTR_IMAGE_GRAY), {200});
    ASSERT_NE(run.window, nullptr);
    run.window->resize(100, 30);
    QApplication::processEvents();
    const QImage shown = run.Show();
    ASSERT_EQ(shown.size(), QSize(100, 30));
    EXPECT_EQ(shown.pixelColor(99, 29), QColor(200, 200, 200));
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(200, 200, 200));
}

// The command of that id among the menu's actions and its submenus' (NULL without one).
QAction* MenuCommand(QMenu* menu, UINT id) {
    for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr) {
            if (QAction* inner = MenuCommand(action->menu(), id))
                return inner;
        } else if (action->data().toUInt() == id) {
            return action;
        }
    }
    return nullptr;
}

TEST(Display, ItsMenuZoomsTheWindowAndMarksThePatchModified) {
    DisplayRun run(Format(64, 48, IPL_DEPTH_8U, 1, ZTR_IMAGE_GRAY), {150});
    ASSERT_NE(run.window, nullptr);
    QMenu* menu = run.window->findChild<QMenu*>();
    if (menu == nullptr) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<QMenu*>(widget);
                found != nullptr && MenuCommand(found, 32775))
                menu = found;
        }
    }
    ASSERT_NE(menu, nullptr);
    QAction* doubleSize = MenuCommand(menu, 32775);  // zoom x2
    ASSERT_NE(doubleSize, nullptr);
    run.host.manager.ClearCalls();
    doubleSize->trigger();
    QApplication::processEvents();
    const QImage shown = run.Show();
    EXPECT_EQ(shown.size(), QSize(128, 96));
    EXPECT_EQ(shown.pixelColor(127, 95), QColor(150, 150, 150));
    const std::vector<std::string> calls = run.host.manager.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "NotifyPrivateDataChange"), calls.end());
    gentest::Bytes saved(96);
    ASSERT_EQ(run.host.block()->SavePrivateData(saved.data()), S_OK);
    EXPECT_EQ(saved[48], 4);  // the zoom mode kept for the patch
}

TEST(Display, AnUndrawablePictureShowsRedTextReportedOnce) {
    ZTR_IMAGE_INIT_DATA format = Format(120, 60, IPL_DEPTH_8U, 3, ZTR_IMAGE_BGR);
    format.bAlignQuadWord = TRUE;
    DisplayRun run(format, {0, 0, 0});
    ASSERT_NE(run.window, nullptr);
    QImage shown;
    for (int frame = 0; frame < 3; ++frame)
        shown = run.Show();
    EXPECT_EQ(run.host.manager.Texts(ZTRM_ERROR_LEVEL),
              (std::vector<std::string>{"Input image not convertible to DIB.\n"}));
    int red = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            red += shown.pixelColor(x, y).red() > 200 && shown.pixelColor(x, y).green() < 80;
    EXPECT_GT(red, 20);
    displaytest::SaveScreenshot(shown, "image_display_unsupported");
}

TEST(Display, ClosingDeactivatesAndActivationShowsAgain) {
    DisplayRun run(Format(32, 24, IPL_DEPTH_8U, 1, ZTR_IMAGE_GRAY), {10});
    ASSERT_NE(run.window, nullptr);
    run.host.manager.ClearCalls();
    run.window->close();
    QApplication::processEvents();
    EXPECT_FALSE(run.window->isVisible());
    const std::vector<std::string> calls = run.host.manager.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetBlockActivation 0"), calls.end());
    ASSERT_EQ(run.host.block()->OnActivationChange(TRUE), S_OK);
    EXPECT_EQ(displaytest::FindWindow(kWindowName), run.window);
}

TEST(Display, FramesAreNotDrawnWhileDeactivated) {
    DisplayRun run(Format(32, 24, IPL_DEPTH_8U, 1, ZTR_IMAGE_GRAY), {10});
    ASSERT_NE(run.window, nullptr);
    const QImage first = run.Show();
    EXPECT_EQ(first.pixelColor(5, 5), QColor(10, 10, 10));
    IplImage* in = displaytest::Ipl(run.host.scheduler.Input(0));
    ztr::ipl::testing::SetAt(*in, 5, 5, 0, 250);
    run.host.manager.activation = FALSE;
    EXPECT_EQ(run.Show().pixelColor(5, 5), QColor(10, 10, 10));
    run.host.manager.activation = TRUE;
    EXPECT_EQ(run.Show().pixelColor(5, 5), QColor(250, 250, 250));
}

TEST(Display, DoneTakesTheWindowAwayBeforeItReturns) {
    gentest::GenericHost host(CLSID_ImagingExtrasDisplay);
    host.Connect();
    displaytest::FeedImage(host.scheduler, 0, Format(32, 24, IPL_DEPTH_8U, 1, ZTR_IMAGE_GRAY), {0});
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_NE(displaytest::FindWindow(kWindowName), nullptr);
    ASSERT_EQ(host.Done(), S_OK);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_NE(widget->objectName(), QLatin1String(kWindowName));
    // Frames after Done are dropped, not drawn into freed buffers.
    EXPECT_EQ(host.Execute(), S_OK);
    host.Disconnect();
}

TEST(Display, PrivateDataIsTheWindowRecord) {
    gentest::GenericHost host(CLSID_ImagingExtrasDisplay);
    DWORD size = 0;
    ASSERT_EQ(host.block()->GetPrivateDataSize(&size), S_OK);
    ASSERT_EQ(size, 96u);
    gentest::Bytes saved(96, 0xEE);
    ASSERT_EQ(host.block()->SavePrivateData(saved.data()), S_OK);
    EXPECT_EQ(saved, SettingsWithZoom(3));

    // A record the block saves comes back unchanged.
    gentest::Bytes record = SettingsWithZoom(5);
    record[12] = 1;  // aspect locked
    const double scale = 1.5;
    std::memcpy(record.data() + 32, &scale, 8);
    ASSERT_EQ(host.block()->LoadPrivateData(96, record.data()), S_OK);
    QApplication::processEvents();
    ASSERT_EQ(host.block()->SavePrivateData(saved.data()), S_OK);
    EXPECT_EQ(saved, record);

    // A shorter record replaces the fields it holds and keeps the others.
    const std::uint32_t hidden = 0;
    gentest::Bytes shortRecord(4);
    std::memcpy(shortRecord.data(), &hidden, 4);
    ASSERT_EQ(host.block()->LoadPrivateData(4, shortRecord.data()), S_OK);
    QApplication::processEvents();
    ASSERT_EQ(host.block()->SavePrivateData(saved.data()), S_OK);
    gentest::Bytes expected = record;
    std::memset(expected.data(), 0, 4);
    EXPECT_EQ(saved, expected);
}

TEST(Display, ParametersKeepTheirValues) {
    gentest::GenericHost host(CLSID_ImagingExtrasDisplay);
    host.Connect();
    EXPECT_EQ(host.GetInt(kMinimizeWithGui), 1);
    ASSERT_EQ(host.SetInt(kMinimizeWithGui, 0), S_OK);
    QApplication::processEvents();
    EXPECT_EQ(host.GetInt(kMinimizeWithGui), 0);
    // A value beyond the list is stored as it is.
    ASSERT_EQ(host.SetInt(kInterpolation, 7), S_OK);
    EXPECT_EQ(host.GetInt(kInterpolation), 7);
    ZTR_PARAM_VALUE value{};
    EXPECT_EQ(host.block()->GetParam(2, &value), E_FAIL);
}

}  // namespace
