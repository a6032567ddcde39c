// The display form: which images have a bitmap header and what it holds, drawing into a painter,
// and refreshing an image from a packed bitmap.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstring>

#include "imaging_test_support.h"

namespace {

using namespace imagingtest;

struct DisplayHeader {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[256];
};

const DisplayHeader* HeaderOf(IDTImage* image) {
    void* header = nullptr;
    return image->GetDIBHeader(&header) == S_OK ? static_cast<const DisplayHeader*>(header)
                                                : nullptr;
}

bool SameColour(const RGBQUAD& q, BYTE grey) {
    return q.rgbBlue == grey && q.rgbGreen == grey && q.rgbRed == grey && q.rgbReserved == 0;
}

TEST(ImageDisplay, DisplayableImagesDescribeTheirDataAsABitmap) {
    struct Case {
        const char* what;
        ZTR_IMAGE_INIT_DATA record;
        WORD bitCount;
        int palette;  // entries set
    };
    const Case cases[] = {
        {"BGR", {320, 240, IPL_DEPTH_8U, 3, ZTR_IMAGE_BGR, 0, 0, 1, 0}, 24, 0},
        {"BGR flipped", {320, 240, IPL_DEPTH_8U, 3, ZTR_IMAGE_BGR, 0, 1, 1, 0}, 24, 0},
        {"3-channel GRAY", {7, 3, IPL_DEPTH_8U, 3, ZTR_IMAGE_GRAY, 0, 0, 1, 0}, 24, 0},
        {"grey", {7, 3, IPL_DEPTH_8U, 1, ZTR_IMAGE_GRAY, 0, 1, 1, 0}, 8, 256},
        {"grey in plane order", {7, 3, IPL_DEPTH_8U, 1, ZTR_IMAGE_BGR, 0, 0, 0, 0}, 8, 256},
        {"bits", {9, 2, IPL_DEPTH_1U, 1, ZTR_IMAGE_GRAY, 0, 0, 1, 0}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ptr<IDTImage> image = MakeImage(c.record);
        const DisplayHeader* bmi = HeaderOf(image.get());
        ASSERT_NE(bmi, nullptr);
        const BITMAPINFOHEADER& h = bmi->bmiHeader;
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biWidth, c.record.iWidth);
        EXPECT_EQ(h.biHeight, c.record.bFlipped ? c.record.iHeight : -c.record.iHeight);
        EXPECT_EQ(h.biPlanes, 1);
        EXPECT_EQ(h.biBitCount, c.bitCount);
        EXPECT_EQ(h.biCompression, BI_RGB);
        EXPECT_EQ(h.biSizeImage, static_cast<DWORD>(IplOf(image.get())->imageSize));
        EXPECT_EQ(h.biXPelsPerMeter, 0);
        EXPECT_EQ(h.biClrUsed, 0u);
        EXPECT_EQ(h.biClrImportant, 0u);
        if (c.palette == 256) {
            for (int i = 0; i < 256; ++i)
                ASSERT_TRUE(SameColour(bmi->bmiColors[i], static_cast<BYTE>(i))) << i;
        } else if (c.palette == 2) {
            EXPECT_TRUE(SameColour(bmi->bmiColors[0], 0));
            EXPECT_TRUE(SameColour(bmi->bmiColors[1], 0xFF));
        }
        for (int i = c.palette; i < 256; ++i)
            ASSERT_TRUE(SameColour(bmi->bmiColors[i], 0)) << i;
    }
    Ptr<IDTImage> frame = MakeImage(BgrRecord());
    EXPECT_EQ(HeaderOf(frame.get())->bmiHeader.biSizeImage, 240u * 960u);
}

TEST(ImageDisplay, OtherImagesHaveNoBitmapButWork) {
    struct Case {
        const char* what;
        ZTR_IMAGE_INIT_DATA record;
    };
    const Case cases[] = {
        {"8-byte rows", {4, 2, IPL_DEPTH_8U, 3, ZTR_IMAGE_BGR, 0, 0, 1, 1}},
        {"2 channels", {4, 2, IPL_DEPTH_8U, 2, ZTR_IMAGE_BGR, 0, 0, 1, 0}},
        {"4 channels", {4, 2, IPL_DEPTH_8U, 4, ZTR_IMAGE_BGR, 1, 0, 1, 0}},
        {"16 bits", {4, 2, IPL_DEPTH_16U, 3, ZTR_IMAGE_BGR, 0, 0, 1, 0}},
        {"signed 8 bits", {4, 2, IPL_DEPTH_8S, 1, ZTR_IMAGE_GRAY, 0, 0, 1, 0}},
        {"float", {4, 2, IPL_DEPTH_32F, 1, ZTR_IMAGE_GRAY, 0, 0, 1, 0}},
        {"planes", {4, 2, IPL_DEPTH_8U, 3, ZTR_IMAGE_BGR, 0, 0, 0, 0}},
        {"RGB", {4, 2, IPL_DEPTH_8U, 3, ZTR_IMAGE_RGB, 0, 0, 1, 0}},
        {"YUV", {4, 2, IPL_DEPTH_8U, 3, ZTR_IMAGE_YUV, 0, 0, 1, 0}},
        // One bit a pixel cannot show three channels of bits.
        {"3 channels of bits", {4, 2, IPL_DEPTH_1U, 3, ZTR_IMAGE_BGR, 0, 0, 1, 0}},
    };
    QImage canvas(8, 8, QImage::Format_RGB32);
    QPainter painter(&canvas);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ptr<IDTImage> image = MakeImage(c.record);
        void* header = reinterpret_cast<void*>(1);
        EXPECT_EQ(image->GetDIBHeader(&header), E_FAIL);
        EXPECT_EQ(header, nullptr);
        EXPECT_EQ(image->DrawImage(&painter), E_FAIL);
        EXPECT_EQ(image->DrawImageEx(&painter, 0, 0, 4, 2, 0, 0), E_FAIL);
        // The rest works.
        EXPECT_NE(IplOf(image.get()), nullptr);
        EXPECT_EQ(SerializedForm(image.get()).size(),
                  static_cast<std::size_t>(IplOf(image.get())->imageSize));
        VARIANT pixel;
        EXPECT_EQ(GetProperty(image.get(), "Pixel", {1, 3, 0}, &pixel), S_OK);
    }
}

