// The earlier Display with its window on the offscreen platform: frames shown, the "Hide window"
// command and the close box hiding the window and relabelling the command, the zoom sizes, a
// window larger than the screen placed on it, the refused interpolation, and the 80-byte record
// byte for byte (79 and 81 bytes refused).
#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "display_pins.h"
#include "imaging_extras_ids.h"
#include "media/ipl.h"

namespace {

using displaytest::Format;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

constexpr const char* kWindowName = "ZtrImageDisplayOld";
enum { kInterpolation = 0, kMinimizeWithGui = 1, kHideWindow = 2 };

gentest::Bytes Record(int visible, int zoom) {
    gentest::Bytes record(80, 0);
    const std::uint32_t words[] = {static_cast<std::uint32_t>(visible), 1, 1};
    std::memcpy(record.data(), words, sizeof words);
    std::memcpy(record.data() + 32, &zoom, 4);
    return record;
}

std::string CommandLabel(gentest::GenericHost& host) {
    return host.Info()->pParam[kHideWindow].pchName;
}

bool Called(gentest::GenericHost& host, const std::string& call) {
    const std::vector<std::string> calls = host.manager.Calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(DisplayOld, ShowsFramesAndHidesAndShowsByItsCommand) {
    gentest::GenericHost host(CLSID_ImagingExtrasDisplayOld);
    host.Connect();
    displaytest::FeedImage(host.scheduler, 0, Format(64, 48, IPL_DEPTH_8U, 3, ZTR_IMAGE_RGB),
                           {250, 100, 0});
    ASSERT_EQ(host.Init(), S_OK);
    QWidget* window = displaytest::FindWindow(kWindowName);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(host.Execute(), S_OK);
    const QImage shown = displaytest::Grab(window);
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(250, 100, 0));
    displaytest::SaveScreenshot(shown, "image_display_old");

    EXPECT_EQ(CommandLabel(host), "Hide window");
    host.manager.ClearCalls();
    ASSERT_EQ(host.Command(kHideWindow), S_OK);
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(CommandLabel(host), "Show window");
    EXPECT_TRUE(Called(host, "SetIcon 1"));
    EXPECT_TRUE(Called(host, "NotifyParamChange 2"));
    EXPECT_TRUE(Called(host, "NotifyPrivateDataChange"));
    EXPECT_EQ(host.Execute(), S_OK);

    ASSERT_EQ(host.Command(kHideWindow), S_OK);
    EXPECT_EQ(displaytest::FindWindow(kWindowName), window);
    EXPECT_EQ(CommandLabel(host), "Hide window");
    EXPECT_TRUE(Called(host, "SetIcon 0"));

    // The close box hides it as the command does.
    window->close();
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(CommandLabel(host), "Show window");
    ASSERT_EQ(host.Done(), S_OK);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_NE(widget->objectName(), QLatin1String(kWindowName));
    gentest::Bytes saved(80);
    ASSERT_EQ(host.block()->SavePrivateData(saved.data()), S_OK);
    EXPECT_EQ(saved[0], 0);  // hidden
}

TEST(DisplayOld, ZoomSizesAndAWindowLargerThanTheScreen) {
    struct Case {
        int zoom;
        SIZE source;
        QSize client;
    };
    const Case cases[] = {
        {1, {321, 241}, {80, 60}}, {2, {321, 241}, {160, 120}}, {5, {320, 240}, {1280, 960}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        gentest::GenericHost host(CLSID_ImagingExtrasDisplayOld);
        gentest::Bytes record = Record(1, c.zoom);
        ASSERT_EQ(host.block()->LoadPrivateData(80, record.data()), S_OK);
        host.Connect();
        displaytest::FeedImage(host.scheduler, 0,
                               Format(c.source.cx, c.source.cy, IPL_DEPTH_8U, 1, ZTR_IMAGE_GRAY),
                               {77});
        ASSERT_EQ(host.Init(), S_OK);
        QWidget* window = displaytest::FindWindow(kWindowName);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->size(), c.client);
        // Placed at random where the screen has room, at its corner where it has none.
        EXPECT_GE(window->x(), 0);
        EXPECT_GE(window->y(), 0);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(displaytest::Grab(window).pixelColor(c.client.width() - 1, 0),
                  QColor(77, 77, 77));
        ASSERT_EQ(host.Done(), S_OK);
    }
}

TEST(DisplayOld, TheRecordIsKeptByteForByte) {
    gentest::GenericHost host(CLSID_ImagingExtrasDisplayOld);
    DWORD size = 0;
    ASSERT_EQ(host.block()->GetPrivateDataSize(&size), S_OK);
    EXPECT_EQ(size, 80u);
    gentest::Bytes saved(80, 0xEE);
    ASSERT_EQ(host.block()->SavePrivateData(saved.data()), S_OK);
    gentest::Bytes defaults = Record(1, 3);
    EXPECT_EQ(saved, defaults);

    gentest::Bytes record = Record(0, 0);
    record[12] = 0xAB;  // reserved: kept as stored
    const double scale = 1.25;
    std::memcpy(record.data() + 16, &scale, 8);
    std::memcpy(record.data() + 24, &scale, 8);
    const std::uint32_t placement[11] = {44,         0,  1,  0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                         0xFFFFFFFF, 10, 20, 110,        120};
    std::memcpy(record.data() + 36, placement, sizeof placement);
    ASSERT_EQ(host.block()->LoadPrivateData(80, record.data()), S_OK);
    EXPECT_EQ(CommandLabel(host), "Show window");
    ASSERT_EQ(host.block()->SavePrivateData(saved.data()), S_OK);
    EXPECT_EQ(saved, record);

    for (DWORD wrong : {79u, 81u}) {
        gentest::Bytes other(wrong, 0);
        EXPECT_EQ(host.block()->LoadPrivateData(wrong, other.data()), E_FAIL);
    }
    ASSERT_EQ(host.block()->SavePrivateData(saved.data()), S_OK);
    EXPECT_EQ(saved, record);
}

TEST(DisplayOld, InterpolationOutsideItsListIsRefused) {
    gentest::GenericHost host(CLSID_ImagingExtrasDisplayOld);
    host.Connect();
    ASSERT_EQ(host.SetInt(kInterpolation, 2), S_OK);
    EXPECT_EQ(host.SetInt(kInterpolation, 3), E_FAIL);
    EXPECT_EQ(host.SetInt(kInterpolation, -1), E_FAIL);
    EXPECT_EQ(host.GetInt(kInterpolation), 2);
    EXPECT_EQ(host.GetInt(kMinimizeWithGui), 1);
    EXPECT_EQ(host.Info()->dwExecutionFlags, 0u);
}

}  // namespace
