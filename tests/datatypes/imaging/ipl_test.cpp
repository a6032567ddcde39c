// The image layer: header layouts, allocation, copy between layouts and regions, cloning,
// conversion from bitmaps and the per-thread error status.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/ipl.h"

namespace {

struct Layout {
    int depth;
    int channels;
    int order;
    int align;
    int width;
    int height;
};

IplImage* Make(const Layout& l, int origin = IPL_ORIGIN_TL) {
    IplImage* image =
        iplCreateImageHeader(l.channels, 0, l.depth, "RGB", "BGR", l.order, origin, l.align,
                             l.width, l.height, nullptr, nullptr, nullptr, nullptr);
    if (image) {
        if (l.depth == IPL_DEPTH_32F)
            iplAllocateImageFP(image, 1, 0.0f);
        else
            iplAllocateImage(image, 1, 0);
    }
    return image;
}

struct ImageDeleter {
    void operator()(IplImage* image) const { iplDeallocate(image, IPL_IMAGE_ALL); }
};
using ImagePtr = std::unique_ptr<IplImage, ImageDeleter>;

// Byte address of element (x, y, c) of an 8-bit image.
unsigned char& At8(IplImage* image, int x, int y, int c) {
    const bool planar = image->dataOrder == IPL_DATA_ORDER_PLANE && image->nChannels > 1;
    auto* data = reinterpret_cast<unsigned char*>(image->imageData);
    if (planar)
        return data[c * image->widthStep * image->height + y * image->widthStep + x];
    return data[y * image->widthStep + x * image->nChannels + c];
}

bool Bit(const IplImage* image, int x, int y) {
    const auto* row =
        reinterpret_cast<const unsigned char*>(image->imageData) + y * image->widthStep;
    return (row[x / 8] >> (7 - x % 8)) & 1;
}

// Every element value depends on its place, so that a misplaced copy shows.
void Pattern(IplImage* image) {
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            for (int c = 0; c < image->nChannels; ++c)
                At8(image, x, y, c) = static_cast<unsigned char>(y * 31 + x * 7 + c * 100 + 1);
}

class IplTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousMode_ = iplSetErrMode(IPL_ErrModeSilent);
        iplSetErrStatus(IPL_StsOk);
    }
    void TearDown() override {
        iplSetErrMode(previousMode_);
        iplSetErrStatus(IPL_StsOk);
    }
    int previousMode_ = 0;
};

TEST_F(IplTest, HeaderLaysOutRowsAndPlanes) {
    struct Case {
        Layout layout;
        int widthStep;
        int imageSize;
    };
    const Case cases[] = {
        {{IPL_DEPTH_8U, 3, IPL_DATA_ORDER_PIXEL, 4, 320, 240}, 960, 960 * 240},
        {{IPL_DEPTH_8U, 3, IPL_DATA_ORDER_PIXEL, 4, 5, 2}, 16, 32},
        {{IPL_DEPTH_8U, 3, IPL_DATA_ORDER_PIXEL, 8, 5, 2}, 16, 32},
        {{IPL_DEPTH_8U, 1, IPL_DATA_ORDER_PIXEL, 8, 9, 3}, 16, 48},
        {{IPL_DEPTH_1U, 1, IPL_DATA_ORDER_PIXEL, 4, 10, 3}, 4, 12},
        {{IPL_DEPTH_1U, 3, IPL_DATA_ORDER_PIXEL, 4, 11, 1}, 8, 8},
        {{IPL_DEPTH_16S, 2, IPL_DATA_ORDER_PLANE, 8, 3, 5}, 8, 8 * 5 * 2},
        {{IPL_DEPTH_16U, 2, IPL_DATA_ORDER_PIXEL, 4, 3, 5}, 12, 60},
        {{IPL_DEPTH_32F, 1, IPL_DATA_ORDER_PLANE, 4, 3, 2}, 12, 24},
        {{IPL_DEPTH_32S, 4, IPL_DATA_ORDER_PIXEL, 32, 1, 1}, 32, 32},
        {{IPL_DEPTH_8S, 3, IPL_DATA_ORDER_PLANE, 4, 6, 2}, 8, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.layout.depth << " channels "
                                        << c.layout.channels << " width " << c.layout.width);
        ImagePtr image(Make(c.layout, IPL_ORIGIN_BL));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->nSize, static_cast<int>(sizeof(IplImage)));
        EXPECT_EQ(image->widthStep, c.widthStep);
        EXPECT_EQ(image->imageSize, c.imageSize);
        EXPECT_EQ(image->origin, IPL_ORIGIN_BL);
        EXPECT_EQ(image->imageData, image->imageDataOrigin);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image->imageData) % 32, 0u);
        EXPECT_EQ(std::memcmp(image->colorModel, "RGB\0", 4), 0);
        EXPECT_EQ(std::memcmp(image->channelSeq, "BGR\0", 4), 0);
    }
}

