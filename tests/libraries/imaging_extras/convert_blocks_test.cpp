// Convert, ConvertFromMatrix(Ex), ConvertToMatrix and GetDescription: depth conversions through
// their intermediates, data order and origin, matrix elements to pixels and back (1-bit lines
// most significant bit first, signed depths sign-extended, padded lines honoured), the refusals,
// and the described fields.
#include <gtest/gtest.h>

#include <random>

#include "extras_pins.h"
#include "imaging_extras_ids.h"

namespace {

using extrastest::As;
using extrastest::At;
using extrastest::ImageFormat;
using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum ConvertDepth { kSame, kOneBit, k8u, k16u, k32f, k8s, k16s, k32s };
enum { kDepthParam = 0, kOrderParam = 1, kOriginParam = 2 };

struct Converted {
    ZTR_IMAGE_INIT_DATA format;
    IplImage* image;
};

// Runs Convert once on `host` whose input 0 is set; the declared format and the output image.
Converted RunConvert(GenericHost& host) {
    EXPECT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    return {extrastest::ImageRecord(host.scheduler.OutputInitData(0)),
            extrastest::OutputImage(host.scheduler)};
}

TEST(Convert, FloatToUnsignedSpreadsZeroToOneOverTheRange) {
    GenericHost host(CLSID_ImagingExtrasConvert);
    host.Connect();
    IplImage* in = extrastest::FeedImage(host.scheduler, 0, {4, 1, IPL_DEPTH_32F});
    const float values[] = {0.0f, 1.0f, 0.2f, 0.6f};
    for (int x = 0; x < 4; ++x)
        At<float>(in, x, 0) = values[x];
    ASSERT_EQ(host.SetInt(kDepthParam, k8u), S_OK);
    const Converted out = RunConvert(host);
    EXPECT_EQ(out.format.iDepth, IPL_DEPTH_8U);
    EXPECT_EQ(extrastest::Pixels8(out.image), (std::vector<int>{0, 255, 51, 153}));
}

TEST(Convert, UnsignedToFloatAndFloatToFloat) {
    {
        GenericHost host(CLSID_ImagingExtrasConvert);
        host.Connect();
        IplImage* in = extrastest::FeedImage(host.scheduler, 0, {3, 1});
        At<std::uint8_t>(in, 0, 0) = 255;
        At<std::uint8_t>(in, 1, 0) = 51;
        ASSERT_EQ(host.SetInt(kDepthParam, k32f), S_OK);
        const Converted out = RunConvert(host);
        EXPECT_EQ(out.format.iDepth, IPL_DEPTH_32F);
        EXPECT_FLOAT_EQ(At<float>(out.image, 0, 0), 1.0f);
        EXPECT_NEAR(At<float>(out.image, 1, 0), 0.2f, 1e-6);
        EXPECT_FLOAT_EQ(At<float>(out.image, 2, 0), 0.0f);
    }
    // "Same as input" on a float image goes through 32-bit signed images and back.
    GenericHost host(CLSID_ImagingExtrasConvert);
    host.Connect();
    IplImage* in = extrastest::FeedImage(host.scheduler, 0, {2, 1, IPL_DEPTH_32F});
    At<float>(in, 0, 0) = 0.25f;
    At<float>(in, 1, 0) = 1.0f;
    const Converted out = RunConvert(host);
    EXPECT_EQ(out.format.iDepth, IPL_DEPTH_32F);
    EXPECT_NEAR(At<float>(out.image, 0, 0), 0.25f, 1e-6);
    EXPECT_NEAR(At<float>(out.image, 1, 0), 1.0f, 1e-6);
}

TEST(Convert, BitonalBothWaysMostSignificantBitFirst) {
    {
        GenericHost host(CLSID_ImagingExtrasConvert);
        host.Connect();
        IplImage* in = extrastest::FeedImage(host.scheduler, 0, {10, 1});
        for (int x : {0, 2, 3, 9})
            At<std::uint8_t>(in, x, 0) = 7;
        ASSERT_EQ(host.SetInt(kDepthParam, kOneBit), S_OK);
        const Converted out = RunConvert(host);
        EXPECT_EQ(out.format.iDepth, IPL_DEPTH_1U);
        EXPECT_EQ(At<std::uint8_t>(out.image, 0, 0), 0xB0);
        EXPECT_EQ(At<std::uint8_t>(out.image, 1, 0) & 0xC0, 0x40);
    }
    GenericHost host(CLSID_ImagingExtrasConvert);
    host.Connect();
    IplImage* in = extrastest::FeedImage(host.scheduler, 0, {4, 1, IPL_DEPTH_1U});
    At<std::uint8_t>(in, 0, 0) = 0x90;
    ASSERT_EQ(host.SetInt(kDepthParam, k8u), S_OK);
    const Converted out = RunConvert(host);
    EXPECT_EQ(extrastest::Pixels8(out.image), (std::vector<int>{255, 0, 0, 255}));
}

TEST(Convert, OneBitOfSeveralChannelsIsRefused) {
    GenericHost host(CLSID_ImagingExtrasConvert);
    host.Connect();
    extrastest::FeedImage(host.scheduler, 0, {4, 2, IPL_DEPTH_8U, 3});
    ASSERT_EQ(host.SetInt(kDepthParam, kOneBit), S_OK);
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
              std::vector<std::string>{
                  "Source image must have a single channel to be converted to depth 1\n"});
    EXPECT_EQ(host.SetInt(kDepthParam, 8), E_FAIL);  // past the last item
}

