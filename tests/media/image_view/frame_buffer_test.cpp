// The frame path of a display window: a frame of each depth and colour model pushed into the
// buffer, painted on a picture as the window paints its client area, and the pixel looked at; the
// buffers each format needs; scaling to other display sizes; frames refused before set-up and of
// another format; the undrawable picture's text and its once-only report; blue-green-red frames
// pixel for pixel against their own bitmap drawing.
#include "media/image_view/frame_buffer.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "image_fixture.h"
#include "image_objects.h"
#include "media/ipl.h"

namespace {

using imageviewtest::Format;
using imageviewtest::Frame;
using ztr::imageview::FrameBuffer;
using ztr::imageview::Scaling;

class FrameBufferTest : public testing::Test {
protected:
    void SetUp() override { imageviewtest::ServeImageObjects(); }

    // The client area after one paint: grey where nothing was drawn, as the window's background.
    static QImage PaintClient(FrameBuffer& buffer, SIZE client, FrameBuffer::Painted* painted,
                              bool* report) {
        QImage canvas(client.cx, client.cy, QImage::Format_RGB32);
        canvas.fill(QColor(128, 128, 128));
        QPainter painter(&canvas);
        *painted = buffer.Paint(&painter, client, report);
        painter.end();
        return canvas;
    }
};

struct FormatCase {
    const char* name;
    int depth;
    int channels;
    ZTR_IMAGE_COLOR_MODEL model;
    std::vector<double> pixel;  // in memory channel order
    QColor shown;
    bool formatBuffer;
    bool colourBuffer;
};

TEST_F(FrameBufferTest, EveryDepthAndColourModelReachesTheScreen) {
    const FormatCase cases[] = {
        {"8u bgr", IPL_DEPTH_8U, 3, ZTR_IMAGE_BGR, {10, 20, 200}, {200, 20, 10}, false, false},
        {"8u grey", IPL_DEPTH_8U, 1, ZTR_IMAGE_GRAY, {77}, {77, 77, 77}, false, false},
        {"1u grey", IPL_DEPTH_1U, 1, ZTR_IMAGE_GRAY, {1}, {255, 255, 255}, false, false},
        {"8u rgb swapped",
         IPL_DEPTH_8U,
         3,
         ZTR_IMAGE_RGB,
         {200, 20, 10},
         {200, 20, 10},
         false,
         true},
        {"16u bgr", IPL_DEPTH_16U, 3, ZTR_IMAGE_BGR, {30, 1000, 90}, {90, 255, 30}, true, false},
        {"16s grey below 0", IPL_DEPTH_16S, 1, ZTR_IMAGE_GRAY, {-5}, {0, 0, 0}, true, false},
        {"32s grey", IPL_DEPTH_32S, 1, ZTR_IMAGE_GRAY, {100}, {100, 100, 100}, true, false},
        {"8s grey", IPL_DEPTH_8S, 1, ZTR_IMAGE_GRAY, {50}, {50, 50, 50}, true, false},
        {"32f grey from 0..1",
         IPL_DEPTH_32F,
         1,
         ZTR_IMAGE_GRAY,
         {1.0},
         {255, 255, 255},
         true,
         false},
        {"32f bgr half",
         IPL_DEPTH_32F,
         3,
         ZTR_IMAGE_BGR,
         {0.0, 0.5, 1.0},
         {255, 128, 0},
         true,
         false},
        {"16u rgb both", IPL_DEPTH_16U, 3, ZTR_IMAGE_RGB, {250, 0, 5}, {250, 0, 5}, true, true},
        {"8u hsv red", IPL_DEPTH_8U, 3, ZTR_IMAGE_HSV, {0, 255, 255}, {255, 0, 0}, false, true},
        {"8u ycc as it is", IPL_DEPTH_8U, 3, ZTR_IMAGE_YCC, {1, 2, 3}, {3, 2, 1}, false, true},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool sourceSize : {true, false}) {
            SCOPED_TRACE(sourceSize ? "at the source size" : "scaled to the same size");
            const ZTR_IMAGE_INIT_DATA format = Format(8, 6, c.depth, c.channels, c.model);
            FrameBuffer buffer;
            ASSERT_EQ(buffer.Setup(format, {8, 6}), nullptr);
            buffer.WithConverter([&](ztr::imageview::FrameConverter& converter) {
                EXPECT_TRUE(converter.HasDisplayBuffer());
                EXPECT_EQ(converter.HasFormatBuffer(), c.formatBuffer);
                EXPECT_EQ(converter.HasColourBuffer(), c.colourBuffer);
            });
            Frame frame(format);
            frame.FillWith({});
            IplImage& image = *frame.Ipl();
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x)
                    for (int ch = 0; ch < c.channels; ++ch)
                        ztr::ipl::testing::SetAt(image, x, y, ch, c.pixel[ch]);
            EXPECT_TRUE(buffer.Push(frame.Object(), sourceSize, IPL_INTER_NN));
            FrameBuffer::Painted painted;
            bool report = true;
            const QImage shown = PaintClient(buffer, {8, 6}, &painted, &report);
            EXPECT_EQ(painted, FrameBuffer::Painted::Picture);
            EXPECT_FALSE(report);
            const QColor got = shown.pixelColor(3, 2);
            EXPECT_NEAR(got.red(), c.shown.red(), 1);
            EXPECT_NEAR(got.green(), c.shown.green(), 1);
            EXPECT_NEAR(got.blue(), c.shown.blue(), 1);
        }
    }
}