constexpr QRgb kBackground = 0xFF102030;

QImage Canvas() {
    QImage canvas(6, 5, QImage::Format_RGB32);
    canvas.fill(kBackground);
    return canvas;
}

// A 3 x 2 BGR picture whose pixel (x, y) as seen is (red, green, blue) = (x * 60 + 10, y * 90 + 5,
// 200), stored top-down or bottom-up.
Ptr<IDTImage> ColourPicture(bool flipped) {
    ZTR_IMAGE_INIT_DATA record = BgrRecord(3, 2);
    record.bFlipped = flipped;
    Ptr<IDTImage> image = MakeImage(record);
    IplImage* ipl = IplOf(image.get());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            char* p = ipl->imageData + (flipped ? 1 - y : y) * ipl->widthStep + x * 3;
            p[0] = static_cast<char>(200);
            p[1] = static_cast<char>(y * 90 + 5);
            p[2] = static_cast<char>(x * 60 + 10);
        }
    return image;
}

QRgb Seen(int x, int y) {
    return qRgb(x * 60 + 10, y * 90 + 5, 200);
}

TEST(ImageDisplay, DrawImagePutsThePictureAtTheOrigin) {
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        Ptr<IDTImage> image = ColourPicture(flipped);
        QImage canvas = Canvas();
        {
            QPainter painter(&canvas);
            ASSERT_EQ(image->DrawImage(&painter), S_OK);
        }
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(canvas.pixel(x, y), x < 3 && y < 2 ? Seen(x, y) : kBackground)
                    << x << "," << y;
    }
}

