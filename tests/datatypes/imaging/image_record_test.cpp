// The image's init data: its byte form, what each record builds (header fields and info text),
// and the records Init refuses.
#include <gtest/gtest.h>

#include <cstring>

#include "imaging_test_support.h"
#include "zontara/datatypes/sized_init.h"

namespace {

using namespace imagingtest;

TEST(ImageRecord, BytesAreNineLittleEndianWords) {
    const ZTR_IMAGE_INIT_DATA record{320, 240, IPL_DEPTH_16S, 3, ZTR_IMAGE_LUV, 1, 0, 1, 7};
    const Bytes expected = {
        0x40, 0x01, 0x00, 0x00,  // width 320
        0xF0, 0x00, 0x00, 0x00,  // height 240
        0x10, 0x00, 0x00, 0x80,  // depth: the sign bit with 16
        0x03, 0x00, 0x00, 0x00,  // channels
        0x09, 0x00, 0x00, 0x00,  // ZTR_IMAGE_LUV
        0x01, 0x00, 0x00, 0x00,  // alpha
        0x00, 0x00, 0x00, 0x00,  // not flipped
        0x01, 0x00, 0x00, 0x00,  // interleaved
        0x07, 0x00, 0x00, 0x00,  // any non-zero value is TRUE
    };
    EXPECT_EQ(InitBytes(record), expected);
    const ZTR_IMAGE_INIT_DATA back = ZtrImageInitDataFromBytes(expected.data());
    EXPECT_EQ(back.iDepth, IPL_DEPTH_16S);
    EXPECT_EQ(back.eColorModel, ZTR_IMAGE_LUV);
    EXPECT_EQ(back.bAlignQuadWord, 7);

    // The object hands back the record byte for byte, 36 bytes, whatever its flags hold.
    Ptr<IDTImage> image = MakeImage(record);
    EXPECT_EQ(InitDataOf(image.get()), expected);
    EXPECT_EQ(IplOf(image.get())->align, IPL_ALIGN_QWORD);
}

TEST(ImageRecord, InfoTextNamesSizeChannelsDepthAndModel) {
    Ptr<IDTImage> image = Create<IDTImage>(IID_IDTImage);
    EXPECT_EQ(InfoOf(image.get()), "Uninitialized");
    Bytes bytes = InitBytes(BgrRecord());
    ASSERT_EQ(image->Init(bytes.data()), S_OK);
    EXPECT_EQ(InfoOf(image.get()),
              "Dimensions (WxH): 320x240;\nChannels: 3; Ch.Depth: 8-bit unsigned;\n"
              "ColorModel: RGB; Channel Sequence: BGR;\n");
    ASSERT_EQ(image->Done(), S_OK);
    EXPECT_EQ(InfoOf(image.get()), "Uninitialized.");
}

TEST(ImageRecord, EveryColourModelGivesItsNames) {
    struct Case {
        ZTR_IMAGE_COLOR_MODEL model;
        const char* colorModel;
        const char* channelSeq;
    };
    const Case cases[] = {
        {ZTR_IMAGE_BGR, "RGB", "BGR"},    {ZTR_IMAGE_RGB, "RGB", "RGB"},
        {ZTR_IMAGE_GRAY, "GRAY", "GRAY"}, {ZTR_IMAGE_HSV, "HSV", "HSV"},
        {ZTR_IMAGE_HLS, "HLS", "HLS"},    {ZTR_IMAGE_XYZ, "XYZ", "XYZ"},
        {ZTR_IMAGE_YUV, "YUV", "YUV"},    {ZTR_IMAGE_YCr, "YCr", "YCr"},
        {ZTR_IMAGE_YCC, "YCC", "YCC"},    {ZTR_IMAGE_LUV, "LUV", "LUV"},
        {ZTR_IMAGE_UNDEFINED, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colorModel);
        ZTR_IMAGE_INIT_DATA record = BgrRecord(4, 2);
        record.eColorModel = c.model;
        Ptr<IDTImage> image = MakeImage(record);
        const IplImage* ipl = IplOf(image.get());
        ASSERT_NE(ipl, nullptr);
        EXPECT_EQ(std::string(ipl->colorModel, strnlen(ipl->colorModel, 4)), c.colorModel);
        EXPECT_EQ(std::string(ipl->channelSeq, strnlen(ipl->channelSeq, 4)), c.channelSeq);
        EXPECT_EQ(InfoOf(image.get()), std::string("Dimensions (WxH): 4x2;\nChannels: 3; Ch.Depth: "
                                                   "8-bit unsigned;\nColorModel: ") +
                                           c.colorModel + "; Channel Sequence: " + c.channelSeq +
                                           ";\n");
    }
}

TEST(ImageRecord, EveryDepthAndLayoutIsBuilt) {
    struct Case {
        int depth;
        const char* name;
        int channels;
        LONG pixelOrder;
        LONG alignQuadWord;
        LONG flipped;
        LONG alpha;
        int widthStep;  // for a width of 5
        int imageSize;  // for a height of 3
    };
    const Case cases[] = {
        {IPL_DEPTH_1U, "1-bit", 1, TRUE, FALSE, FALSE, FALSE, 4, 12},
        {IPL_DEPTH_8U, "8-bit unsigned", 4, TRUE, TRUE, TRUE, TRUE, 24, 72},
        {IPL_DEPTH_8S, "8-bit signed", 2, FALSE, FALSE, FALSE, FALSE, 8, 48},
        {IPL_DEPTH_16U, "16-bit unsigned", 1, TRUE, TRUE, FALSE, FALSE, 16, 48},
        {IPL_DEPTH_16S, "16-bit signed", 3, TRUE, FALSE, TRUE, FALSE, 32, 96},
        {IPL_DEPTH_32S, "32-bit signed", 2, FALSE, TRUE, FALSE, TRUE, 24, 144},
        {IPL_DEPTH_32F, "32-bit float", 3, TRUE, FALSE, FALSE, FALSE, 60, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZTR_IMAGE_INIT_DATA record{
            5,       3,         c.depth,      c.channels,     ZTR_IMAGE_GRAY,
            c.alpha, c.flipped, c.pixelOrder, c.alignQuadWord};
        Ptr<IDTImage> image = MakeImage(record);
        const IplImage* ipl = IplOf(image.get());
        ASSERT_NE(ipl, nullptr);
        EXPECT_EQ(ipl->depth, c.depth);
        EXPECT_EQ(ipl->nChannels, c.channels);
        EXPECT_EQ(ipl->alphaChannel, c.alpha ? c.channels : 0);
        EXPECT_EQ(ipl->dataOrder, c.pixelOrder ? IPL_DATA_ORDER_PIXEL : IPL_DATA_ORDER_PLANE);
        EXPECT_EQ(ipl->origin, c.flipped ? IPL_ORIGIN_BL : IPL_ORIGIN_TL);
        EXPECT_EQ(ipl->align, c.alignQuadWord ? 8 : 4);
        EXPECT_EQ(ipl->roi, nullptr);
        EXPECT_EQ(ipl->maskROI, nullptr);
        EXPECT_EQ(ipl->widthStep, c.widthStep);
        EXPECT_EQ(ipl->imageSize, c.imageSize);
        // Zero-filled.
        EXPECT_EQ(Bytes(ipl->imageData, ipl->imageData + ipl->imageSize), Bytes(c.imageSize, 0));
        EXPECT_NE(InfoOf(image.get()).find(std::string("Ch.Depth: ") + c.name + ";\n"),
                  std::string::npos);
    }
}

TEST(ImageRecord, InitReplacesTheImage) {
    Ptr<IDTImage> image = MakeImage(BgrRecord(4, 4));
    IplOf(image.get())->imageData[0] = 9;
    Bytes grey = InitBytes({2, 2, IPL_DEPTH_8U, 1, ZTR_IMAGE_GRAY, 0, 0, 1, 0});
    ASSERT_EQ(image->Init(grey.data()), S_OK);
    const IplImage* ipl = IplOf(image.get());
    EXPECT_EQ(ipl->nChannels, 1);
    EXPECT_EQ(ipl->width, 2);
    EXPECT_EQ(ipl->imageData[0], 0);
    EXPECT_EQ(InitDataOf(image.get()), grey);
}

TEST(ImageRecord, RefusedRecordsLeaveTheObjectAsItWas) {
    struct Case {
        const char* what;
        ZTR_IMAGE_INIT_DATA record;
    };
    const Case cases[] = {
        {"width 0", {0, 2, 8, 3, ZTR_IMAGE_BGR, 0, 0, 1, 0}},
        {"negative height", {2, -2, 8, 3, ZTR_IMAGE_BGR, 0, 0, 1, 0}},
        {"depth 12", {2, 2, 12, 3, ZTR_IMAGE_BGR, 0, 0, 1, 0}},
        {"no channel", {2, 2, 8, 0, ZTR_IMAGE_BGR, 0, 0, 1, 0}},
        {"colour model 11", {2, 2, 8, 3, static_cast<ZTR_IMAGE_COLOR_MODEL>(11), 0, 0, 1, 0}},
        {"colour model -1", {2, 2, 8, 3, static_cast<ZTR_IMAGE_COLOR_MODEL>(-1), 0, 0, 1, 0}},
        {"data past an int", {1 << 16, 1 << 14, 32, 4, ZTR_IMAGE_BGR, 0, 0, 1, 0}},
    };
    Ptr<IDTImage> image = MakeImage(BgrRecord(4, 2));
    IplImage* before = IplOf(image.get());
    before->imageData[5] = 42;
    const Bytes initBefore = InitDataOf(image.get());
    const std::string infoBefore = InfoOf(image.get());
    const int statusBefore = -77;
    iplSetErrStatus(statusBefore);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = InitBytes(c.record);
        EXPECT_EQ(image->Init(bytes.data()), E_FAIL);
        EXPECT_EQ(IplOf(image.get()), before);
        EXPECT_EQ(before->imageData[5], 42);
        EXPECT_EQ(InitDataOf(image.get()), initBefore);
        EXPECT_EQ(InfoOf(image.get()), infoBefore);
        // The refusal is the datatype's answer, not an error left on the caller's thread.
        EXPECT_EQ(iplGetErrStatus(), statusBefore);
    }
    iplSetErrStatus(IPL_StsOk);
    EXPECT_EQ(image->Init(nullptr), E_FAIL);
    EXPECT_EQ(IplOf(image.get()), before);

    // With the size known, a short or long record is refused before it is read.
    Ptr<IZtrDatatypeSizedInit> sized =
        Query<IZtrDatatypeSizedInit>(image.get(), IID_IZtrDatatypeSizedInit);
    Bytes record = InitBytes(BgrRecord(2, 2));
    EXPECT_EQ(sized->InitSized(35, record.data()), E_FAIL);
    record.push_back(0);
    EXPECT_EQ(sized->InitSized(37, record.data()), E_FAIL);
    EXPECT_EQ(IplOf(image.get()), before);
    EXPECT_EQ(sized->InitSized(36, record.data()), S_OK);
    EXPECT_EQ(IplOf(image.get())->width, 2);
}

}  // namespace
