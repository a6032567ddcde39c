// The sound buffer's conversions to and from interleaved 8- and 16-bit PCM.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "sound_test_support.h"

namespace {

using namespace soundtest;

// The WAVEFORMATEX record the conversions read, with its stored layout (18 bytes, packed).
#pragma pack(push, 1)
struct WaveFormat {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WaveFormat) == 18);

WaveFormat Format(WORD channels, WORD bits) {
    const WORD align = static_cast<WORD>(channels * bits / 8);
    return {1, channels, 44100, 44100u * align, align, bits, 0};
}

Ptr<IDTSoundBuffer> MonoWith(const std::vector<float>& samples) {
    Ptr<IDTSoundBuffer> buffer = MakeSoundBuffer(1, static_cast<DWORD>(samples.size()), 44100);
    for (DWORD i = 0; i < samples.size(); ++i)
        EXPECT_EQ(buffer->SetSample(0, i, samples[i]), S_OK);
    return buffer;
}

std::vector<float> SamplesOf(IDTSoundBuffer* buffer, DWORD channel) {
    DWORD count = 0;
    buffer->GetMaxNumSamples(&count);
    std::vector<float> samples(count);
    for (DWORD i = 0; i < count; ++i)
        buffer->GetSample(channel, i, &samples[i]);
    return samples;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Pcm, SixteenBitsRoundAndLimit) {
    // Scaled by 32768 as reading divides by it: 1.0 is limited to 32767, -1.0 gives -32768, 0.5
    // 16384, and 0.25 + half a step 8192.5, rounded to even; beyond the range limits.
    Ptr<IDTSoundBuffer> buffer =
        MonoWith({1.0f, -1.0f, 0.0f, 0.5f, 2.0f, -2.0f, kNaN, 0.25f + 0.5f / 32768});
    WaveFormat format = Format(1, 16);
    Bytes pcm(16, 0xAA);
    ASSERT_EQ(buffer->ConvertToPCM(0, 0, &format, pcm.data()), S_OK);
    EXPECT_EQ(pcm, (Bytes{0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00, 0x00, 0x40, 0xFF, 0x7F, 0x00, 0x80,
                          0x00, 0x00, 0x00, 0x20}));
}

// Every 16-bit and 8-bit value read and written back keeps its bits.
TEST(Pcm, EveryValueSurvivesARoundTrip) {
    for (WORD bits : {WORD{8}, WORD{16}}) {
        const std::size_t count = bits == 16 ? 65536 : 256;
        const std::size_t width = bits / 8;
        Bytes pcm(count * width);
        for (std::size_t v = 0; v < count; ++v) {
            for (std::size_t b = 0; b < width; ++b)
                pcm[v * width + b] = static_cast<BYTE>(v >> (8 * b));
        }
        WaveFormat format = Format(1, bits);
        Ptr<IDTSoundBuffer> buffer = MakeSoundBuffer(1, static_cast<DWORD>(count), 44100);
        ASSERT_EQ(buffer->ConvertFromPCM(0, 0, &format, pcm.data()), S_OK);
        Bytes back(pcm.size(), 0xAA);
        ASSERT_EQ(buffer->ConvertToPCM(0, 0, &format, back.data()), S_OK);
        EXPECT_EQ(back, pcm) << bits << " bits";
    }
}

TEST(Pcm, EightBitsRoundAndLimit) {
    Ptr<IDTSoundBuffer> buffer = MonoWith({1.0f, -1.0f, 0.0f, 2.0f, -2.0f, kNaN});
    WaveFormat format = Format(1, 8);
    Bytes pcm(6, 0xAA);
    ASSERT_EQ(buffer->ConvertToPCM(0, 0, &format, pcm.data()), S_OK);
    EXPECT_EQ(pcm, (Bytes{255, 0, 128, 255, 0, 128}));
}

