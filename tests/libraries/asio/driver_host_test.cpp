// The driver host on the test driver, stepped by hand: the integer sample encodings in both
// directions, the output queue's sizes and drops, silence, the channels a buffer reaches, the
// refusal of mixed sample sizes and the host's answers to the driver's messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "asio_driver.h"
#include "asio_host.h"
#include "datatype_test_support.h"
#include "driver_wrapper.h"
#include "every_version_run.h"
#include "int32_sample_code.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "sample_conversion.h"
#include "test_driver.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

using namespace ztr::asio;

// The test program is the library: it starts the SDK as a plug-in does, with the sound datatype
// registered.
class HostEnvironment : public dttest::RegisteredLibraries {
public:
    HostEnvironment() : RegisteredLibraries({ZTR_SOUND_DATATYPE_PATH}) {}
    void SetUp() override {
        RegisteredLibraries::SetUp();
        ZtrInitSDK(ZTR_THIS_MODULE());
    }
    void TearDown() override {
        ZtrDoneSDK();
        RegisteredLibraries::TearDown();
    }
};

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new HostEnvironment);

std::vector<BYTE> Bytes(std::initializer_list<int> values) {
    return std::vector<BYTE>(values.begin(), values.end());
}

TEST(SampleConversion, ReadsEachIntegerTypeBitForBit) {
    struct Case {
        ASIOSampleType type;
        std::vector<BYTE> bytes;
        double expected;
    };
    const Case cases[] = {
        {ASIOSTInt24LSB, Bytes({0xFF, 0xFF, 0xFF}), -1.0 / 8388607.0},
        {ASIOSTInt24LSB, Bytes({0x00, 0x00, 0x80}), -8388608.0 / 8388607.0},
        {ASIOSTInt24LSB, Bytes({0xFF, 0xFF, 0x7F}), 1.0},
        {ASIOSTInt16LSB, Bytes({0x00, 0x80}), -32768.0 / 32767.0},
        {ASIOSTInt16LSB, Bytes({0xFF, 0x3F}), 16383.0 / 32767.0},
        {ASIOSTInt32LSB, Bytes({0x00, 0x00, 0x00, 0x80}), -1.0},
        {ASIOSTInt32LSB, Bytes({0x00, 0x00, 0x00, 0x40}), 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        float value = 7.0f;
        ASSERT_TRUE(ConvertToFloat(c.type, c.bytes.data(), &value, 1));
        EXPECT_EQ(value, static_cast<float>(c.expected));
    }
    float untouched = 7.0f;
    const BYTE any[8] = {};
    EXPECT_FALSE(ConvertToFloat(ASIOSTFloat32LSB, any, &untouched, 1));
    EXPECT_EQ(untouched, 7.0f);
}

// Truncated toward zero; a value outside the integer's range is clipped instead of wrapping to the
// opposite sign (1.0 in 32 bits, anything beyond full scale in 16 and 24).
TEST(SampleConversion, WritesEachIntegerTypeTruncatedAndClipped) {
    struct Case {
        ASIOSampleType type;
        float value;
        std::vector<BYTE> bytes;
    };
    const Case cases[] = {
        {ASIOSTInt16LSB, 0.5f, Bytes({0xFF, 0x3F})},              // 16383
        {ASIOSTInt16LSB, -0.5f, Bytes({0x01, 0xC0})},             // -16383
        {ASIOSTInt16LSB, 2.0f, Bytes({0xFF, 0x7F})},              // clipped to 32767
        {ASIOSTInt16LSB, -2.0f, Bytes({0x00, 0x80})},             // clipped to -32768
        {ASIOSTInt24LSB, 0.5f, Bytes({0xFF, 0xFF, 0x3F})},        // 4194303
        {ASIOSTInt24LSB, -1.0f, Bytes({0x01, 0x00, 0x80})},       // -8388607
        {ASIOSTInt24LSB, 1.5f, Bytes({0xFF, 0xFF, 0x7F})},        // clipped
        {ASIOSTInt32LSB, 1.0f, Bytes({0xFF, 0xFF, 0xFF, 0x7F})},  // would wrap to -2^31
        {ASIOSTInt32LSB, -1.0f, Bytes({0x00, 0x00, 0x00, 0x80})},
        {ASIOSTInt32LSB, 0.25f, Bytes({0x00, 0x00, 0x00, 0x20})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.value));
        std::vector<BYTE> out(c.bytes.size(), 0xAA);
        ASSERT_TRUE(ConvertFromFloat(c.type, &c.value, out.data(), 1));
        EXPECT_EQ(out, c.bytes);
    }
}