TEST_F(IplTest, HeaderKeepsFourCharacterNamesAndPointers) {
    IplROI* roi = iplCreateROI(1, 2, 3, 4, 5);
    int id = 0;
    IplImage* image = iplCreateImageHeader(4, 4, IPL_DEPTH_8U, "RGBA", "BGRAX", 0, 0, 4, 2, 2, roi,
                                           nullptr, &id, nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(std::memcmp(image->colorModel, "RGBA", 4), 0);
    EXPECT_EQ(std::memcmp(image->channelSeq, "BGRA", 4), 0);
    EXPECT_EQ(image->alphaChannel, 4);
    EXPECT_EQ(image->roi, roi);
    EXPECT_EQ(image->imageId, &id);
    EXPECT_EQ(image->imageData, nullptr);
    iplDeallocate(image, IPL_IMAGE_ALL);  // frees the region too
}

TEST_F(IplTest, HeaderRefusesWhatItCannotDescribe) {
    struct Case {
        const char* what;
        int channels, alpha, depth, order, origin, align, width, height;
        bool tiled;
        IPLStatus status;
    };
    const Case cases[] = {
        {"depth 12", 1, 0, 12, 0, 0, 4, 4, 4, false, IPL_BadDepth},
        {"signed 1-bit", 1, 0, IPL_DEPTH_SIGN | 1, 0, 0, 4, 4, 4, false, IPL_BadDepth},
        {"no channel", 0, 0, 8, 0, 0, 4, 4, 4, false, IPL_BadNumChannels},
        {"alpha past the channels", 3, 4, 8, 0, 0, 4, 4, 4, false, IPL_BadAlphaChannel},
        {"order 2", 1, 0, 8, 2, 0, 4, 4, 4, false, IPL_BadOrder},
        {"origin 2", 1, 0, 8, 0, 2, 4, 4, 4, false, IPL_BadOrigin},
        {"align 2", 1, 0, 8, 0, 0, 2, 4, 4, false, IPL_BadAlign},
        {"width 0", 1, 0, 8, 0, 0, 4, 0, 4, false, IPL_BadImageSize},
        {"height -1", 1, 0, 8, 0, 0, 4, 4, -1, false, IPL_BadImageSize},
        {"data past an int", 4, 0, 32, 0, 0, 4, 1 << 16, 1 << 14, false, IPL_BadImageSize},
        {"row past an int", 1 << 30, 0, 32, 0, 0, 4, 4, 1, false, IPL_BadImageSize},
        // Products of the largest values that would overflow 64 bits on the way.
        {"row of the largest counts", INT_MAX, 0, 32, 0, 0, 4, INT_MAX, 1, false, IPL_BadImageSize},
        {"planes of the largest counts", INT_MAX, 0, 8, 1, 0, 4, 1, INT_MAX, false,
         IPL_BadImageSize},
        {"tiled", 1, 0, 8, 0, 0, 4, 4, 4, true, IPL_StsBadArg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        iplSetErrStatus(IPL_StsOk);
        int anything = 0;
        auto* tile = c.tiled ? reinterpret_cast<IplTileInfo*>(&anything) : nullptr;
        EXPECT_EQ(iplCreateImageHeader(c.channels, c.alpha, c.depth, "", "", c.order, c.origin,
                                       c.align, c.width, c.height, nullptr, nullptr, nullptr, tile),
                  nullptr);
        EXPECT_EQ(iplGetErrStatus(), c.status);
    }
}

TEST_F(IplTest, AllocationFillsEveryElementWithinTheDepthsRange) {
    ImagePtr s16(iplCreateImageHeader(2, 0, IPL_DEPTH_16S, "", "", 0, 0, 4, 3, 2, nullptr, nullptr,
                                      nullptr, nullptr));
    iplAllocateImage(s16.get(), 1, -5);
    for (int i = 0; i < s16->imageSize / 2; ++i) {
        std::int16_t v;
        std::memcpy(&v, s16->imageData + 2 * i, 2);
        ASSERT_EQ(v, -5);
    }
    ImagePtr u8(iplCreateImageHeader(1, 0, IPL_DEPTH_8U, "", "", 0, 0, 4, 3, 2, nullptr, nullptr,
                                     nullptr, nullptr));
    iplAllocateImage(u8.get(), 1, 300);
    EXPECT_EQ(static_cast<unsigned char>(u8->imageData[5]), 255);
    ImagePtr f32(iplCreateImageHeader(1, 0, IPL_DEPTH_32F, "", "", 0, 0, 4, 3, 2, nullptr, nullptr,
                                      nullptr, nullptr));
    iplAllocateImageFP(f32.get(), 1, 1.5f);
    float f;
    std::memcpy(&f, f32->imageData + f32->imageSize - 4, 4);
    EXPECT_EQ(f, 1.5f);
    ImagePtr bits(iplCreateImageHeader(1, 0, IPL_DEPTH_1U, "", "", 0, 0, 4, 3, 2, nullptr, nullptr,
                                       nullptr, nullptr));
    iplAllocateImage(bits.get(), 1, 1);
    EXPECT_TRUE(Bit(bits.get(), 2, 1));
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);

    // A second allocation would lose the first block: refused, the data stays.
    char* before = u8->imageData;
    iplAllocateImage(u8.get(), 1, 0);
    EXPECT_EQ(iplGetErrStatus(), IPL_BadDataPtr);
    EXPECT_EQ(u8->imageData, before);
    EXPECT_EQ(static_cast<unsigned char>(u8->imageData[0]), 255);
}

TEST_F(IplTest, DeallocateFreesWhatTheFlagsName) {
    IplImage* mask = Make({IPL_DEPTH_8U, 1, 0, 4, 4, 4});
    IplImage* image = Make({IPL_DEPTH_8U, 3, 0, 4, 4, 4});
    image->maskROI = mask;
    image->roi = iplCreateROI(0, 0, 0, 2, 2);
    iplDeallocate(image, IPL_IMAGE_DATA | IPL_IMAGE_ROI);
    EXPECT_EQ(image->imageData, nullptr);
    EXPECT_EQ(image->imageDataOrigin, nullptr);
    EXPECT_EQ(image->roi, nullptr);
    EXPECT_EQ(image->maskROI, mask);
    iplDeallocate(image, IPL_IMAGE_ALL);  // the mask with its data, then the header
}

TEST_F(IplTest, ErrorsReachTheThreadsHandlerAndStatus) {
    static IPLStatus seen;
    static std::string function;
    seen = 0;
    function.clear();
    const IPLErrorCallBack previous = iplRedirectError(
        [](IPLStatus status, const char* func, const char*, const char*, int) -> IPLStatus {
            seen = status;
            function = func;
            return status;
        });
    iplCopy(nullptr, nullptr);
    EXPECT_EQ(seen, IPL_HeaderIsNull);
    EXPECT_EQ(function, "iplCopy");
    // The redirected handler records nothing by itself.
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
    iplRedirectError(previous);

    iplCopy(nullptr, nullptr);
    EXPECT_EQ(iplGetErrStatus(), IPL_HeaderIsNull);
    IPLStatus other = 1;
    std::thread([&] { other = iplGetErrStatus(); }).join();
    EXPECT_EQ(other, IPL_StsOk);
    EXPECT_STRNE(iplErrorStr(IPL_BadDepth), iplErrorStr(IPL_BadOrder));
    EXPECT_NE(iplErrorStr(12345), nullptr);
}

TEST_F(IplTest, CopyBetweenLayoutsKeepsEveryPixel) {
    const Layout layouts[] = {
        {IPL_DEPTH_8U, 3, IPL_DATA_ORDER_PIXEL, 4, 7, 5},
        {IPL_DEPTH_8U, 3, IPL_DATA_ORDER_PIXEL, 8, 7, 5},
        {IPL_DEPTH_8U, 3, IPL_DATA_ORDER_PLANE, 4, 7, 5},
        {IPL_DEPTH_8U, 3, IPL_DATA_ORDER_PLANE, 32, 7, 5},
    };
    for (const Layout& from : layouts) {
        for (const Layout& to : layouts) {
            SCOPED_TRACE(testing::Message() << "order " << from.order << "/" << to.order
                                            << " align " << from.align << "/" << to.align);
            ImagePtr src(Make(from));
            ImagePtr dst(Make(to));
            Pattern(src.get());
            iplCopy(src.get(), dst.get());
            ASSERT_EQ(iplGetErrStatus(), IPL_StsOk);
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 7; ++x)
                    for (int c = 0; c < 3; ++c)
                        ASSERT_EQ(At8(dst.get(), x, y, c), At8(src.get(), x, y, c));
        }
    }
}

