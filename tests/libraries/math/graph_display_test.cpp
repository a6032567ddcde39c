// GraphDisplay with its windows on this (the GUI) thread: the parameters it refuses, the on/off
// command and the window's place and size kept as private data, invalid input, the value list of
// the last 256 values, and the plot drawn into an image and on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "graph_display.h"
#include "graph_display_window.h"
#include "scalar_host.h"

namespace {

using mathtest::BlockUnderTest;
using ztr::mathlib::GraphPicture;

class GraphDisplayTest : public ::testing::Test {
protected:
    // One application for the whole program, which the matrix display's tests may have made.
    static void SetUpTestSuite() {
        if (QApplication::instance() != nullptr)
            return;
        static int argc = 1;
        static char name[] = "math_display_test";
        static char* argv[] = {name, nullptr};
        static QApplication app(argc, argv);
    }

    CGraphDisplay* Display() { return static_cast<CGraphDisplay*>(host.block); }
    ZTR_BLOCK_INFO* Info() {
        ZTR_BLOCK_INFO* info = nullptr;
        EXPECT_EQ(host.block->GetBlockInfo(&info), S_OK);
        return info;
    }
    std::vector<std::string> Messages() { return host.manager.Texts(ZTRM_MESSAGE_LEVEL); }
    std::vector<std::string> HostCallNames() {
        std::vector<std::string> names;
        for (const auto& call : host.scheduler.record.Entries())
            names.push_back(call.name);
        return names;
    }
    double Param(int ID) {
        ZTR_PARAM_VALUE value{};
        EXPECT_EQ(host.block->GetParam(ID, &value), S_OK);
        return value.castType == ZTRP_DOUBLE_CAST ? value.value.d : value.value.i;
    }

    BlockUnderTest host{new CGraphDisplay};
};

// The dark pixels' count in the rectangle.
int InkIn(const QImage& image, const QRect& rect) {
    int ink = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.pixelColor(x, y).lightness() < 128)
                ++ink;
        }
    }
    return ink;
}

TEST_F(GraphDisplayTest, DescribesItselfAndRefusesDynamicAndCrossedBounds) {
    ZTR_BLOCK_INFO* info = Info();
    EXPECT_STREQ(info->pchInfo, "Display the input value in a graph");
    ASSERT_EQ(info->iNumIcons, 2);
    EXPECT_EQ(info->lpdwIconResource[0], 22025u);
    EXPECT_EQ(info->lpdwIconResource[1], 22024u);
    ASSERT_EQ(info->iNumParams, 5);
    EXPECT_STREQ(info->pParam[4].pchName, "Disable Output");
    EXPECT_EQ(info->pParam[4].dwFlags, 7u);
    EXPECT_EQ(info->pParam[1].dwFlags, 2u);
    EXPECT_EQ(info->pInput[0].dwFlags, 3u);
    DWORD size = 0;
    ASSERT_EQ(host.block->GetPrivateDataSize(&size), S_OK);
    EXPECT_EQ(size, 20u);

    EXPECT_EQ(Param(0), 0);
    EXPECT_EQ(Param(1), 0.0);
    EXPECT_EQ(Param(2), 100.0);
    EXPECT_EQ(Param(3), 1);
    ZTR_PARAM_VALUE value{};
    EXPECT_EQ(host.block->GetParam(4, &value), E_FAIL);
    EXPECT_EQ(host.block->GetParam(5, &value), E_FAIL);
    EXPECT_EQ(host.SetInt(5, 0), E_FAIL);

    ASSERT_EQ(host.SetInt(0, 1), S_OK);
    EXPECT_EQ(Param(0), 0) << "Dynamic is refused";
    EXPECT_EQ(Messages(), std::vector<std::string>{"Not implemented \n"});

    struct Case {
        int ID;
        double value;
        double minimum, maximum;  // afterwards
    };
    const Case cases[] = {{1, 100, 0, 100},     {1, 150, 0, 100},     {2, 0, 0, 100},
                          {2, -5, 0, 100},      {1, 99.5, 99.5, 100}, {2, 99.6, 99.5, 99.6},
                          {1, -1e9, -1e9, 99.6}};
    for (const Case& c : cases) {
        EXPECT_EQ(host.SetDouble(c.ID, c.value), S_OK);
        EXPECT_EQ(Param(1), c.minimum) << c.ID << " " << c.value;
        EXPECT_EQ(Param(2), c.maximum) << c.ID << " " << c.value;
    }
    EXPECT_EQ(Messages().size(), 1u) << "crossed bounds are ignored silently";
}