// The picture as it is seen stays the same: a change of origin reverses the memory lines.
TEST(Convert, OriginChangeKeepsThePictureUpright) {
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        GenericHost host(CLSID_ImagingExtrasConvert);
        host.Connect();
        IplImage* in = extrastest::FeedImage(host.scheduler, 0, {2, 3, IPL_DEPTH_8U, 1, flipped});
        for (int y = 0; y < 3; ++y)
            At<std::uint8_t>(in, 0, y) = static_cast<std::uint8_t>(10 * (y + 1));
        ASSERT_EQ(host.SetInt(kOriginParam, flipped ? 1 : 2), S_OK);
        const Converted out = RunConvert(host);
        EXPECT_EQ(out.format.bFlipped, flipped ? 0 : 1);
        EXPECT_EQ(At<std::uint8_t>(out.image, 0, 0), 30);
        EXPECT_EQ(At<std::uint8_t>(out.image, 0, 2), 10);
    }
}

TEST(Convert, PixelOrderToPlaneOrder) {
    GenericHost host(CLSID_ImagingExtrasConvert);
    host.Connect();
    IplImage* in = extrastest::FeedImage(host.scheduler, 0, {2, 1, IPL_DEPTH_8U, 3});
    const std::uint8_t bgr[] = {1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 6; ++i)
        At<std::uint8_t>(in, i, 0) = bgr[i];
    ASSERT_EQ(host.SetInt(kOrderParam, 2), S_OK);
    const Converted out = RunConvert(host);
    EXPECT_EQ(out.format.bPixelOrder, 0);
    const std::uint8_t* data = reinterpret_cast<std::uint8_t*>(out.image->imageData);
    const int plane = out.image->widthStep * out.image->height;
    EXPECT_EQ((std::vector<int>{data[0], data[1], data[plane], data[plane + 1], data[2 * plane],
                                data[2 * plane + 1]}),
              (std::vector<int>{1, 4, 2, 5, 3, 6}));
}

struct FromMatrixCase {
    const char* name;
    int depthIndex;
    std::vector<int> elements;  // one line of 4
    int depth;
    std::vector<unsigned> firstLineBytes;
};

TEST(ConvertFromMatrix, IntegerElementsByDepth) {
    const FromMatrixCase cases[] = {
        {"8u keeps the low 8 bits", 1, {300, 1, 255, -1}, IPL_DEPTH_8U, {44, 1, 255, 255}},
        {"8s", 3, {-1, 127, -128, 2}, IPL_DEPTH_8S, {0xFF, 0x7F, 0x80, 2}},
        {"16u low bytes", 2, {65537, 0x1234, 0, 0}, IPL_DEPTH_16U, {1, 0, 0x34, 0x12}},
        {"1 bit, most significant first", 0, {1, 0, 1, 1}, IPL_DEPTH_1U, {0xB0}},
    };
    for (const FromMatrixCase& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_ImagingExtrasConvertFromMatrix);
        host.Connect();
        std::vector<int> elements = c.elements;
        elements.insert(elements.end(), {9, 9, 9, 9});
        extrastest::FeedIntMatrix(host.scheduler, 0, 2, 4, elements);
        ASSERT_EQ(host.SetInt(0, c.depthIndex), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        const ZTR_IMAGE_INIT_DATA format =
            extrastest::ImageRecord(host.scheduler.OutputInitData(0));
        EXPECT_EQ(format.iWidth, 4);
        EXPECT_EQ(format.iHeight, 2);
        EXPECT_EQ(format.iDepth, c.depth);
        EXPECT_EQ(format.iNumberOfChannels, 1);
        EXPECT_EQ(format.eColorModel, ZTR_IMAGE_GRAY);
        EXPECT_EQ(format.bFlipped, 1);  // "Bottom left" by default
        EXPECT_EQ(format.bPixelOrder, 1);
        ASSERT_EQ(host.Execute(), S_OK);
        IplImage* image = extrastest::OutputImage(host.scheduler);
        for (std::size_t i = 0; i < c.firstLineBytes.size(); ++i)
            EXPECT_EQ(At<std::uint8_t>(image, static_cast<int>(i), 0), c.firstLineBytes[i]) << i;
    }
}