TEST_F(IplTest, ChannelOfInterestMovesOneChannel) {
    for (int order : {IPL_DATA_ORDER_PIXEL, IPL_DATA_ORDER_PLANE}) {
        SCOPED_TRACE(order);
        ImagePtr colour(Make({IPL_DEPTH_8U, 3, order, 4, 6, 4}));
        ImagePtr grey(Make({IPL_DEPTH_8U, 1, 0, 4, 6, 4}));
        Pattern(colour.get());
        // Take channel 2 out.
        colour->roi = iplCreateROI(2, 0, 0, 6, 4);
        iplCopy(colour.get(), grey.get());
        ASSERT_EQ(iplGetErrStatus(), IPL_StsOk);
        EXPECT_EQ(At8(grey.get(), 5, 3, 0), At8(colour.get(), 5, 3, 1));
        EXPECT_EQ(At8(grey.get(), 0, 0, 0), At8(colour.get(), 0, 0, 1));
        // Put it back into channel 3: channels 1 and 2 stay.
        const unsigned char first = At8(colour.get(), 4, 2, 0);
        const unsigned char second = At8(colour.get(), 4, 2, 1);
        iplSetROI(colour->roi, 3, 0, 0, 6, 4);
        iplCopy(grey.get(), colour.get());
        EXPECT_EQ(At8(colour.get(), 4, 2, 2), second);
        EXPECT_EQ(At8(colour.get(), 4, 2, 0), first);
        EXPECT_EQ(At8(colour.get(), 4, 2, 1), second);
    }
}