// 32-bit samples scale by a power of two: every value a float holds below full scale goes out and
// comes back unchanged.
TEST(SampleConversion, ThirtyTwoBitSamplesRoundTripExactly) {
    std::vector<float> values;
    for (int n = -(1 << 20); n < (1 << 20); n += 997) {
        values.push_back(static_cast<float>(n) / (1 << 20));
    }
    std::vector<BYTE> bytes(4 * values.size());
    std::vector<float> back(values.size());
    ASSERT_TRUE(ConvertFromFloat(ASIOSTInt32LSB, values.data(), bytes.data(), values.size()));
    ASSERT_TRUE(ConvertToFloat(ASIOSTInt32LSB, bytes.data(), back.data(), values.size()));
    EXPECT_EQ(back, values);
}

// Values at the edges of the 32-bit output: full scale and past it, infinities, NaN of both
// signs, the smallest steps.
std::vector<float> ThirtyTwoBitEdges() {
    return {1.0f,
            -1.0f,
            1.5f,
            -1.5f,
            std::nextafter(1.0f, 0.0f),
            std::nextafter(-1.0f, 0.0f),
            std::nextafter(-1.0f, -2.0f),
            std::numeric_limits<float>::infinity(),
            -std::numeric_limits<float>::infinity(),
            std::numeric_limits<float>::quiet_NaN(),
            -std::numeric_limits<float>::quiet_NaN(),
            std::numeric_limits<float>::denorm_min(),
            0.0f,
            -0.0f,
            1e-12f,
            -0.3f,
            0.7071f};
}

// Long runs take a faster road than single samples: the edges (full scale and past it, infinities,
// NaN, the smallest steps) come out the same, wherever in the run they fall.
TEST(SampleConversion, ThirtyTwoBitRunsMatchSingleSamples) {
    const std::vector<float> edges = ThirtyTwoBitEdges();
    std::vector<float> run;
    for (int repeat = 0; repeat < 3; ++repeat) {
        run.insert(run.end(), edges.begin(), edges.end());
    }
    std::vector<BYTE> together(4 * run.size());
    ASSERT_TRUE(ConvertFromFloat(ASIOSTInt32LSB, run.data(), together.data(), run.size()));
    for (std::size_t i = 0; i < run.size(); ++i) {
        BYTE alone[4];
        ASSERT_TRUE(ConvertFromFloat(ASIOSTInt32LSB, &run[i], alone, 1));
        EXPECT_TRUE(std::equal(alone, alone + 4, together.begin() + static_cast<long>(4 * i)))
            << "sample " << i << " (" << run[i] << ")";
    }
}

// Every version of the 32-bit code this processor runs gives the portable version's bits, for runs
// of every length around its vector widths and from unaligned starts, so the edges fall in the
// vector body and in the tail alike.
TEST(SampleConversion, EveryThirtyTwoBitVersionGivesThePortableBits) {
    const std::vector<float> edges = ThirtyTwoBitEdges();
    const std::int32_t integers[] = {std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max(),
                                     0,
                                     1,
                                     -1,
                                     0x40000000,
                                     0x7FFFFFC0,
                                     0x00FFFFFF,
                                     0x01000001,
                                     -0x01000001};
    std::vector<float> floats(ztr::test::kLongestRun + ztr::test::kRunStarts);
    std::vector<std::int32_t> samples(floats.size());
    for (std::size_t i = 0; i < floats.size(); ++i) {
        floats[i] = edges[(i * 7) % edges.size()];
        samples[i] = integers[(i * 3) % std::size(integers)];
    }
    const Int32SampleCode& portable = Int32SampleCodes()[0];
    ztr::test::ForEveryRunOfEveryVersion(
        Int32SampleCodes(), [&](const Int32SampleCode& code, std::size_t start, std::size_t count) {
            // One sample more than converted, which must stay as it was.
            std::vector<BYTE> expected(4 * (count + 1), 0xAA);
            std::vector<BYTE> written(expected);
            portable.fromFloat(floats.data() + start, expected.data(), count);
            code.fromFloat(floats.data() + start, written.data(), count);
            ASSERT_EQ(written, expected);
            std::vector<float> expectedFloats(count + 1, 7.0f);
            std::vector<float> read(expectedFloats);
            portable.toFloat(samples.data() + start, expectedFloats.data(), count);
            code.toFloat(samples.data() + start, read.data(), count);
            ASSERT_EQ(0, std::memcmp(read.data(), expectedFloats.data(), 4 * (count + 1)));
        });
    EXPECT_TRUE(FastestInt32SampleCode().runs());
}