TEST(ConvertFromMatrix, RealMatrixGivesFloatPixelsWhateverTheDepth) {
    GenericHost host(CLSID_ImagingExtrasConvertFromMatrix);
    host.Connect();
    auto* matrix = As<IDTMatrix>(
        host.scheduler.SetInput(0, CLSID_DTMatrix, extrastest::MatrixInit(true, 1, 2)),
        IID_IDTMatrix);
    double values[] = {0.5, -2.25};
    matrix->SetDoubleMatrix(values);
    ASSERT_EQ(host.SetInt(2, 1), S_OK);  // "Top left"
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(extrastest::ImageRecord(host.scheduler.OutputInitData(0)).iDepth, IPL_DEPTH_32F);
    EXPECT_EQ(extrastest::ImageRecord(host.scheduler.OutputInitData(0)).bFlipped, 0);
    ASSERT_EQ(host.Execute(), S_OK);
    IplImage* image = extrastest::OutputImage(host.scheduler);
    EXPECT_FLOAT_EQ(At<float>(image, 0, 0), 0.5f);
    EXPECT_FLOAT_EQ(At<float>(image, 1, 0), -2.25f);
}

TEST(ConvertFromMatrixEx, TakesTheImageFormatAndRefusesMatricesThatDoNotFit) {
    struct Case {
        const char* name;
        ImageFormat image;
        gentest::Bytes matrix;
        std::string refusal;  // empty: accepted
    };
    const Case cases[] = {
        {"fits", {3, 2, IPL_DEPTH_16U}, extrastest::MatrixInit(false, 2, 3), ""},
        {"smaller",
         {3, 2},
         extrastest::MatrixInit(false, 2, 2),
         "The input matrix must have as many rows as the image has lines (2) and as many "
         "columns as it has pixels per line (3), not 2x2!\n"},
        {"float image, integer matrix",
         {3, 2, IPL_DEPTH_32F},
         extrastest::MatrixInit(false, 2, 3),
         "Output (input) image is float and the input matrix is not float, cannot convert!\n"},
        {"colour image",
         {3, 2, IPL_DEPTH_8U, 3},
         extrastest::MatrixInit(false, 2, 3),
         "Only single channel images are supported!\n"},
        {"integer image, real matrix",
         {3, 2},
         extrastest::MatrixInit(true, 2, 3),
         "Output (input) image is not float and the input matrix is float, cannot convert!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_ImagingExtrasConvertFromMatrixEx);
        host.Connect();
        host.scheduler.SetInput(0, CLSID_DTMatrix, c.matrix);
        extrastest::FeedImage(host.scheduler, 1, c.image);
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(extrastest::ImageRecord(host.scheduler.OutputInitData(0)).iDepth, c.image.depth);
        if (c.refusal.empty()) {
            EXPECT_EQ(host.Check(), S_OK);
            As<IDTMatrix>(host.scheduler.Input(0), IID_IDTMatrix)->SetIntValue(1, 2, 513);
            ASSERT_EQ(host.Execute(), S_OK);
            EXPECT_EQ(At<std::uint16_t>(extrastest::OutputImage(host.scheduler), 2, 1), 513);
        } else {
            EXPECT_EQ(host.Check(), E_FAIL);
            EXPECT_EQ(host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
                      std::vector<std::string>{c.refusal});
        }
    }
}

TEST(ConvertToMatrix, PixelsAsElementsByDepth) {
    struct Case {
        const char* name;
        int depth;
        std::vector<std::uint8_t> firstLine;  // bytes
        std::vector<int> expected;            // the first line's elements
    };
    const Case cases[] = {
        {"8s sign-extended", IPL_DEPTH_8S, {0xFF, 0x80, 0x7F}, {-1, -128, 127}},
        {"8u zero-extended", IPL_DEPTH_8U, {0xFF, 0x80, 0x7F}, {255, 128, 127}},
        {"16s", IPL_DEPTH_16S, {0xFF, 0xFF, 0x02, 0x01, 0, 0}, {-1, 258, 0}},
        {"16u", IPL_DEPTH_16U, {0xFF, 0xFF, 0x02, 0x01, 0, 0}, {65535, 258, 0}},
        {"1 bit, most significant first", IPL_DEPTH_1U, {0xA0}, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_ImagingExtrasConvertToMatrix);
        host.Connect();
        IplImage* in = extrastest::FeedImage(host.scheduler, 0, {3, 2, c.depth});
        for (std::size_t i = 0; i < c.firstLine.size(); ++i)
            At<std::uint8_t>(in, static_cast<int>(i), 0) = c.firstLine[i];
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.scheduler.OutputInitData(0), extrastest::MatrixInit(false, 2, 3));
        ASSERT_EQ(host.Execute(), S_OK);
        std::vector<int> elements = extrastest::IntElements(host.scheduler.Output(0), 6);
        elements.resize(3);
        EXPECT_EQ(elements, c.expected);
    }
}

