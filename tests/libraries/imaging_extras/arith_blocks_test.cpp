// BinaryOp and UnaryOp on the four datatypes: the operations by datatype and number kind, the
// refused connections with their messages, and UnaryOp's division guard.
#include <gtest/gtest.h>

#include "extras_pins.h"
#include "imaging_extras_ids.h"

namespace {

using extrastest::As;
using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum Binary { kAdd, kSubtract, kInversSubtract, kMean };
enum Unary {
    kNoOp,
    kSum,
    kSubtraction,
    kInverseSubtraction,
    kMeanOp,
    kMult,
    kDivision,
    kAbs,
    kSquare
};

IDTScalar* FeedIntScalar(gentest::GenericScheduler& scheduler, int ID, int value) {
    auto* scalar = As<IDTScalar>(
        scheduler.SetInput(ID, CLSID_DTScalar, extrastest::ScalarInit(false)), IID_IDTScalar);
    scalar->SetIntValue(value);
    return scalar;
}

IDTScalar* FeedRealScalar(gentest::GenericScheduler& scheduler, int ID, double value) {
    auto* scalar = As<IDTScalar>(
        scheduler.SetInput(ID, CLSID_DTScalar, extrastest::ScalarInit(true)), IID_IDTScalar);
    scalar->SetDoubleValue(value);
    return scalar;
}

int IntOut(GenericHost& host) {
    int value = 0;
    As<IDTScalar>(host.scheduler.Output(0), IID_IDTScalar)->GetIntValue(&value);
    return value;
}

double RealOut(GenericHost& host) {
    double value = 0;
    As<IDTScalar>(host.scheduler.Output(0), IID_IDTScalar)->GetDoubleValue(&value);
    return value;
}

TEST(BinaryOp, IntegerScalarsByOperation) {
    struct Case {
        int a, b, operation, expected;
    };
    const Case cases[] = {{7, 2, kAdd, 9},
                          {7, 2, kSubtract, 5},
                          {7, 2, kInversSubtract, -5},
                          {7, 2, kMean, 4},
                          {-3, 0, kMean, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " op " << c.operation << " " << c.b);
        GenericHost host(CLSID_ImagingExtrasBinaryOp);
        host.Connect();
        FeedIntScalar(host.scheduler, 0, c.a);
        FeedIntScalar(host.scheduler, 1, c.b);
        ASSERT_EQ(host.SetInt(0, c.operation), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.scheduler.OutputClass(0), CLSID_DTScalar);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(IntOut(host), c.expected);
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    }
}

TEST(BinaryOp, RealScalarMeanAndIconFollowsOperation) {
    GenericHost host(CLSID_ImagingExtrasBinaryOp);
    host.Connect();
    FeedRealScalar(host.scheduler, 0, 1.5);
    FeedRealScalar(host.scheduler, 1, 2.0);
    ASSERT_EQ(host.SetInt(0, kMean), S_OK);
    EXPECT_EQ(host.manager.Calls(), (std::vector<std::string>{"SetIcon 3"}));
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_DOUBLE_EQ(RealOut(host), 1.75);
}

TEST(BinaryOp, SoundBuffersClipSumsAndDifferencesButNotTheMean) {
    struct Case {
        int operation;
        float expected;
    };
    for (const Case& c : {Case{kAdd, 1.0f}, Case{kSubtract, 0.25f}, Case{kInversSubtract, -0.25f},
                          Case{kMean, 0.625f}}) {
        SCOPED_TRACE(c.operation);
        GenericHost host(CLSID_ImagingExtrasBinaryOp);
        host.Connect();
        auto* a = As<IDTSoundBuffer>(
            host.scheduler.SetInput(0, CLSID_DTSoundBuffer, extrastest::SoundInit(2, 4)),
            IID_IDTSoundBuffer);
        auto* b = As<IDTSoundBuffer>(
            host.scheduler.SetInput(1, CLSID_DTSoundBuffer, extrastest::SoundInit(2, 4)),
            IID_IDTSoundBuffer);
        for (DWORD ch = 0; ch < 2; ++ch) {
            for (DWORD i = 0; i < 4; ++i) {
                a->SetSample(ch, i, 0.75f);
                b->SetSample(ch, i, 0.5f);
            }
        }
        ASSERT_EQ(host.SetInt(0, c.operation), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        auto* out = As<IDTSoundBuffer>(host.scheduler.Output(0), IID_IDTSoundBuffer);
        for (DWORD ch = 0; ch < 2; ++ch) {
            float sample = 0;
            out->GetSample(ch, 3, &sample);
            EXPECT_FLOAT_EQ(sample, c.expected);
        }
    }
}

TEST(BinaryOp, IntegerMatricesElementByElement) {
    GenericHost host(CLSID_ImagingExtrasBinaryOp);
    host.Connect();
    extrastest::FeedIntMatrix(host.scheduler, 0, 2, 2, {1, 2, 3, -3});
    extrastest::FeedIntMatrix(host.scheduler, 1, 2, 2, {10, 20, 30, 0});
    ASSERT_EQ(host.SetInt(0, kMean), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(extrastest::IntElements(host.scheduler.Output(0), 4),
              (std::vector<int>{5, 11, 16, -1}));
}

// Each pixel is half of A plus half of B, each halved by a shift: the lowest bits are dropped.
TEST(BinaryOp, ImageMeanDropsTheLowestBitOfEachInput) {
    struct Case {
        std::uint8_t a, b;
        int expected;
    };
    for (const Case& c : {Case{3, 3, 2}, Case{255, 255, 254}, Case{4, 2, 3}}) {
        GenericHost host(CLSID_ImagingExtrasBinaryOp);
        host.Connect();
        extrastest::Fill8(extrastest::FeedImage(host.scheduler, 0, {5, 3}), c.a);
        extrastest::Fill8(extrastest::FeedImage(host.scheduler, 1, {5, 3}), c.b);
        ASSERT_EQ(host.SetInt(0, kMean), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);  // the second pass reuses the half image
        EXPECT_EQ(extrastest::Pixels8(extrastest::OutputImage(host.scheduler)),
                  std::vector<int>(15, c.expected));
    }
}

TEST(BinaryOp, ImageSumsSaturate) {
    GenericHost host(CLSID_ImagingExtrasBinaryOp);
    host.Connect();
    extrastest::Fill8(extrastest::FeedImage(host.scheduler, 0, {4, 2}), 200);
    extrastest::Fill8(extrastest::FeedImage(host.scheduler, 1, {4, 2}), 100);
    for (auto [operation, expected] :
         {std::pair{kAdd, 255}, std::pair{kSubtract, 100}, std::pair{kInversSubtract, 0}}) {
        ASSERT_EQ(host.SetInt(0, operation), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(extrastest::Pixels8(extrastest::OutputImage(host.scheduler)),
                  std::vector<int>(8, expected));
    }
}

TEST(BinaryOp, RefusedConnectionsSayWhy) {
    struct Case {
        const char* name;
        CLSID classA;
        gentest::Bytes initA;
        CLSID classB;
        gentest::Bytes initB;
        std::string message;
    };
    const std::string props =
        "CAnyOp::Init -- Generic Binary Operator has different input data properties: ";
    const Case cases[] = {
        {"types", CLSID_DTScalar, extrastest::ScalarInit(false), CLSID_DTMatrix,
         extrastest::MatrixInit(false, 1, 1),
         "CAnyOp::Init -- Generic Binary Operator has different input data types.\n"},
        {"number kinds", CLSID_DTScalar, extrastest::ScalarInit(true), CLSID_DTScalar,
         extrastest::ScalarInit(false), props + "input A is real, input B is int\n"},
        {"matrix dims", CLSID_DTMatrix, extrastest::MatrixInit(false, 2, 3), CLSID_DTMatrix,
         extrastest::MatrixInit(false, 3, 2),
         "CAnyOp::Init -- Generic Binary Operator has different input matrix dims: input A is "
         "2x3, input B is 3x2\n"},
        {"channels", CLSID_DTSoundBuffer, extrastest::SoundInit(1, 8), CLSID_DTSoundBuffer,
         extrastest::SoundInit(2, 8),
         props + "input A has 1 channel(s), input B has 2 channel(s)\n"},
        {"frequency", CLSID_DTSoundBuffer, extrastest::SoundInit(1, 8, 44100), CLSID_DTSoundBuffer,
         extrastest::SoundInit(1, 8, 22050),
         props + "input A frequency is 44100 , input B frequency is 22050\n"},
        {"samples", CLSID_DTSoundBuffer, extrastest::SoundInit(1, 8), CLSID_DTSoundBuffer,
         extrastest::SoundInit(1, 16),
         props + "input A has 8 max samples, input B has 16 max samples\n"},
        {"image size", CLSID_DTImage, extrastest::ImageInit({4, 2}), CLSID_DTImage,
         extrastest::ImageInit({2, 4}), props + "image A is 4x2, image B is 2x4\n"},
        {"pixel order", CLSID_DTImage, extrastest::ImageInit({4, 2, IPL_DEPTH_8U, 3}),
         CLSID_DTImage, extrastest::ImageInit({4, 2, IPL_DEPTH_8U, 3, false, false}),
         props + "pixel orders are different\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_ImagingExtrasBinaryOp);
        host.Connect();
        host.scheduler.SetInput(0, c.classA, c.initA);
        host.scheduler.SetInput(1, c.classB, c.initB);
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.message});
    }
}

// Images of one size and different depths pass: what the image operations then do is theirs.
TEST(BinaryOp, ImagesOfDifferentDepthsPassInit) {
    GenericHost host(CLSID_ImagingExtrasBinaryOp);
    host.Connect();
    extrastest::FeedImage(host.scheduler, 0, {4, 2, IPL_DEPTH_8U});
    extrastest::FeedImage(host.scheduler, 1, {4, 2, IPL_DEPTH_16U});
    EXPECT_EQ(host.Init(), S_OK);
}

TEST(UnaryOp, IntegerScalarTruncatesTheValueAsEachOperationSays) {
    struct Case {
        int operation;
        int input;
        double value;
        int expected;
    };
    const Case cases[] = {{kNoOp, 5, -2.5, 5},
                          {kSum, 5, -2.5, 3},
                          {kSubtraction, 5, -2.5, 7},
                          {kInverseSubtraction, 5, -2.5, -7},
                          {kMeanOp, 5, -2.5, 1},
                          {kMult, 5, -2.5, -12},
                          {kDivision, 5, 2.0, 2},
                          {kAbs, -4, 0, 4},
                          {kAbs, 0, 0, 0},
                          {kSquare, -3, 0, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "operation " << c.operation << " of " << c.input);
        GenericHost host(CLSID_ImagingExtrasUnaryOp);
        host.Connect();
        FeedIntScalar(host.scheduler, 0, c.input);
        ASSERT_EQ(host.SetInt(0, c.operation), S_OK);
        ASSERT_EQ(host.SetDouble(1, c.value), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(IntOut(host), c.expected);
    }
}

TEST(UnaryOp, RealScalarAndIntegerMatrix) {
    {
        GenericHost host(CLSID_ImagingExtrasUnaryOp);
        host.Connect();
        FeedRealScalar(host.scheduler, 0, -3.5);
        ASSERT_EQ(host.SetInt(0, kAbs), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_DOUBLE_EQ(RealOut(host), 3.5);
    }
    GenericHost host(CLSID_ImagingExtrasUnaryOp);
    host.Connect();
    extrastest::FeedIntMatrix(host.scheduler, 0, 1, 3, {-3, 4, 7});
    for (auto [operation, value, expected] : {std::tuple{kAbs, 0.0, std::vector<int>{3, 4, 7}},
                                              std::tuple{kMeanOp, 2.0, std::vector<int>{0, 3, 4}},
                                              std::tuple{kSum, -2.5, std::vector<int>{-5, 1, 4}}}) {
        ASSERT_EQ(host.SetInt(0, operation), S_OK);
        ASSERT_EQ(host.SetDouble(1, value), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(extrastest::IntElements(host.scheduler.Output(0), 3), expected);
    }
}

TEST(UnaryOp, DivisionBelowOneIsRefusedForIntegersOnly) {
    {
        GenericHost host(CLSID_ImagingExtrasUnaryOp);
        host.Connect();
        FeedIntScalar(host.scheduler, 0, 6);
        ASSERT_EQ(host.SetInt(0, kDivision), S_OK);
        ASSERT_EQ(host.SetDouble(1, 0.5), S_OK);
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
                  std::vector<std::string>{"CGeneric_Unary_Operator::Init -- Generic Unary "
                                           "Operator can't perform divide by zero operations.\n"});
    }
    GenericHost host(CLSID_ImagingExtrasUnaryOp);
    host.Connect();
    FeedRealScalar(host.scheduler, 0, 6.0);
    ASSERT_EQ(host.SetInt(0, kDivision), S_OK);
    ASSERT_EQ(host.SetDouble(1, 0.5), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_DOUBLE_EQ(RealOut(host), 12.0);
}

// A zero value set while the patch runs only warns; the scalar forms then publish an invalid
// value, and the image form publishes nothing new.
TEST(UnaryOp, ZeroDivisorAtRunTime) {
    GenericHost host(CLSID_ImagingExtrasUnaryOp);
    host.Connect();
    FeedRealScalar(host.scheduler, 0, 6.0);
    ASSERT_EQ(host.SetInt(0, kDivision), S_OK);
    ASSERT_EQ(host.SetDouble(1, 2.0), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    host.manager.ClearMessages();
    ASSERT_EQ(host.SetDouble(1, 0.0), S_OK);
    EXPECT_EQ(host.manager.Texts(ZTRM_WARNING_LEVEL),
              std::vector<std::string>{"CGeneric_Unary_Operator::SetParam -- Generic Unary "
                                       "Operator can't perform divide by zero operations.\n"});
    ASSERT_EQ(host.Execute(), S_OK);
    LONG valid = TRUE;
    As<IDTScalar>(host.scheduler.Output(0), IID_IDTScalar)->GetValidFlag(&valid);
    EXPECT_EQ(valid, FALSE);

    GenericHost image(CLSID_ImagingExtrasUnaryOp);
    image.Connect();
    extrastest::FeedImage(image.scheduler, 0, {4, 2});
    ASSERT_EQ(image.SetInt(0, kDivision), S_OK);
    ASSERT_EQ(image.SetDouble(1, 2.0), S_OK);
    ASSERT_EQ(image.Init(), S_OK);
    ASSERT_EQ(image.SetDouble(1, 0.0), S_OK);
    ASSERT_EQ(image.Execute(), S_OK);
    EXPECT_TRUE(image.scheduler.Published(0).empty());
}

// Image division divides each pixel, rounded to nearest: a value of 4 quarters the image (rather
// than multiplying it by the integer part of 1/4, which is 0).
TEST(UnaryOp, ImageOperations) {
    struct Case {
        int operation;
        double value;
        int expected;
    };
    const Case cases[] = {{kNoOp, 0, 101},        {kSum, 10.7, 111},
                          {kSubtraction, 10, 91}, {kInverseSubtraction, 150, 49},
                          {kMeanOp, 20, 60},      {kMult, 2.9, 202},
                          {kDivision, 4, 25},     {kDivision, 1.6, 63},
                          {kDivision, 0.5, 202},  {kDivision, 3, 34},
                          {kSquare, 0, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "operation " << c.operation << " value " << c.value);
        GenericHost host(CLSID_ImagingExtrasUnaryOp);
        host.Connect();
        extrastest::Fill8(extrastest::FeedImage(host.scheduler, 0, {3, 2}), 101);
        ASSERT_EQ(host.SetInt(0, c.operation), S_OK);
        ASSERT_EQ(host.SetDouble(1, c.value), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(extrastest::Pixels8(extrastest::OutputImage(host.scheduler)),
                  std::vector<int>(6, c.expected));
    }
}

TEST(UnaryOp, SoundClipsAllButAbsAndSquare) {
    GenericHost host(CLSID_ImagingExtrasUnaryOp);
    host.Connect();
    auto* in = As<IDTSoundBuffer>(
        host.scheduler.SetInput(0, CLSID_DTSoundBuffer, extrastest::SoundInit(1, 2)),
        IID_IDTSoundBuffer);
    in->SetSample(0, 0, 0.75f);
    in->SetSample(0, 1, -0.5f);
    for (auto [operation, value, first, second] :
         {std::tuple{kSum, 0.5, 1.0f, 0.0f}, std::tuple{kMult, -4.0, -1.0f, 1.0f},
          std::tuple{kDivision, 0.5, 1.0f, -1.0f}, std::tuple{kAbs, 0.0, 0.75f, 0.5f},
          std::tuple{kInverseSubtraction, 0.25, -0.5f, 0.75f}}) {
        SCOPED_TRACE(operation);
        ASSERT_EQ(host.SetInt(0, operation), S_OK);
        ASSERT_EQ(host.SetDouble(1, value), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        auto* out = As<IDTSoundBuffer>(host.scheduler.Output(0), IID_IDTSoundBuffer);
        float a = 0;
        float b = 0;
        out->GetSample(0, 0, &a);
        out->GetSample(0, 1, &b);
        EXPECT_FLOAT_EQ(a, first);
        EXPECT_FLOAT_EQ(b, second);
    }
}

TEST(UnaryOp, ValueIsDisabledForOperationsWithoutIt) {
    GenericHost host(CLSID_ImagingExtrasUnaryOp);
    host.Connect();
    for (auto [operation, enabled] : {std::pair{kAbs, 0}, std::pair{kSum, 1}, std::pair{kSquare, 0},
                                      std::pair{kNoOp, 0}, std::pair{kDivision, 1}}) {
        host.manager.ClearCalls();
        ASSERT_EQ(host.SetInt(0, operation), S_OK);
        EXPECT_EQ(host.manager.Calls(),
                  (std::vector<std::string>{"EnableParam 1 " + std::to_string(enabled),
                                            "SetIcon " + std::to_string(operation)}));
    }
}

TEST(UnaryOp, UnknownDatatypeIsRefused) {
    GenericHost host(CLSID_ImagingExtrasUnaryOp);
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTSoundBuffer, extrastest::SoundInit(1, 2));
    host.scheduler.SetInput(0, CLSID_DTMIDIMessage);
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{"CGeneric_Unary_Operator::Init -- Generic Unary Operator "
                                       "has unknown input type.\n"});
}

}  // namespace