TEST_F(GraphDisplayTest, PlotsEachSampleInTheWindowAndShowsTheLastValuesInAList) {
    host.scheduler.runsCallbacks = true;
    host.scheduler.SetInt(0, 0);
    ASSERT_EQ(host.Ready(), S_OK);
    CDynDisplay* window = Display()->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->pos(), QPoint(100, 100));
    EXPECT_EQ(window->size(), QSize(270, 300));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Block");
    // The plot lies 10 pixels inside the window; its inside is 248 x 278 within its border.
    EXPECT_EQ(window->Plot()->geometry(), QRect(10, 10, 250, 280));
    EXPECT_EQ(Display()->Picture().width, 248);
    EXPECT_EQ(Display()->Picture().height, 278);

    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    // A sine between 10 and 90 over a sweep of 248 samples, then 8 into the next sweep.
    const auto sine = [](int n) { return static_cast<int>(50 + 40 * std::sin(n * 2 * M_PI / 62)); };
    for (int n = 0; n < 256; ++n) {
        host.scheduler.SetInt(0, sine(n));
        ASSERT_EQ(host.Execute(), S_OK);
        QApplication::processEvents();
        if (n == 200) {
            const QImage shot = window->grab().toImage();
            EXPECT_TRUE(shot.save(QStringLiteral(ZTR_SCREENSHOT_DIR "/graph_display.png")));
            // Inside the plot (offset 11, 11): ink where the sine is at x = 100, none far from it.
            const int y = 278 * (100 - sine(100)) / 100;
            EXPECT_GT(InkIn(shot, QRect(11 + 100, 11 + y - 2, 1, 5)), 0) << y;
            EXPECT_EQ(InkIn(shot, QRect(11 + 100, 11 + 278 - 20, 1, 20)), 0);
            EXPECT_EQ(InkIn(shot, QRect(11 + 205, 11, 40, 278)), 0) << "not reached yet";
            // The plot's border.
            EXPECT_GT(InkIn(shot, QRect(10, 150, 1, 1)), 0);
        }
    }
    // The second sweep cleared the plot: only its first 8 samples are drawn.
    const QImage& canvas = window->Plot()->Canvas();
    EXPECT_GT(InkIn(canvas, QRect(0, 0, 7, 278)), 0);
    EXPECT_EQ(InkIn(canvas, QRect(9, 0, 239, 278)), 0);

    // Ctrl+Alt+L in the window opens the list modally; here it is made directly.
    auto* shortcut = window->findChild<QShortcut*>();
    ASSERT_NE(shortcut, nullptr);
    EXPECT_EQ(shortcut->key(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L));
    std::unique_ptr<CListData> list = window->MakeValueList();
    EXPECT_EQ(list->windowTitle(), "Dialog");
    ASSERT_EQ(list->List()->count(), 256);
    EXPECT_EQ(list->List()->item(0)->text().toStdString(),
              "0 - Val = " + std::to_string(sine(248)));
    EXPECT_EQ(list->List()->item(247)->text().toStdString(),
              "247 - Val = " + std::to_string(sine(247)));
    EXPECT_EQ(list->List()->item(255)->text(), "255 - Val = 0") << "never written";
    auto* ok = list->findChild<QPushButton*>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    list->show();
    EXPECT_TRUE(list->grab().save(QStringLiteral(ZTR_SCREENSHOT_DIR "/graph_value_list.png")));
    ok->click();
    EXPECT_EQ(list->result(), QDialog::Accepted);
    EXPECT_FALSE(list->isVisible());

    ASSERT_EQ(host.block->Done(), S_OK);
    EXPECT_EQ(Display()->Window(), nullptr);
}

TEST_F(GraphDisplayTest, DrawsTheSweepIntoAnImageAtItsScale) {
    // A picture of four real samples on a 100 x 40 plot between 0 and 10.
    GraphPicture picture;
    picture.isReal = true;
    picture.maximum = 10;
    picture.range = 10;
    picture.width = 100;
    picture.height = 40;
    picture.position = 4;
    const double values[] = {10, 0, 5, 10};
    for (int i = 0; i < 4; ++i)
        std::memcpy(&picture.history[static_cast<std::size_t>(i)], &values[i], sizeof(double));
    QImage image(100, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        ztr::mathlib::PaintGraph(painter, picture);
    }
    // (0, 0) -> (1, 40) -> (2, 20) -> (3, 0), and nothing beyond the last sample.
    EXPECT_GT(InkIn(image, QRect(0, 0, 1, 2)), 0);
    EXPECT_GT(InkIn(image, QRect(1, 38, 1, 2)), 0);
    EXPECT_GT(InkIn(image, QRect(2, 19, 1, 3)), 0);
    EXPECT_GT(InkIn(image, QRect(3, 0, 1, 2)), 0);
    EXPECT_EQ(InkIn(image, QRect(5, 0, 95, 40)), 0);

    // One sample draws nothing.
    picture.position = 1;
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        ztr::mathlib::PaintGraph(painter, picture);
    }
    EXPECT_EQ(InkIn(image, image.rect()), 0);
}