TEST(SoundBufferPool, HoldsFiveBuffersPerLargerOfDriverAndBufferSize) {
    EXPECT_EQ(CSoundBufferPool::MaximumFor(512, 1024), 5);
    EXPECT_EQ(CSoundBufferPool::MaximumFor(2048, 512), 20);
    EXPECT_EQ(CSoundBufferPool::MaximumFor(256, 256), 5);
    EXPECT_EQ(CSoundBufferPool::MaximumFor(256, 1024), 5);
}

TEST(DriverMessages, AnswerAsTheHostSupportsThem) {
    EXPECT_EQ(CASIODriverWrapper::AsioMessage(kAsioSelectorSupported, kAsioResyncRequest, nullptr,
                                              nullptr),
              1);
    EXPECT_EQ(CASIODriverWrapper::AsioMessage(kAsioResyncRequest, 0, nullptr, nullptr), 0);
    EXPECT_EQ(CASIODriverWrapper::AsioMessage(kAsioSelectorSupported, kAsioBufferSizeChange,
                                              nullptr, nullptr),
              0);
    EXPECT_EQ(CASIODriverWrapper::AsioMessage(kAsioEngineVersion, 0, nullptr, nullptr), 2);
    EXPECT_EQ(CASIODriverWrapper::AsioMessage(kAsioSupportsTimeInfo, 0, nullptr, nullptr), 1);
}

// A test driver of its own in the driver list, stepped by hand.
class DriverHostTest : public ::testing::Test {
protected:
    void TearDown() override {
        ReleaseDriverWrapper(wrapper);
        UnregisterDriver("Test");
    }

    void RegisterTestDriver(DWORD inputType, DWORD outputType, DWORD outputs = 2) {
        ASSERT_TRUE(RegisterDriver("Test", CLSID_TestAsioDriver, "test driver"));
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "software\\asio\\Test", 0, KEY_WRITE, &key),
                  ERROR_SUCCESS);
        const std::pair<const char*, DWORD> values[] = {{"sampleType", inputType},
                                                        {"outputSampleType", outputType},
                                                        {"outputs", outputs},
                                                        {"bufferSize", 256},
                                                        {"paced", 0}};
        for (const auto& [name, value] : values) {
            RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof value);
        }
        RegCloseKey(key);
    }

    int TestDriverIndex() {
        const auto names = DriverNames();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == "Test") {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The wrapper on the test driver; NULL and the error text when it refuses.
    CASIODriverWrapper* Open(const ZTR_SOUNDBUFFER_INIT_DATA* format) {
        bool rateDiffers = false;
        wrapper = AcquireDriverWrapper(TestDriverIndex(), 44100, format, &error, &rateDiffers);
        return wrapper;
    }

    IDTSoundBuffer* Buffer(DWORD channels, float value) {
        buffers.push_back(dttest::Create<IDTSoundBuffer>(CLSID_DTSoundBuffer, IID_IDTSoundBuffer));
        ZTR_SOUNDBUFFER_INIT_DATA init{channels, 256, 44100};
        EXPECT_EQ(buffers.back()->Init(&init), S_OK);
        for (DWORD c = 0; c < channels; ++c) {
            float* samples = nullptr;
            EXPECT_EQ(buffers.back()->GetBuffer(c, &samples), S_OK);
            std::fill(samples, samples + 256, value + static_cast<float>(c) / 8);
        }
        return buffers.back().get();
    }

    CASIODriverWrapper* wrapper = nullptr;
    std::string error;
    std::vector<dttest::Ptr<IDTSoundBuffer>> buffers;
};

