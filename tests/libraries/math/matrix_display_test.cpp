// MatrixDisplay with its window on this (the GUI) thread: the window's size and title follow the
// matrix and its validity, the cells show the copied elements, and the on/off state and the
// window's place survive as private data.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <utility>
#include <vector>

#include "matrix_display.h"
#include "matrix_display_window.h"
#include "scalar_host.h"

namespace {

using mathtest::BlockUnderTest;

class MatrixDisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QApplication::instance() != nullptr)
            return;
        static int argc = 1;
        static char name[] = "math_display_test";
        static char* argv[] = {name, nullptr};
        static QApplication app(argc, argv);
    }

    CMatrixDisplay* Display() { return static_cast<CMatrixDisplay*>(host.block); }

    BlockUnderTest host{new CMatrixDisplay};
};

// Whether the image has dark pixels inside the rectangle.
bool InkIn(const QImage& image, const QRect& rect) {
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.pixelColor(x, y).lightness() < 128)
                return true;
        }
    }
    return false;
}

// The columns are as wide as their texts: before the first matrix each holds a digit; the first
// one widens the window, keeping its place, so that every text shows whole.
TEST_F(MatrixDisplayTest, ShowsTheMatrixInACellPerElementAsWideAsItsText) {
    host.scheduler.runsCallbacks = true;
    host.scheduler.SetMatrix(0, false, 2, 3, {1, 22, 333, -4, 55, 6});
    ASSERT_EQ(host.Ready(), S_OK);
    CMatrixDlg* window = Display()->Window();
    ASSERT_NE(window, nullptr);
    const std::vector<int> empty = window->ColumnWidths();
    ASSERT_EQ(empty.size(), 3u);
    EXPECT_EQ(empty[0], empty[2]);
    EXPECT_EQ(window->size(), QSize(ztr::mathlib::MatrixWindowWidth(empty), 80));
    EXPECT_EQ(window->pos(), QPoint(100, 100));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Block");
    ASSERT_EQ(host.Execute(), S_OK);
    QApplication::processEvents();
    const ztr::mathlib::MatrixPicture picture = Display()->Picture();
    EXPECT_TRUE(picture.hasData);
    EXPECT_EQ(picture.elements, (std::vector<double>{1, 22, 333, -4, 55, 6}));

    const std::vector<int> widths = window->ColumnWidths();
    ASSERT_EQ(widths.size(), 3u);
    const QFontMetrics metrics = window->fontMetrics();
    for (const auto& [col, text] : {std::pair{0, "-4"}, std::pair{1, "55"}, std::pair{2, "333"}})
        EXPECT_GT(widths[static_cast<std::size_t>(col)],
                  ztr::mathlib::kMatrixTextInset + metrics.horizontalAdvance(text))
            << text;
    EXPECT_GT(widths[2], widths[0]);
    // Three narrow numbers take far less than the 80 pixels a column that fits every text would.
    EXPECT_LT(widths[2], 60);
    EXPECT_EQ(window->size(), QSize(ztr::mathlib::MatrixWindowWidth(widths), 80));
    EXPECT_EQ(window->pos(), QPoint(100, 100));

    window->resize(window->width(), 52);
    const QImage shot = window->grab().toImage();
    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(ZTR_SCREENSHOT_DIR "/matrix_display.png")));
    // Text starts 2 pixels into each cell, offset by the drawing area's 1-pixel inset; the grid
    // lines lie at the columns' edges and 25 down.
    const int lefts[3] = {0, widths[0], widths[0] + widths[1]};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_TRUE(InkIn(shot, QRect(1 + lefts[c] + 2, 1 + r * 25 + 2,
                                          widths[static_cast<std::size_t>(c)] - 3, 20)))
                << r << "," << c;
        }
    }
    EXPECT_TRUE(InkIn(shot, QRect(1 + lefts[1], 10, 1, 1)));
    EXPECT_TRUE(InkIn(shot, QRect(1 + lefts[1] / 2, 26, 1, 1)));
    // "1" is one digit: its cell is empty beyond it.
    const int afterOne = 1 + 2 + metrics.horizontalAdvance("1") + 1;
    EXPECT_FALSE(InkIn(shot, QRect(afterOne, 1 + 2, 1 + widths[0] - 1 - afterOne, 20)));

    ASSERT_EQ(host.block->Done(), S_OK);
    EXPECT_EQ(Display()->Window(), nullptr);
}