// Lines of 3 bytes are padded to 4: the second line starts at the image's line stride.
TEST(ConvertToMatrix, ReadsEachLineAtItsStride) {
    GenericHost host(CLSID_ImagingExtrasConvertToMatrix);
    host.Connect();
    IplImage* in = extrastest::FeedImage(host.scheduler, 0, {3, 2});
    ASSERT_EQ(in->widthStep, 4);
    for (int x = 0; x < 3; ++x) {
        At<std::uint8_t>(in, x, 0) = static_cast<std::uint8_t>(1 + x);
        At<std::uint8_t>(in, x, 1) = static_cast<std::uint8_t>(11 + x);
    }
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(extrastest::IntElements(host.scheduler.Output(0), 6),
              (std::vector<int>{1, 2, 3, 11, 12, 13}));
}

TEST(ConvertToMatrix, RefusesSeveralChannels) {
    GenericHost host(CLSID_ImagingExtrasConvertToMatrix);
    host.Connect();
    extrastest::FeedImage(host.scheduler, 0, {3, 2, IPL_DEPTH_8U, 3});
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(
        host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
        std::vector<std::string>{"Convertion to matrix only operates on single channel images!\n"});
}

// Matrix to image and back, on widths whose lines are padded and in every integer depth.
TEST(MatrixImageRoundTrip, KeepsEveryElementThroughPaddedLines) {
    std::mt19937 random(7);
    struct Case {
        int depthIndex;
        int lowest, highest;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{1, 0, 255}, Case{2, 0, 65535}, Case{3, -128, 127},
                          Case{4, -32768, 32767}, Case{5, -2000000000, 2000000000}}) {
        for (int width : {1, 5, 13}) {
            SCOPED_TRACE(::testing::Message() << "depth " << c.depthIndex << " width " << width);
            std::uniform_int_distribution<int> value(c.lowest, c.highest);
            std::vector<int> elements(static_cast<std::size_t>(3 * width));
            for (int& e : elements)
                e = value(random);
            GenericHost to(CLSID_ImagingExtrasConvertFromMatrix);
            to.Connect();
            extrastest::FeedIntMatrix(to.scheduler, 0, 3, width, elements);
            ASSERT_EQ(to.SetInt(0, c.depthIndex), S_OK);
            ASSERT_EQ(to.Init(), S_OK);
            ASSERT_EQ(to.Execute(), S_OK);
            GenericHost back(CLSID_ImagingExtrasConvertToMatrix);
            back.Connect();
            IZontaraDatatype* image =
                back.scheduler.SetInput(0, CLSID_DTImage, to.scheduler.OutputInitData(0));
            ASSERT_EQ(image->CopyFrom(to.scheduler.Output(0)), S_OK);
            ASSERT_EQ(back.Init(), S_OK);
            ASSERT_EQ(back.Execute(), S_OK);
            EXPECT_EQ(extrastest::IntElements(back.scheduler.Output(0), 3 * width), elements);
        }
    }
}

TEST(GetDescription, OutputsTheSelectedFieldAndFollowsAChangeAtRunTime) {
    GenericHost host(CLSID_ImagingExtrasGetDescription);
    host.Connect();
    extrastest::FeedImage(host.scheduler, 0, {320, 240, IPL_DEPTH_16S, 1, true});
    ASSERT_EQ(host.SetInt(0, 2), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.scheduler.OutputInitData(0), extrastest::ScalarInit(false));
    ASSERT_EQ(host.Check(), S_OK);
    auto valueAfterPass = [&] {
        EXPECT_EQ(host.Execute(), S_OK);
        int value = 0;
        As<IDTScalar>(host.scheduler.Output(0), IID_IDTScalar)->GetIntValue(&value);
        return value;
    };
    EXPECT_EQ(valueAfterPass(), -2147483632);
    for (auto [field, expected] :
         {std::pair{0, 320}, std::pair{1, 240}, std::pair{3, 1}, std::pair{4, 2}, std::pair{6, 1},
          std::pair{7, 1}, std::pair{9, -1}}) {
        ASSERT_EQ(host.SetInt(0, field), S_OK);
        EXPECT_EQ(valueAfterPass(), expected) << "field " << field;
    }
}

}  // namespace