TEST_F(IplTest, RegionsAreClippedAndTheOverlapCopied) {
    ImagePtr src(Make({IPL_DEPTH_8U, 1, 0, 4, 8, 6}));
    ImagePtr dst(Make({IPL_DEPTH_8U, 1, 0, 4, 8, 6}));
    Pattern(src.get());
    // A shift by (2, 1): full-size regions that stick out of their images.
    src->roi = iplCreateROI(0, 0, 0, 8, 6);
    dst->roi = iplCreateROI(0, 2, 1, 8, 6);
    iplCopy(src.get(), dst.get());
    ASSERT_EQ(iplGetErrStatus(), IPL_StsOk);
    EXPECT_EQ(At8(dst.get(), 2, 1, 0), At8(src.get(), 0, 0, 0));
    EXPECT_EQ(At8(dst.get(), 7, 5, 0), At8(src.get(), 5, 4, 0));
    EXPECT_EQ(At8(dst.get(), 1, 5, 0), 0);
    EXPECT_EQ(At8(dst.get(), 7, 0, 0), 0);
    // A region wholly outside the image copies nothing.
    iplSetROI(dst->roi, 0, 100, 100, 8, 6);
    iplSetROI(src->roi, 0, -100, 0, 8, 6);
    std::vector<char> before(dst->imageData, dst->imageData + dst->imageSize);
    iplCopy(src.get(), dst.get());
    EXPECT_EQ(std::vector<char>(dst->imageData, dst->imageData + dst->imageSize), before);
}

TEST_F(IplTest, CopyOfBitsHonoursBitOffsets) {
    ImagePtr src(Make({IPL_DEPTH_1U, 1, 0, 4, 20, 3}));
    ImagePtr dst(Make({IPL_DEPTH_1U, 1, 0, 8, 20, 3}));
    src->imageData[0] = static_cast<char>(0xA5);  // 1010 0101
    src->imageData[1] = static_cast<char>(0xF0);
    iplCopy(src.get(), dst.get());
    EXPECT_EQ(static_cast<unsigned char>(dst->imageData[0]), 0xA5);
    EXPECT_EQ(static_cast<unsigned char>(dst->imageData[1]), 0xF0);
    // Shift by three pixels.
    std::memset(dst->imageData, 0, static_cast<std::size_t>(dst->imageSize));
    dst->roi = iplCreateROI(0, 3, 0, 17, 1);
    iplCopy(src.get(), dst.get());
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(Bit(dst.get(), x + 3, 0), Bit(src.get(), x, 0)) << x;
    EXPECT_FALSE(Bit(dst.get(), 0, 0));
}