TEST_F(FrameBufferTest, DisplaySizesChooseTheirScalingAndFillTheClient) {
    struct Case {
        SIZE display;
        Scaling scaling;
    };
    const Case cases[] = {{{16, 12}, Scaling::Zoom},
                          {{4, 3}, Scaling::Decimate},
                          {{16, 3}, Scaling::Resize},
                          {{8, 6}, Scaling::Resize}};
    const ZTR_IMAGE_INIT_DATA format = Format(8, 6, IPL_DEPTH_8U, 3, ZTR_IMAGE_BGR);
    Frame frame(format);
    // Left half blue, right half red.
    IplImage& image = *frame.Ipl();
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            ztr::ipl::testing::SetAt(image, x, y, 0, x < 4 ? 255 : 0);
            ztr::ipl::testing::SetAt(image, x, y, 2, x < 4 ? 0 : 255);
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.display.cx) + "x" + std::to_string(c.display.cy));
        FrameBuffer buffer;
        ASSERT_EQ(buffer.Setup(format, {8, 6}), nullptr);
        buffer.Resize(c.display);
        EXPECT_EQ(buffer.WithConverter([](auto& converter) { return converter.ScalingInUse(); }),
                  c.scaling);
        ASSERT_TRUE(buffer.Push(frame.Object(), false, IPL_INTER_NN));
        FrameBuffer::Painted painted;
        bool report = false;
        const QImage shown = PaintClient(buffer, c.display, &painted, &report);
        ASSERT_EQ(painted, FrameBuffer::Painted::Picture);
        EXPECT_EQ(shown.pixelColor(0, 0), QColor(0, 0, 255));
        EXPECT_EQ(shown.pixelColor(c.display.cx - 1, c.display.cy - 1), QColor(255, 0, 0));
    }
}

// Every pixel of a blue-green-red frame (each one different) where the image object's own bitmap
// drawing puts it, for both row orders, at the source size (straight from the frame) and scaled
// to the same size, and each new frame replacing the one before.
TEST_F(FrameBufferTest, BgrFramesPaintPixelForPixelAsTheirBitmapInEitherRowOrder) {
    for (bool flipped : {false, true}) {
        for (bool sourceSize : {true, false}) {
            SCOPED_TRACE(std::string(flipped ? "bottom-up" : "top-down") +
                         (sourceSize ? ", at the source size" : ", scaled to the same size"));
            ZTR_IMAGE_INIT_DATA format = Format(8, 6, IPL_DEPTH_8U, 3, ZTR_IMAGE_BGR);
            format.bFlipped = flipped ? TRUE : FALSE;
            FrameBuffer buffer;
            ASSERT_EQ(buffer.Setup(format, {8, 6}), nullptr);
            Frame frame(format);
            for (int shift : {0, 7}) {
                IplImage& image = *frame.Ipl();
                for (int y = 0; y < 6; ++y)
                    for (int x = 0; x < 8; ++x)
                        for (int ch = 0; ch < 3; ++ch)
                            ztr::ipl::testing::SetAt(image, x, y, ch,
                                                     (x * 29 + y * 41 + ch * 83 + shift) % 256);
                ASSERT_TRUE(buffer.Push(frame.Object(), sourceSize, IPL_INTER_NN));
                FrameBuffer::Painted painted;
                bool report = false;
                const QImage shown = PaintClient(buffer, {8, 6}, &painted, &report);
                ASSERT_EQ(painted, FrameBuffer::Painted::Picture);
                QImage expected(8, 6, QImage::Format_RGB32);
                expected.fill(QColor(128, 128, 128));
                QPainter painter(&expected);
                ASSERT_TRUE(SUCCEEDED(frame.Object()->DrawImage(&painter)));
                painter.end();
                for (int y = 0; y < 6; ++y)
                    for (int x = 0; x < 8; ++x)
                        ASSERT_EQ(shown.pixel(x, y), expected.pixel(x, y))
                            << "at " << x << ", " << y << " of frame " << shift;
            }
        }
    }
}