TEST(Pcm, FromPcmNormalises) {
    WaveFormat eight = Format(1, 8);
    Bytes pcm8 = {0, 255, 128};
    Ptr<IDTSoundBuffer> buffer = MakeSoundBuffer(1, 3, 44100);
    ASSERT_EQ(buffer->ConvertFromPCM(0, 0, &eight, pcm8.data()), S_OK);
    EXPECT_EQ(SamplesOf(buffer.get(), 0), (std::vector<float>{-1.0f, 1.0f, 0.5f / 127.5f}));

    WaveFormat sixteen = Format(1, 16);
    Bytes pcm16 = {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x40};
    ASSERT_EQ(buffer->ConvertFromPCM(0, 0, &sixteen, pcm16.data()), S_OK);
    EXPECT_EQ(SamplesOf(buffer.get(), 0), (std::vector<float>{32767.0f / 32768.0f, -1.0f, 0.5f}));
}

TEST(Pcm, InterleavedFramesTouchOnlyTheirChannel) {
    Ptr<IDTSoundBuffer> buffer = MakeSoundBuffer(2, 3, 44100);
    for (DWORD i = 0; i < 3; ++i) {
        buffer->SetSample(0, i, 0.5f);
        buffer->SetSample(1, i, -1.0f);
    }
    WaveFormat format = Format(3, 16);
    Bytes pcm(3 * 3 * 2, 0xAA);
    ASSERT_EQ(buffer->ConvertToPCM(0, 2, &format, pcm.data()), S_OK);
    ASSERT_EQ(buffer->ConvertToPCM(1, 0, &format, pcm.data()), S_OK);
    // Frames of three 16-bit samples: channel 0 <- buffer channel 1, channel 2 <- channel 0.
    const Bytes frame = {0x00, 0x80, 0xAA, 0xAA, 0x00, 0x40};
    Bytes expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(pcm, expected);

    // And back, each PCM channel into its own buffer channel.
    Ptr<IDTSoundBuffer> back = MakeSoundBuffer(2, 3, 44100);
    ASSERT_EQ(back->ConvertFromPCM(2, 0, &format, pcm.data()), S_OK);
    ASSERT_EQ(back->ConvertFromPCM(0, 1, &format, pcm.data()), S_OK);
    EXPECT_EQ(SamplesOf(back.get(), 0), std::vector<float>(3, 0.5f));
    EXPECT_EQ(SamplesOf(back.get(), 1), std::vector<float>(3, -1.0f));
}

TEST(Pcm, UnsupportedFormatsAndChannelsAreRefused) {
    Ptr<IDTSoundBuffer> buffer = MakeSoundBuffer(2, 4, 44100);
    buffer->SetInterval(0, 4, 0.5f);
    const Bytes samplesBefore = SerializedForm(buffer.get());
    Bytes pcm(64, 0xAA);
    struct Case {
        const char* why;
        WaveFormat format;
        DWORD bufferChannel;
        DWORD pcmChannel;
        HRESULT expected;
    };
    const Case cases[] = {
        {"24 bits", Format(1, 24), 0, 0, E_FAIL},
        {"32 bits", Format(1, 32), 0, 0, E_FAIL},
        {"no PCM channels", Format(0, 16), 0, 0, E_INVALIDARG},
        {"PCM channel outside the frame", Format(2, 16), 0, 2, E_INVALIDARG},
        {"buffer channel outside the buffer", Format(2, 8), 2, 0, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        WaveFormat format = c.format;
        EXPECT_EQ(buffer->ConvertToPCM(c.bufferChannel, c.pcmChannel, &format, pcm.data()),
                  c.expected);
        EXPECT_EQ(buffer->ConvertFromPCM(c.pcmChannel, c.bufferChannel, &format, pcm.data()),
                  c.expected);
    }
    WaveFormat format = Format(1, 16);
    EXPECT_EQ(buffer->ConvertToPCM(0, 0, nullptr, pcm.data()), E_POINTER);
    EXPECT_EQ(buffer->ConvertFromPCM(0, 0, &format, nullptr), E_POINTER);
    EXPECT_EQ(pcm, Bytes(64, 0xAA));
    EXPECT_EQ(SerializedForm(buffer.get()), samplesBefore);
}

}  // namespace