TEST_F(IplTest, CopyRefusesMismatchesAndLeavesTheTarget) {
    ImagePtr rgb(Make({IPL_DEPTH_8U, 3, 0, 4, 4, 4}));
    ImagePtr grey(Make({IPL_DEPTH_8U, 1, 0, 4, 4, 4}));
    ImagePtr wide(Make({IPL_DEPTH_16U, 3, 0, 4, 4, 4}));
    ImagePtr empty(
        iplCreateImageHeader(3, 0, 8, "", "", 0, 0, 4, 4, 4, nullptr, nullptr, nullptr, nullptr));
    // A header that claims more rows than its data holds.
    ImagePtr cut(Make({IPL_DEPTH_8U, 3, 0, 4, 4, 4}));
    cut->imageSize -= cut->widthStep;
    Pattern(rgb.get());
    struct Case {
        const char* what;
        IplImage* src;
        IplImage* dst;
        IPLStatus status;
    };
    const Case cases[] = {
        {"depths", rgb.get(), wide.get(), IPL_BadDepth},
        {"channels", rgb.get(), grey.get(), IPL_BadNumChannels},
        {"no data", rgb.get(), empty.get(), IPL_BadDataPtr},
        {"no header", nullptr, grey.get(), IPL_HeaderIsNull},
        {"source data too small", cut.get(), rgb.get(), IPL_BadImageSize},
        {"target data too small", rgb.get(), cut.get(), IPL_BadImageSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        iplSetErrStatus(IPL_StsOk);
        iplCopy(c.src, c.dst);
        EXPECT_EQ(iplGetErrStatus(), c.status);
    }
    EXPECT_EQ(At8(grey.get(), 1, 1, 0), 0);
    rgb->roi = iplCreateROI(4, 0, 0, 4, 4);
    iplSetErrStatus(IPL_StsOk);
    iplCopy(rgb.get(), grey.get());
    EXPECT_EQ(iplGetErrStatus(), IPL_BadCOI);
    EXPECT_EQ(At8(grey.get(), 1, 1, 0), 0);
}

TEST_F(IplTest, CloneCopiesDataAndRegionButNotTheMask) {
    ImagePtr image(Make({IPL_DEPTH_8U, 3, 1, 8, 5, 3}, IPL_ORIGIN_BL));
    Pattern(image.get());
    image->roi = iplCreateROI(2, 1, 1, 2, 2);
    image->maskROI = Make({IPL_DEPTH_8U, 1, 0, 4, 5, 3});
    ImagePtr clone(iplCloneImage(image.get()));
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->imageData, image->imageData);
    EXPECT_EQ(std::memcmp(clone->imageData, image->imageData, image->imageSize), 0);
    ASSERT_NE(clone->roi, nullptr);
    EXPECT_NE(clone->roi, image->roi);
    EXPECT_EQ(clone->roi->coi, 2);
    EXPECT_EQ(clone->maskROI, nullptr);
    EXPECT_EQ(clone->origin, IPL_ORIGIN_BL);
    EXPECT_EQ(clone->dataOrder, 1);
    EXPECT_EQ(iplCloneImage(nullptr), nullptr);
}

// A packed bitmap in a buffer: header, colour table, bits.
std::vector<unsigned char> Dib(int width, int height, int bpp, std::vector<RGBQUAD> palette,
                               const std::vector<unsigned char>& bits) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bpp);
    h.biCompression = BI_RGB;
    h.biClrUsed = static_cast<DWORD>(palette.size());
    std::vector<unsigned char> dib(sizeof h + palette.size() * sizeof(RGBQUAD) + bits.size());
    std::memcpy(dib.data(), &h, sizeof h);
    if (!palette.empty())
        std::memcpy(dib.data() + sizeof h, palette.data(), palette.size() * sizeof(RGBQUAD));
    std::memcpy(dib.data() + sizeof h + palette.size() * sizeof(RGBQUAD), bits.data(), bits.size());
    return dib;
}

