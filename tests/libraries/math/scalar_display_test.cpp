// ScalarDisplay: the text it shows for each kind and base, invalid values, the on/off command kept
// as private data, the parameters it disables while running, and the text drawn into an image.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdint>

#include "scalar_display.h"
#include "scalar_host.h"

namespace {

using mathtest::BlockUnderTest;

CScalarDisplay* Shown(BlockUnderTest& host) {
    return static_cast<CScalarDisplay*>(host.block);
}

TEST(ScalarDisplay, ShowsIntegersInTheirBaseAndRealsWithTheirDecimals) {
    struct Case {
        bool real;
        double value;
        int base;   // -1: not set
        int fixed;  // -1: not set
        const char* text;
    };
    const Case cases[] = {
        {false, 255, -1, -1, "255"},
        {false, 255, 1, -1, "0x000000FF"},
        {false, 255, 2, -1, "00000000000000000000000011111111"},
        {false, -1, 1, -1, "0xFFFFFFFF"},
        {true, 3.14159, -1, -1, "3.14159"},  // general until a decimals parameter is set
        {true, 3.14159, -1, 1, "3.14"},
        {true, 3.14159, -1, 0, "3.14159"},
        {true, 1e300, -1, 1, ""},  // cut, never overrun
    };
    for (const Case& c : cases) {
        BlockUnderTest host(new CScalarDisplay);
        if (c.real)
            host.scheduler.SetReal(0, c.value);
        else
            host.scheduler.SetInt(0, static_cast<int>(c.value));
        if (c.base >= 0) {
            ASSERT_EQ(host.SetInt(2, c.base), S_OK);
        }
        if (c.fixed >= 0) {
            ASSERT_EQ(host.SetInt(0, c.fixed), S_OK);
        }
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        const std::string text = Shown(host)->DisplayText();
        if (*c.text == '\0') {
            EXPECT_EQ(text.size(), 63u);
        } else {
            EXPECT_EQ(text, c.text) << c.value;
        }
    }
}

TEST(ScalarDisplay, InvalidValuesAndTheSentinelShowInvalid) {
    BlockUnderTest host(new CScalarDisplay);
    host.scheduler.SetInt(0, 5, false);
    ASSERT_EQ(host.Ready(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(Shown(host)->DisplayText(), "Invalid");
    host.scheduler.SetInt(0, INT32_MIN);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(Shown(host)->DisplayText(), "Invalid");

    BlockUnderTest real(new CScalarDisplay);
    real.scheduler.SetReal(0, 1.0, false);
    ASSERT_EQ(real.Ready(), S_OK);
    ASSERT_EQ(real.Execute(), S_OK);
    EXPECT_EQ(Shown(real)->DisplayText(), "Invalid");
}

TEST(ScalarDisplay, TheCommandSwitchesItOffAndThePrivateDataKeepsIt) {
    BlockUnderTest host(new CScalarDisplay);
    host.scheduler.SetInt(0, 7);
    ASSERT_EQ(host.Ready(), S_OK);
    ASSERT_EQ(host.SetInt(3, 0), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(Shown(host)->DisplayText(), "Disabled");
    ZTR_BLOCK_INFO* info = nullptr;
    ASSERT_EQ(host.block->GetBlockInfo(&info), S_OK);
    EXPECT_STREQ(info->pParam[3].pchName, "Enable Output");
    EXPECT_EQ(info->iOwnerRectWidth, 68);
    EXPECT_EQ(info->iOwnerRectHeight, 15);
    EXPECT_EQ(host.block->GetParam(3, nullptr), E_FAIL);

    DWORD size = 0;
    ASSERT_EQ(host.block->GetPrivateDataSize(&size), S_OK);
    ASSERT_EQ(size, 4u);
    std::int32_t saved = -1;
    ASSERT_EQ(host.block->SavePrivateData(&saved), S_OK);
    EXPECT_EQ(saved, 0);

    BlockUnderTest reloaded(new CScalarDisplay);
    ASSERT_EQ(reloaded.block->LoadPrivateData(4, &saved), S_OK);
    ZTR_BLOCK_INFO* again = nullptr;
    ASSERT_EQ(reloaded.block->GetBlockInfo(&again), S_OK);
    EXPECT_STREQ(again->pParam[3].pchName, "Enable Output");
    EXPECT_EQ(Shown(reloaded)->DisplayText(), "Disabled");
    std::int32_t wrongSize[2] = {1, 1};
    ASSERT_EQ(reloaded.block->LoadPrivateData(8, wrongSize), S_OK);
    EXPECT_EQ(Shown(reloaded)->DisplayText(), "Disabled");
}

TEST(ScalarDisplay, DisablesTheParametersOfTheOtherKindWhileRunning) {
    BlockUnderTest integer(new CScalarDisplay);
    integer.scheduler.SetInt(0, 1);
    ASSERT_EQ(integer.Ready(), S_OK);
    ASSERT_EQ(integer.block->Done(), S_OK);
    std::vector<std::string> enables;
    for (const auto& call : integer.manager.record.Entries()) {
        if (call.name == "EnableParam")
            enables.push_back(call.args[0] + "=" + call.args[1]);
    }
    EXPECT_EQ(enables, (std::vector<std::string>{"1=0", "0=0", "2=1", "1=1", "0=1"}));

    BlockUnderTest real(new CScalarDisplay);
    real.scheduler.SetReal(0, 1);
    ASSERT_EQ(real.Ready(), S_OK);
    const auto calls = real.manager.record.Entries();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().name, "EnableParam");
    EXPECT_EQ(calls.back().args, (std::vector<std::string>{"2", "0"}));
}

TEST(ScalarDisplay, DrawsTheTextCentredInItsRectangle) {
    static int argc = 1;
    static char name[] = "scalar_display_test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);

    BlockUnderTest host(new CScalarDisplay);
    host.scheduler.SetInt(0, 255);
    ASSERT_EQ(host.SetInt(2, 1), S_OK);
    ASSERT_EQ(host.Ready(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);

    QImage image(200, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        ASSERT_EQ(host.block->OnPaint(&painter, RECT{0, 5, 200, 20}), S_OK);
    }
    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    EXPECT_TRUE(image.save(QStringLiteral(ZTR_SCREENSHOT_DIR "/scalar_display.png")));
    // Ink only inside the middle of the rectangle, starting below its top.
    int left = 200, right = -1, top = 40;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).lightness() < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
            }
        }
    }
    ASSERT_GE(right, 0) << "nothing drawn";
    EXPECT_GE(top, 5);
    EXPECT_NEAR((left + right) / 2.0, 100.0, 6.0);
    EXPECT_GT(right - left, 30);  // "0x000000FF" is wide
}

}  // namespace