TEST_F(GraphDisplayTest, AnInvalidSampleIsReportedMarkedInTheTitleAndFails) {
    host.scheduler.runsCallbacks = true;
    host.scheduler.SetReal(0, 2.5);
    ASSERT_EQ(host.Ready(), S_OK);
    host.scheduler.SetReal(0, 7.5, false);
    EXPECT_EQ(host.Execute(), E_FAIL);
    QApplication::processEvents();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Invalid input data\n"});
    EXPECT_EQ(Display()->Window()->windowTitle(), "Block <INVALID>");
    host.scheduler.SetReal(0, 2.5);
    EXPECT_EQ(host.Execute(), S_OK);
    QApplication::processEvents();
    EXPECT_EQ(Display()->Window()->windowTitle(), "Block <INVALID>") << "until the next Init";
    const GraphPicture picture = Display()->Picture();
    EXPECT_EQ(picture.position, 2);
    EXPECT_EQ(picture.RealAt(0), std::numeric_limits<double>::min());
    EXPECT_EQ(picture.RealAt(1), 2.5);
    ASSERT_EQ(host.block->Done(), S_OK);

    host.scheduler.record.Clear();
    ASSERT_EQ(host.Ready(), S_OK);
    EXPECT_EQ(Display()->Window()->windowTitle(), "Block");
    EXPECT_EQ(Display()->Picture().position, 0) << "each run starts afresh";
    ASSERT_EQ(host.block->Done(), S_OK);
}

TEST_F(GraphDisplayTest, TheCommandAndTheWindowsPlaceAreKeptWithThePatch) {
    host.scheduler.runsCallbacks = true;
    host.scheduler.SetInt(0, 5);
    ASSERT_EQ(host.Ready(), S_OK);
    CDynDisplay* window = Display()->Window();
    window->move(321, 123);
    window->resize(400, 200);
    QApplication::processEvents();
    EXPECT_EQ(Display()->Picture().width, 378);
    ASSERT_EQ(host.SetInt(4, 0), S_OK);  // off while running: the window hides
    EXPECT_STREQ(Info()->pParam[4].pchName, "Enable Output");
    const auto calls = host.manager.record.Entries();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().name, "SetIcon");
    EXPECT_EQ(calls.back().args, std::vector<std::string>{"1"});
    EXPECT_FALSE(window->isVisible());

    // Off, a step neither reads the input nor draws.
    host.scheduler.record.Clear();
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(HostCallNames(), std::vector<std::string>{});
    EXPECT_EQ(Display()->Picture().position, 0);
    ASSERT_EQ(host.block->Done(), S_OK);

    std::int32_t saved[5] = {};
    ASSERT_EQ(host.block->SavePrivateData(saved), S_OK);
    EXPECT_EQ(saved[0], 321);
    EXPECT_EQ(saved[1], 123);
    EXPECT_EQ(saved[2], 400);
    EXPECT_EQ(saved[3], 200);
    EXPECT_EQ(saved[4], 0);

    // Loaded into a new block, off: named and iconed so, the window made at its place, hidden.
    BlockUnderTest reloaded(new CGraphDisplay);
    reloaded.scheduler.runsCallbacks = true;
    ASSERT_EQ(reloaded.block->LoadPrivateData(20, saved), S_OK);
    ZTR_BLOCK_INFO* info = nullptr;
    ASSERT_EQ(reloaded.block->GetBlockInfo(&info), S_OK);
    EXPECT_STREQ(info->pParam[4].pchName, "Enable Output");
    reloaded.scheduler.SetInt(0, 5);
    ASSERT_EQ(reloaded.Ready(), S_OK);
    auto* again = static_cast<CGraphDisplay*>(reloaded.block);
    EXPECT_EQ(again->Window()->pos(), QPoint(321, 123));
    EXPECT_EQ(again->Window()->size(), QSize(400, 200));
    EXPECT_FALSE(again->Window()->isVisible());
    EXPECT_EQ(again->Picture().width, 378) << "the plot has its size while hidden";
    // On again: shown where it was.
    ASSERT_EQ(reloaded.SetInt(4, 0), S_OK);
    EXPECT_TRUE(again->Window()->isVisible());
    EXPECT_EQ(again->Window()->pos(), QPoint(321, 123));
    ASSERT_EQ(reloaded.block->Done(), S_OK);
    std::int32_t resaved[5] = {};
    ASSERT_EQ(reloaded.block->SavePrivateData(resaved), S_OK);
    EXPECT_EQ(resaved[4], 1);

    // Without a window (the host runs no GUI call-back) the block still plots into its history,
    // on a plot of the size its place gives, held to what a window can be when the place is
    // damaged.
    BlockUnderTest windowless(new CGraphDisplay);
    const std::int32_t damaged[5] = {0, 0, INT32_MAX, -5, 1};
    ASSERT_EQ(windowless.block->LoadPrivateData(20, const_cast<std::int32_t*>(damaged)), S_OK);
    windowless.scheduler.SetInt(0, 5);
    ASSERT_EQ(windowless.Ready(), S_OK);
    ASSERT_EQ(windowless.Execute(), S_OK);
    ASSERT_EQ(windowless.Execute(), S_OK);
    auto* alone = static_cast<CGraphDisplay*>(windowless.block);
    EXPECT_EQ(alone->Window(), nullptr);
    EXPECT_EQ(alone->Picture().position, 2);
    EXPECT_EQ(alone->Picture().width, 16777215);
    EXPECT_EQ(alone->Picture().height, 0);
    ASSERT_EQ(windowless.block->Done(), S_OK);
}

}  // namespace