TEST_F(IplTest, BitmapsConvertIntoTheImagesLayoutAndOrigin) {
    // 2 x 2, 24 bits, bottom-up: the first row in memory is the bottom one. Rows pad to 8 bytes.
    const std::vector<unsigned char> bits = {
        1, 2, 3, 4,  5,  6,  0, 0,   // bottom: (B,G,R) = (1,2,3), (4,5,6)
        7, 8, 9, 10, 11, 12, 0, 0};  // top
    auto dib = Dib(2, 2, 24, {}, bits);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());

    ImagePtr bgr(Make({IPL_DEPTH_8U, 3, 0, 4, 2, 2}));
    iplConvertFromDIB(header, bgr.get());
    ASSERT_EQ(iplGetErrStatus(), IPL_StsOk);
    EXPECT_EQ(At8(bgr.get(), 0, 0, 0), 7);  // top-left, blue first
    EXPECT_EQ(At8(bgr.get(), 1, 1, 2), 6);

    ImagePtr rgbFlipped(iplCreateImageHeader(3, 0, 8, "RGB", "RGB", IPL_DATA_ORDER_PLANE,
                                             IPL_ORIGIN_BL, 4, 2, 2, nullptr, nullptr, nullptr,
                                             nullptr));
    iplAllocateImage(rgbFlipped.get(), 1, 0);
    iplConvertFromDIB(header, rgbFlipped.get());
    EXPECT_EQ(At8(rgbFlipped.get(), 0, 0, 0), 3);  // memory row 0 is the bottom row; red first
    EXPECT_EQ(At8(rgbFlipped.get(), 1, 1, 2), 10);

    // 8 bits through a colour table into grey; 1 bit into a 1-bit image.
    auto grey8 = Dib(2, -1, 8, {{10, 10, 10, 0}, {200, 200, 200, 0}}, {1, 0, 0, 0});
    ImagePtr grey(Make({IPL_DEPTH_8U, 1, 0, 4, 2, 1}));
    iplConvertFromDIB(reinterpret_cast<BITMAPINFOHEADER*>(grey8.data()), grey.get());
    EXPECT_EQ(At8(grey.get(), 0, 0, 0), 200);
    EXPECT_EQ(At8(grey.get(), 1, 0, 0), 10);
    auto mono = Dib(3, 1, 1, {{0, 0, 0, 0}, {255, 255, 255, 0}}, {0xA0, 0, 0, 0});
    ImagePtr bitsImage(Make({IPL_DEPTH_1U, 1, 0, 4, 3, 1}));
    iplConvertFromDIB(reinterpret_cast<BITMAPINFOHEADER*>(mono.data()), bitsImage.get());
    EXPECT_TRUE(Bit(bitsImage.get(), 0, 0));
    EXPECT_FALSE(Bit(bitsImage.get(), 1, 0));
    EXPECT_TRUE(Bit(bitsImage.get(), 2, 0));
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
}

TEST_F(IplTest, BitmapConversionRefusesWhatItCannotPlace) {
    auto dib = Dib(2, 2, 24, {}, std::vector<unsigned char>(16, 9));
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    ImagePtr small(Make({IPL_DEPTH_8U, 3, 0, 4, 1, 2}));
    ImagePtr wide(Make({IPL_DEPTH_16U, 3, 0, 4, 2, 2}));
    ImagePtr two(Make({IPL_DEPTH_8U, 2, 0, 4, 2, 2}));
    struct Case {
        const char* what;
        IplImage* image;
        IPLStatus status;
    };
    for (const Case& c :
         {Case{"size", small.get(), IPL_BadImageSize}, Case{"depth", wide.get(), IPL_BadDepth},
          Case{"channels", two.get(), IPL_BadNumChannels}}) {
        SCOPED_TRACE(c.what);
        iplSetErrStatus(IPL_StsOk);
        iplConvertFromDIB(header, c.image);
        EXPECT_EQ(iplGetErrStatus(), c.status);
        EXPECT_EQ(c.image->imageData[0], 0);
    }
    header->biCompression = 1;  // run-length encoded
    iplSetErrStatus(IPL_StsOk);
    iplConvertFromDIB(header, two.get());
    EXPECT_EQ(iplGetErrStatus(), IPL_StsBadArg);
    header->biCompression = BI_RGB;
    header->biBitCount = 16;
    iplSetErrStatus(IPL_StsOk);
    ImagePtr fits(Make({IPL_DEPTH_8U, 3, 0, 4, 2, 2}));
    iplConvertFromDIB(header, fits.get());
    EXPECT_EQ(iplGetErrStatus(), IPL_StsBadArg);
}

}  // namespace