TEST(ImageDisplay, DrawImageExDrawsAPartWhereAsked) {
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        Ptr<IDTImage> image = ColourPicture(flipped);
        QImage canvas = Canvas();
        {
            QPainter painter(&canvas);
            // The right two columns of the bottom row, at (3, 4).
            ASSERT_EQ(image->DrawImageEx(&painter, 1, 1, 2, 1, 3, 4), S_OK);
        }
        EXPECT_EQ(canvas.pixel(3, 4), Seen(1, 1));
        EXPECT_EQ(canvas.pixel(4, 4), Seen(2, 1));
        EXPECT_EQ(canvas.pixel(5, 4), kBackground);
        EXPECT_EQ(canvas.pixel(3, 3), kBackground);

        // A rectangle reaching out of the picture is clipped; the picture keeps its place.
        canvas = Canvas();
        {
            QPainter painter(&canvas);
            ASSERT_EQ(image->DrawImageEx(&painter, -1, -1, 3, 3, 0, 0), S_OK);
            // One that misses it draws nothing.
            EXPECT_EQ(image->DrawImageEx(&painter, 3, 0, 2, 2, 0, 0), E_FAIL);
        }
        EXPECT_EQ(canvas.pixel(0, 0), kBackground);
        EXPECT_EQ(canvas.pixel(1, 1), Seen(0, 0));
        EXPECT_EQ(canvas.pixel(2, 2), Seen(1, 1));
        EXPECT_EQ(canvas.pixel(3, 2), kBackground);

        // With the whole picture it equals DrawImage at the given place.
        canvas = Canvas();
        {
            QPainter painter(&canvas);
            ASSERT_EQ(image->DrawImageEx(&painter, 0, 0, 3, 2, 2, 1), S_OK);
        }
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(canvas.pixel(x + 2, y + 1), Seen(x, y));
    }
}

// Rows long enough to be converted several pixels at a time, with pixels left over, either way
// up: every pixel as it is seen.
TEST(ImageDisplay, WideColourPicturesDrawEveryPixel) {
    constexpr int kWidth = 23;
    constexpr int kHeight = 3;
    auto seen = [](int x, int y) { return qRgb(x * 11, 255 - x * 7, y * 80 + x); };
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        ZTR_IMAGE_INIT_DATA record = BgrRecord(kWidth, kHeight);
        record.bFlipped = flipped;
        Ptr<IDTImage> image = MakeImage(record);
        IplImage* ipl = IplOf(image.get());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                char* p = ipl->imageData + (flipped ? kHeight - 1 - y : y) * ipl->widthStep + x * 3;
                p[0] = static_cast<char>(qBlue(seen(x, y)));
                p[1] = static_cast<char>(qGreen(seen(x, y)));
                p[2] = static_cast<char>(qRed(seen(x, y)));
            }
        QImage canvas(kWidth + 2, kHeight + 1, QImage::Format_RGB32);
        canvas.fill(kBackground);
        {
            QPainter painter(&canvas);
            ASSERT_EQ(image->DrawImageEx(&painter, 0, 0, kWidth, kHeight, 1, 1), S_OK);
        }
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                EXPECT_EQ(canvas.pixel(x + 1, y + 1), seen(x, y)) << x << "," << y;
        EXPECT_EQ(canvas.pixel(0, 1), kBackground);
        EXPECT_EQ(canvas.pixel(kWidth + 1, 1), kBackground);
        EXPECT_EQ(canvas.pixel(1, 0), kBackground);
    }
}

TEST(ImageDisplay, GreyAndBitsDrawThroughTheirColourTables) {
    Ptr<IDTImage> grey = MakeImage({2, 1, IPL_DEPTH_8U, 1, ZTR_IMAGE_GRAY, 0, 0, 1, 0});
    IplOf(grey.get())->imageData[0] = 77;
    IplOf(grey.get())->imageData[1] = static_cast<char>(250);
    Ptr<IDTImage> bits = MakeImage({3, 1, IPL_DEPTH_1U, 1, ZTR_IMAGE_GRAY, 0, 0, 1, 0});
    IplOf(bits.get())->imageData[0] = static_cast<char>(0xA0);  // 1 0 1
    QImage canvas = Canvas();
    {
        QPainter painter(&canvas);
        ASSERT_EQ(grey->DrawImage(&painter), S_OK);
        ASSERT_EQ(bits->DrawImageEx(&painter, 0, 0, 3, 1, 0, 2), S_OK);
    }
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(77, 77, 77));
    EXPECT_EQ(canvas.pixel(1, 0), qRgb(250, 250, 250));
    EXPECT_EQ(canvas.pixel(0, 2), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(1, 2), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(2, 2), qRgb(255, 255, 255));
}