TEST_F(MatrixDisplayTest, AnInvalidMatrixEmptiesTheCellsAndMarksTheTitle) {
    host.scheduler.runsCallbacks = true;
    host.scheduler.SetMatrix(0, true, 1, 2, {0.5, 2});
    ASSERT_EQ(host.Ready(), S_OK);
    host.scheduler.SetMatrix(0, true, 1, 2, {0.5, 2}, false);
    ASSERT_EQ(host.Execute(), S_OK);
    QApplication::processEvents();
    EXPECT_EQ(Display()->Window()->windowTitle(), "Block <INVALID>");
    EXPECT_FALSE(Display()->Picture().hasData);

    host.scheduler.SetMatrix(0, true, 1, 2, {0.5, 2});
    ASSERT_EQ(host.Execute(), S_OK);
    QApplication::processEvents();
    EXPECT_EQ(Display()->Window()->windowTitle(), "Block");
    EXPECT_TRUE(Display()->Picture().hasData);
    ASSERT_EQ(host.block->Done(), S_OK);
}

TEST_F(MatrixDisplayTest, TheCommandAndTheWindowsPlaceAreKeptWithThePatch) {
    host.scheduler.runsCallbacks = true;
    ASSERT_EQ(host.SetInt(0, 0), S_OK);  // switched off while unlocked
    ZTR_BLOCK_INFO* info = nullptr;
    ASSERT_EQ(host.block->GetBlockInfo(&info), S_OK);
    EXPECT_STREQ(info->pParam[0].pchName, "Enable Output");
    const auto calls = host.manager.record.Entries();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().name, "SetIcon");
    EXPECT_EQ(calls.back().args, std::vector<std::string>{"1"});

    host.scheduler.SetMatrix(0, false, 1, 1, {7});
    ASSERT_EQ(host.Ready(), S_OK);
    EXPECT_FALSE(Display()->Window()->isVisible());
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_FALSE(Display()->Picture().hasData);  // nothing taken while off
    ASSERT_EQ(host.SetInt(0, 0), S_OK);
    EXPECT_TRUE(Display()->Window()->isVisible());
    Display()->Window()->move(321, 123);
    ASSERT_EQ(host.block->Done(), S_OK);

    DWORD size = 0;
    ASSERT_EQ(host.block->GetPrivateDataSize(&size), S_OK);
    ASSERT_EQ(size, 12u);
    std::int32_t saved[3] = {};
    ASSERT_EQ(host.block->SavePrivateData(saved), S_OK);
    EXPECT_EQ(saved[0], 1);
    EXPECT_EQ(saved[1], 321);
    EXPECT_EQ(saved[2], 123);

    BlockUnderTest reloaded(new CMatrixDisplay);
    reloaded.scheduler.runsCallbacks = true;
    saved[0] = 0;
    ASSERT_EQ(reloaded.block->LoadPrivateData(12, saved), S_OK);
    reloaded.scheduler.SetMatrix(0, false, 1, 1, {7});
    ASSERT_EQ(reloaded.Ready(), S_OK);
    auto* again = static_cast<CMatrixDisplay*>(reloaded.block)->Window();
    EXPECT_EQ(again->pos(), QPoint(321, 123));
    EXPECT_FALSE(again->isVisible());
    ASSERT_EQ(reloaded.block->Done(), S_OK);
}

}  // namespace