TEST_F(DriverHostTest, PlaysQueuedBuffersInTheOutputTypeAndSilenceWithout) {
    RegisterTestDriver(ASIOSTInt16LSB, ASIOSTInt16LSB, 8);
    ZTR_SOUNDBUFFER_INIT_DATA format{2, 256, 44100};
    ASSERT_NE(Open(&format), nullptr) << error;
    for (int c = 0; c < 8; ++c) {
        std::memset(TestDriverHalf(false, c, 0), 0xAB, 512);
    }
    wrapper->Write(Buffer(2, 0.5f));
    ASSERT_TRUE(StepTestDriver());
    const auto* out0 = static_cast<const BYTE*>(TestDriverHalf(false, 0, 0));
    const auto* out1 = static_cast<const BYTE*>(TestDriverHalf(false, 1, 0));
    const auto* out2 = static_cast<const BYTE*>(TestDriverHalf(false, 2, 0));
    EXPECT_EQ(out0[0] | (out0[1] << 8), 16383);  // 0.5
    EXPECT_EQ(out1[510] | (out1[511] << 8), static_cast<int>(0.625 * 32767));
    EXPECT_EQ(out2[0], 0xAB) << "a 2-channel buffer writes outputs 0 and 1 only";
    ASSERT_TRUE(StepTestDriver());  // nothing queued: every output is silent
    for (int c = 0; c < 8; ++c) {
        const auto* half = static_cast<const BYTE*>(TestDriverHalf(false, c, 1));
        EXPECT_EQ(std::vector<BYTE>(half, half + 512), std::vector<BYTE>(512, 0)) << c;
    }
}

TEST_F(DriverHostTest, WriteDropsWhatWaitsOnceTheQueueReachesMaximumMinusTwo) {
    RegisterTestDriver(ASIOSTInt32LSB, ASIOSTInt32LSB);
    ZTR_SOUNDBUFFER_INIT_DATA format{2, 256, 44100};
    ASSERT_NE(Open(&format), nullptr) << error;
    EXPECT_EQ(wrapper->Maximum(), 5);
    for (int k = 0; k < 3; ++k) {
        wrapper->Write(Buffer(2, 0.1f * k));
    }
    EXPECT_EQ(wrapper->ReadyCount(), 3u);
    wrapper->Write(Buffer(2, 0.75f));
    EXPECT_EQ(wrapper->ReadyCount(), 1u);
    ASSERT_TRUE(StepTestDriver());
    std::int32_t first = 0;
    std::memcpy(&first, TestDriverHalf(false, 0, 0), 4);
    EXPECT_EQ(first, static_cast<std::int32_t>(0.75 * 2147483648.0)) << "the newest is played";
}

// A capture reads what the driver delivered: raw 24-bit samples put on the loopback come back as
// the floats of their encoding.
TEST_F(DriverHostTest, CapturedHalfBuffersReachTheCaptureCallbackAsFloats) {
    RegisterTestDriver(ASIOSTInt24LSB, ASIOSTInt24LSB);
    ASSERT_NE(Open(nullptr), nullptr) << error;
    struct Seen {
        long channels = 0;
        long samples = 0;
        std::vector<float> first;
    } seen;
    CASIODriverWrapper::SetCaptureCallback(
        [](void* user, long channels, long samples, float** data) {
            auto* s = static_cast<Seen*>(user);
            s->channels = channels;
            s->samples = samples;
            s->first.assign(data[0], data[0] + 2);
        },
        &seen);
    // The loopback hands output half 1 to input half 0 at the first switch.
    auto* raw = static_cast<BYTE*>(TestDriverHalf(false, 0, 1));
    const BYTE samples[] = {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80};
    std::memcpy(raw, samples, sizeof samples);
    ASSERT_TRUE(StepTestDriver());
    CASIODriverWrapper::SetCaptureCallback(nullptr, nullptr);
    EXPECT_EQ(seen.channels, 2);
    EXPECT_EQ(seen.samples, 256);
    EXPECT_EQ(seen.first, (std::vector<float>{static_cast<float>(-1.0 / 8388607.0),
                                              static_cast<float>(-8388608.0 / 8388607.0)}));
}

TEST_F(DriverHostTest, RefusesChannelsOfDifferentSampleSizes) {
    RegisterTestDriver(ASIOSTInt16LSB, ASIOSTInt32LSB);
    EXPECT_EQ(Open(nullptr), nullptr);
    EXPECT_EQ(error, "Channels use different sample types. This is not supported\n");
}

// Sizes are compared, not types: a 32-bit integer input beside 32-bit float outputs passes.
TEST_F(DriverHostTest, AcceptsDifferentTypesOfOneSize) {
    RegisterTestDriver(ASIOSTInt32LSB, ASIOSTFloat32LSB);
    EXPECT_NE(Open(nullptr), nullptr) << error;
}

TEST_F(DriverHostTest, ADriverMissingFromTheListCannotBeLoaded) {
    bool rateDiffers = false;
    wrapper = AcquireDriverWrapper(99, 44100, nullptr, &error, &rateDiffers);
    EXPECT_EQ(wrapper, nullptr);
    EXPECT_EQ(error, "Cannot load ASIO driver ''\n");
}

}  // namespace