TEST_F(FrameBufferTest, FramesBeforeSetupAfterTeardownOrOfAnotherFormatAreDropped) {
    const ZTR_IMAGE_INIT_DATA format = Format(8, 6, IPL_DEPTH_8U, 1, ZTR_IMAGE_GRAY);
    Frame frame(format);
    Frame larger(Format(9, 6, IPL_DEPTH_8U, 1, ZTR_IMAGE_GRAY));
    Frame deeper(Format(8, 6, IPL_DEPTH_16U, 1, ZTR_IMAGE_GRAY));
    FrameBuffer buffer;
    EXPECT_FALSE(buffer.IsReady());
    EXPECT_FALSE(buffer.Push(frame.Object(), true, IPL_INTER_NN));
    ASSERT_EQ(buffer.Setup(format, {8, 6}), nullptr);
    EXPECT_TRUE(buffer.IsReady());
    EXPECT_FALSE(buffer.Push(larger.Object(), true, IPL_INTER_NN));
    EXPECT_FALSE(buffer.Push(deeper.Object(), true, IPL_INTER_NN));
    EXPECT_TRUE(buffer.Push(frame.Object(), true, IPL_INTER_NN));
    buffer.Teardown();
    EXPECT_FALSE(buffer.IsReady());
    EXPECT_FALSE(buffer.Push(frame.Object(), true, IPL_INTER_NN));
    FrameBuffer::Painted painted;
    bool report = true;
    PaintClient(buffer, {8, 6}, &painted, &report);
    EXPECT_EQ(painted, FrameBuffer::Painted::Nothing);
}

TEST_F(FrameBufferTest, AnUndrawablePictureShowsRedTextAndIsReportedOncePerSetup) {
    // Rows aligned to 8 bytes have no bitmap form.
    ZTR_IMAGE_INIT_DATA format = Format(40, 30, IPL_DEPTH_8U, 3, ZTR_IMAGE_BGR);
    format.bAlignQuadWord = TRUE;
    FrameBuffer buffer;
    ASSERT_EQ(buffer.Setup(format, {120, 60}), nullptr);
    EXPECT_FALSE(buffer.Drawable());
    std::vector<bool> reports;
    QImage shown;
    for (int paint = 0; paint < 3; ++paint) {
        FrameBuffer::Painted painted;
        bool report = false;
        shown = PaintClient(buffer, {120, 60}, &painted, &report);
        EXPECT_EQ(painted, FrameBuffer::Painted::Unsupported);
        reports.push_back(report);
    }
    EXPECT_EQ(reports, (std::vector<bool>{true, false, false}));
    int red = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            red += shown.pixelColor(x, y).red() > 200 && shown.pixelColor(x, y).green() < 80;
    EXPECT_GT(red, 20);
    // The text sits in the middle: the corners keep the background.
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(128, 128, 128));
    EXPECT_EQ(shown.pixelColor(119, 59), QColor(128, 128, 128));

    ASSERT_EQ(buffer.Setup(format, {120, 60}), nullptr);
    FrameBuffer::Painted painted;
    bool report = false;
    PaintClient(buffer, {120, 60}, &painted, &report);
    EXPECT_TRUE(report);
}

}  // namespace
