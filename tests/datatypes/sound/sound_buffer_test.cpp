// The sound buffer: its init data and serialised form, the refusals of bad init data, streams and
// sources, the sample accessors and interval operations, and its dispatch twin.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sound_test_support.h"
#include "zontara/datatypes/sized_init.h"

namespace {

using namespace soundtest;

float Sample(IDTSoundBuffer* buffer, DWORD channel, DWORD index) {
    float value = -99.0f;
    EXPECT_EQ(buffer->GetSample(channel, index, &value), S_OK);
    return value;
}

// Channel c's sample i becomes c + i / 1024 (distinct in every place).
void FillRamp(IDTSoundBuffer* buffer) {
    DWORD channels = 0;
    DWORD samples = 0;
    buffer->GetNumChannels(&channels);
    buffer->GetMaxNumSamples(&samples);
    for (DWORD c = 0; c < channels; ++c) {
        for (DWORD i = 0; i < samples; ++i)
            ASSERT_EQ(buffer->SetSample(c, i, static_cast<float>(c) + i / 1024.0f), S_OK);
    }
}

TEST(SoundBuffer, InitDataAndSerialisedFormOfTwoChannelsOf512Samples) {
    Ptr<IDTSoundBuffer> buffer = MakeSoundBuffer(2, 512, 44100);
    EXPECT_EQ(InitDataOf(buffer.get()),
              (Bytes{0x02, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x44, 0xAC, 0x00, 0x00}));
    FillRamp(buffer.get());

    Bytes expected;
    for (DWORD c = 0; c < 2; ++c) {
        for (DWORD i = 0; i < 512; ++i)
            AppendF32(expected, static_cast<float>(c) + i / 1024.0f);
    }
    // The trailing four bytes carry nothing; they are written as zeros.
    AppendU32(expected, 0);
    const Bytes form = SerializedForm(buffer.get());
    ASSERT_EQ(form.size(), 4100u);
    EXPECT_EQ(form, expected);
    // Channel 1 starts at 2048 with 1.0f; channel 0's sample 512 / 2 = 0.25f at 1024.
    EXPECT_EQ(Bytes(form.begin() + 2048, form.begin() + 2052), (Bytes{0x00, 0x00, 0x80, 0x3F}));
    EXPECT_EQ(Bytes(form.begin() + 1024, form.begin() + 1028), (Bytes{0x00, 0x00, 0x80, 0x3E}));

    Ptr<IDTSoundBuffer> copy = MakeSoundBuffer(2, 512, 44100);
    Bytes stream = form;
    ASSERT_EQ(copy->Unserialize(4100, stream.data()), S_OK);
    EXPECT_EQ(SerializedForm(copy.get()), expected);
}

TEST(SoundBuffer, InitAllocatesSilenceAndReplacesAnEarlierShape) {
    Ptr<IDTSoundBuffer> buffer = MakeSoundBuffer(2, 8, 8000);
    FillRamp(buffer.get());
    Bytes initData = SoundInitData(3, 4, 22050);
    ASSERT_EQ(buffer->Init(initData.data()), S_OK);
    EXPECT_EQ(InfoOf(buffer.get()), "Initialized: 4 samples; 3 channels; 22050 Hz");
    DWORD value = 0;
    EXPECT_EQ(buffer->GetNumChannels(&value), S_OK);
    EXPECT_EQ(value, 3u);
    EXPECT_EQ(buffer->GetMaxNumSamples(&value), S_OK);
    EXPECT_EQ(value, 4u);
    EXPECT_EQ(buffer->GetSamplingFrequency(&value), S_OK);
    EXPECT_EQ(value, 22050u);
    Bytes silence(3 * 4 * 4 + 4, 0);
    EXPECT_EQ(SerializedForm(buffer.get()), silence);
}

TEST(SoundBuffer, BadInitDataIsRefusedAndTheBufferStaysAsItWas) {
    Ptr<IDTSoundBuffer> buffer = MakeSoundBuffer(2, 16, 44100);
    FillRamp(buffer.get());
    const Bytes before = SerializedForm(buffer.get());
    const std::string info = InfoOf(buffer.get());

    struct Case {
        const char* why;
        DWORD channels;
        DWORD samples;
    };
    const Case cases[] = {
        {"too many samples to allocate", 1, 0x7FFFFFFF},
        {"too many samples, even without channels", 0, 0xFFFFFFFF},
        {"a serialised size beyond a DWORD", 2, 0x20000000},
        {"a serialised size just beyond a DWORD", 0x3FFFFFFF, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Bytes initData = SoundInitData(c.channels, c.samples, 44100);
        EXPECT_EQ(buffer->Init(initData.data()), E_FAIL);
    }
    EXPECT_EQ(buffer->Init(nullptr), E_FAIL);

    // With its size known, init data of any other length than 12 bytes is refused.
    Ptr<IZtrDatatypeSizedInit> sized =
        Query<IZtrDatatypeSizedInit>(buffer.get(), IID_IZtrDatatypeSizedInit);
    Bytes longer = SoundInitData(1, 4, 8000);
    longer.push_back(0);
    EXPECT_EQ(sized->InitSized(11, longer.data()), E_FAIL);
    EXPECT_EQ(sized->InitSized(13, longer.data()), E_FAIL);

    EXPECT_EQ(SerializedForm(buffer.get()), before);
    EXPECT_EQ(InfoOf(buffer.get()), info);
    EXPECT_EQ(InitDataOf(buffer.get()), SoundInitData(2, 16, 44100));

    ASSERT_EQ(sized->InitSized(12, longer.data()), S_OK);
    EXPECT_EQ(InitDataOf(buffer.get()), SoundInitData(1, 4, 8000));
}

TEST(SoundBuffer, UnserializeRefusesEverySizeButItsOwn) {
    Ptr<IDTSoundBuffer> buffer = MakeSoundBuffer(2, 512, 44100);
    FillRamp(buffer.get());
    const Bytes before = SerializedForm(buffer.get());
    Bytes stream(4200, 0x11);
    for (DWORD size : {0u, 4u, 4096u, 4099u, 4101u, 4200u}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(buffer->Unserialize(size, stream.data()), E_FAIL);
    }
    EXPECT_EQ(buffer->Unserialize(4100, nullptr), E_POINTER);
    EXPECT_EQ(SerializedForm(buffer.get()), before);
}

TEST(SoundBuffer, DoneLeavesAnEmptyBuffer) {
    Ptr<IDTSoundBuffer> buffer = MakeSoundBuffer(2, 64, 44100);
    ASSERT_EQ(buffer->Done(), S_OK);
    DWORD channels = 99;
    EXPECT_EQ(buffer->GetNumChannels(&channels), S_OK);
    EXPECT_EQ(channels, 0u);
    // An empty buffer serialises to the four trailing bytes alone.
    EXPECT_EQ(SerializedForm(buffer.get()), Bytes(4, 0));
    float* samples = reinterpret_cast<float*>(1);
    EXPECT_EQ(buffer->GetBuffer(0, &samples), E_INVALIDARG);
    EXPECT_EQ(samples, nullptr);
}

TEST(SoundBuffer, CopyFromTakesTheSamplesOfAMatchingBuffer) {
    Ptr<IDTSoundBuffer> source = MakeSoundBuffer(2, 512, 48000);
    FillRamp(source.get());
    Ptr<IDTSoundBuffer> target = MakeSoundBuffer(2, 512, 44100);
    ASSERT_EQ(target->CopyFrom(source.get()), S_OK);
    EXPECT_EQ(SerializedForm(target.get()), SerializedForm(source.get()));
    // Samples only: the target keeps its own init data.
    EXPECT_EQ(InitDataOf(target.get()), SoundInitData(2, 512, 44100));
    EXPECT_EQ(target->CopyFrom(target.get()), S_OK);
    EXPECT_EQ(SerializedForm(target.get()), SerializedForm(source.get()));
}

TEST(SoundBuffer, CopyFromABufferOfAnotherShapeIsRefused) {
    Ptr<IDTSoundBuffer> target = MakeSoundBuffer(2, 512, 44100);
    FillRamp(target.get());
    const Bytes before = SerializedForm(target.get());
    struct Shape {
        DWORD channels;
        DWORD samples;
    };
    for (Shape shape : {Shape{1, 512}, Shape{3, 512}, Shape{2, 511}, Shape{2, 1024}}) {
        SCOPED_TRACE(testing::Message() << shape.channels << " x " << shape.samples);
        Ptr<IDTSoundBuffer> source = MakeSoundBuffer(shape.channels, shape.samples, 44100);
        EXPECT_EQ(target->CopyFrom(source.get()), E_FAIL);
    }
    Ptr<IDTSoundBuffer> uninitialised =
        Create<IDTSoundBuffer>(CLSID_DTSoundBuffer, IID_IDTSoundBuffer);
    EXPECT_EQ(target->CopyFrom(uninitialised.get()), E_FAIL);
    EXPECT_EQ(SerializedForm(target.get()), before);
}

TEST(SoundBuffer, SampleAccessRefusesIndexesOutsideTheBuffer) {
    Ptr<IDTSoundBuffer> buffer = MakeSoundBuffer(2, 4, 8000);
    ASSERT_EQ(buffer->SetSample(1, 3, 0.75f), S_OK);
    EXPECT_EQ(Sample(buffer.get(), 1, 3), 0.75f);
    float* channel = nullptr;
    ASSERT_EQ(buffer->GetBuffer(1, &channel), S_OK);
    EXPECT_EQ(channel[3], 0.75f);

    float value = 0.0f;
    EXPECT_EQ(buffer->SetSample(2, 0, 1.0f), E_INVALIDARG);
    EXPECT_EQ(buffer->SetSample(0, 4, 1.0f), E_INVALIDARG);
    EXPECT_EQ(buffer->GetSample(2, 0, &value), E_INVALIDARG);
    EXPECT_EQ(buffer->GetSample(0, 4, &value), E_INVALIDARG);
    EXPECT_EQ(buffer->GetSample(0, 0, nullptr), E_POINTER);
    EXPECT_EQ(buffer->GetBuffer(2, &channel), E_INVALIDARG);
    EXPECT_EQ(buffer->GetBuffer(0, nullptr), E_POINTER);
    EXPECT_EQ(buffer->GetNumChannels(nullptr), E_POINTER);
    EXPECT_EQ(SerializedForm(buffer.get()).size(), 36u);
}

TEST(SoundBuffer, SetIntervalFillsEveryChannel) {
    Ptr<IDTSoundBuffer> buffer = MakeSoundBuffer(2, 8, 8000);
    FillRamp(buffer.get());
    const Bytes before = SerializedForm(buffer.get());
    EXPECT_EQ(buffer->SetInterval(10, 10, 5.0f), S_OK);
    EXPECT_EQ(buffer->SetInterval(6, 2, 5.0f), S_OK);
    EXPECT_EQ(buffer->SetInterval(4, 9, 5.0f), E_INVALIDARG);
    EXPECT_EQ(SerializedForm(buffer.get()), before);

    ASSERT_EQ(buffer->SetInterval(2, 5, -0.5f), S_OK);
    for (DWORD c = 0; c < 2; ++c) {
        for (DWORD i = 0; i < 8; ++i) {
            const float expected = i >= 2 && i < 5 ? -0.5f : static_cast<float>(c) + i / 1024.0f;
            EXPECT_EQ(Sample(buffer.get(), c, i), expected) << c << "," << i;
        }
    }
}

TEST(SoundBuffer, CopyIntervalFromCopiesEachChannelsInterval) {
    Ptr<IDTSoundBuffer> source = MakeSoundBuffer(3, 16, 8000);
    FillRamp(source.get());
    Ptr<IDTSoundBuffer> target = MakeSoundBuffer(2, 8, 8000);

    // An empty interval copies nothing, whatever the source.
    EXPECT_EQ(target->CopyIntervalFrom(0, 5, 5, nullptr), S_OK);
    EXPECT_EQ(SerializedForm(target.get()), Bytes(2 * 8 * 4 + 4, 0));

    ASSERT_EQ(target->CopyIntervalFrom(1, 10, 13, source.get()), S_OK);
    for (DWORD c = 0; c < 2; ++c) {
        for (DWORD i = 0; i < 8; ++i) {
            const float expected = i >= 1 && i < 4 ? Sample(source.get(), c, i + 9) : 0.0f;
            EXPECT_EQ(Sample(target.get(), c, i), expected) << c << "," << i;
        }
    }
    // At most this buffer's length is copied.
    ASSERT_EQ(target->CopyIntervalFrom(0, 0, 16, source.get()), S_OK);
    EXPECT_EQ(Sample(target.get(), 1, 7), Sample(source.get(), 1, 7));
}

TEST(SoundBuffer, CopyIntervalFromWithinItselfOverlapping) {
    Ptr<IDTSoundBuffer> buffer = MakeSoundBuffer(1, 8, 8000);
    FillRamp(buffer.get());
    ASSERT_EQ(buffer->CopyIntervalFrom(2, 0, 6, buffer.get()), S_OK);
    const float expected[8] = {0, 1, 0, 1, 2, 3, 4, 5};
    for (DWORD i = 0; i < 8; ++i)
        EXPECT_EQ(Sample(buffer.get(), 0, i), expected[i] / 1024.0f) << i;
}

TEST(SoundBuffer, CopyIntervalFromRefusesIntervalsAndSourcesThatDoNotFit) {
    Ptr<IDTSoundBuffer> target = MakeSoundBuffer(2, 8, 8000);
    FillRamp(target.get());
    const Bytes before = SerializedForm(target.get());
    Ptr<IDTSoundBuffer> mono = MakeSoundBuffer(1, 16, 8000);
    Ptr<IDTSoundBuffer> stereo = MakeSoundBuffer(2, 16, 8000);

    EXPECT_EQ(target->CopyIntervalFrom(0, 0, 4, mono.get()), E_FAIL);
    EXPECT_EQ(target->CopyIntervalFrom(6, 0, 4, stereo.get()), E_INVALIDARG);
    EXPECT_EQ(target->CopyIntervalFrom(0, 14, 18, stereo.get()), E_INVALIDARG);
    EXPECT_EQ(target->CopyIntervalFrom(0, 0, 4, nullptr), E_POINTER);
    EXPECT_EQ(SerializedForm(target.get()), before);
}

TEST(SoundBuffer, DispatchTwinReadsShapeAndSamples) {
    Ptr<IDTSoundBuffer> buffer = MakeSoundBuffer(2, 512, 44100);
    ASSERT_EQ(buffer->SetSample(1, 7, 0.25f), S_OK);
    struct Property {
        const char* name;
        LONG value;
    };
    for (Property p : {Property{"NumChannels", 2}, Property{"NumSamples", 512},
                       Property{"SamplingFrequency", 44100}}) {
        SCOPED_TRACE(p.name);
        VARIANT result;
        ASSERT_EQ(GetProperty(buffer.get(), p.name, {}, &result), S_OK);
        EXPECT_EQ(result.vt, VT_I4);
        EXPECT_EQ(result.lVal, p.value);
    }
    // The sample index first, the channel second.
    VARIANT sample;
    ASSERT_EQ(GetProperty(buffer.get(), "Sample", {7, 1}, &sample), S_OK);
    EXPECT_EQ(sample.vt, VT_R4);
    EXPECT_EQ(sample.fltVal, 0.25f);
    EXPECT_EQ(GetProperty(buffer.get(), "Sample", {1, 7}, &sample), E_INVALIDARG);
    EXPECT_EQ(GetProperty(buffer.get(), "Sample", {-1, 0}, &sample), E_INVALIDARG);

    Ptr<IDTSoundBufferDisp> twin = Query<IDTSoundBufferDisp>(buffer.get(), IID_IDTSoundBufferDisp);
    EXPECT_EQ(twin->get_NumChannels(nullptr), E_POINTER);
    EXPECT_EQ(twin->get_Sample(7, 1, nullptr), E_POINTER);
}

}  // namespace