TEST(ImageDisplay, NothingIsDrawnWithoutAPainterOrAfterDone) {
    Ptr<IDTImage> image = ColourPicture(false);
    EXPECT_EQ(image->DrawImage(nullptr), E_FAIL);
    QPainter inactive;
    EXPECT_EQ(image->DrawImage(&inactive), E_FAIL);
    ASSERT_EQ(image->Done(), S_OK);
    QImage canvas = Canvas();
    QPainter painter(&canvas);
    EXPECT_EQ(image->DrawImage(&painter), E_FAIL);
    EXPECT_EQ(HeaderOf(image.get()), nullptr);
    EXPECT_EQ(IplOf(image.get()), nullptr);
}

// A packed bitmap: the display header and colour table of an image followed by its bits.
Bytes PackedBitmap(IDTImage* image) {
    const DisplayHeader* bmi = HeaderOf(image);
    const IplImage* ipl = IplOf(image);
    const std::size_t colours = bmi->bmiHeader.biBitCount == 8 ? 256 : 0;
    Bytes packed(sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD));
    std::memcpy(packed.data(), bmi, packed.size());
    packed.insert(packed.end(), ipl->imageData, ipl->imageData + ipl->imageSize);
    return packed;
}

TEST(ImageDisplay, RefreshFromDIBConvertsABitmapIntoTheImage) {
    // A picture drawn as a bitmap comes back as the same picture, whichever way each side's rows
    // lie.
    for (bool sourceFlipped : {false, true}) {
        for (bool targetFlipped : {false, true}) {
            SCOPED_TRACE(testing::Message() << sourceFlipped << targetFlipped);
            Ptr<IDTImage> source = ColourPicture(sourceFlipped);
            Ptr<IDTImage> expected = ColourPicture(targetFlipped);
            ZTR_IMAGE_INIT_DATA record = BgrRecord(3, 2);
            record.bFlipped = targetFlipped;
            Ptr<IDTImage> target = MakeImage(record);
            Bytes packed = PackedBitmap(source.get());
            ASSERT_EQ(target->RefreshFromDIB(packed.data()), S_OK);
            EXPECT_EQ(SerializedForm(target.get()), SerializedForm(expected.get()));
        }
    }

    // Colour into grey.
    Ptr<IDTImage> grey = MakeImage({3, 2, IPL_DEPTH_8U, 1, ZTR_IMAGE_GRAY, 0, 0, 1, 0});
    Bytes packed = PackedBitmap(ColourPicture(false).get());
    ASSERT_EQ(grey->RefreshFromDIB(packed.data()), S_OK);
    VARIANT v;
    ASSERT_EQ(GetProperty(grey.get(), "Pixel", {0, 0, 0}, &v), S_OK);
    EXPECT_EQ(v.lVal, (10 * 299 + 5 * 587 + 200 * 114 + 500) / 1000);
}

TEST(ImageDisplay, RefreshFromDIBRefusesWhatItCannotPlace) {
    Bytes packed = PackedBitmap(ColourPicture(false).get());
    Ptr<IDTImage> other = MakeImage(BgrRecord(4, 2));
    const Bytes before = SerializedForm(other.get());
    iplSetErrStatus(-77);
    EXPECT_EQ(other->RefreshFromDIB(packed.data()), E_FAIL);
    // The refusal is the datatype's answer, not an error left on the caller's thread.
    EXPECT_EQ(iplGetErrStatus(), -77);
    iplSetErrStatus(IPL_StsOk);
    EXPECT_EQ(SerializedForm(other.get()), before);
    Ptr<IDTImage> deep = MakeImage({3, 2, IPL_DEPTH_16U, 3, ZTR_IMAGE_BGR, 0, 0, 1, 0});
    EXPECT_EQ(deep->RefreshFromDIB(packed.data()), E_FAIL);
    EXPECT_EQ(other->RefreshFromDIB(nullptr), E_FAIL);
    Ptr<IDTImage> uninitialised = Create<IDTImage>(IID_IDTImage);
    EXPECT_EQ(uninitialised->RefreshFromDIB(packed.data()), E_FAIL);
}

}  // namespace
