// The FFT buffer: its init data and serialised form, the FFT order, copies between buffers, and
// the refusals of input that does not fit it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "clock_fft_test_support.h"
#include "zontara/datatypes/clock.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/datatypes/sound_analysis.h"
#include "zontara/param.h"

namespace {

using namespace clockffttest;

Bytes InitRecord(DWORD channels, DWORD rate, DWORD hop, DWORD fftSize, DWORD audioSize) {
    Bytes bytes;
    for (DWORD field : {channels, rate, hop, fftSize, audioSize})
        AppendU32(bytes, field);
    return bytes;
}

Ptr<IDT1DFftBuffer> MakeBuffer(DWORD channels, DWORD fftSize) {
    Ptr<IDT1DFftBuffer> buffer = Create<IDT1DFftBuffer>(CLSID_DT1DFftBuffer, IID_IDT1DFftBuffer);
    EXPECT_EQ(InitSized(buffer.get(), InitRecord(channels, 44100, 512, fftSize, 2048)), S_OK);
    return buffer;
}

_SCplx* Channel(IDT1DFftBuffer* buffer, DWORD channel) {
    _SCplx* bins = nullptr;
    EXPECT_EQ(buffer->GetFftBuffer(channel, &bins), S_OK);
    return bins;
}

// Fills every bin with a value that tells channel and bin apart.
void FillDistinct(IDT1DFftBuffer* buffer, DWORD channels, DWORD fftSize, float offset) {
    for (DWORD c = 0; c < channels; ++c) {
        _SCplx* bins = Channel(buffer, c);
        for (DWORD k = 0; k < fftSize; ++k)
            bins[k] = {offset + static_cast<float>(c * fftSize + k), -static_cast<float>(k)};
    }
}

TEST(FftBuffer, TwoChannelsOf1024Bins) {
    Ptr<IDT1DFftBuffer> buffer = Create<IDT1DFftBuffer>(CLSID_DT1DFftBuffer, IID_IDT1DFftBuffer);
    EXPECT_EQ(InfoOf(buffer.get()), "Uninitialized");
    const Bytes golden = {0x02, 0x00, 0x00, 0x00, 0x44, 0xAC, 0x00, 0x00, 0x00, 0x02,
                          0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00};
    ASSERT_EQ(golden, InitRecord(2, 44100, 512, 1024, 2048));
    ASSERT_EQ(InitSized(buffer.get(), golden), S_OK);
    EXPECT_EQ(InitDataOf(buffer.get()), golden);
    EXPECT_EQ(InfoOf(buffer.get()),
              "Initialized: 2048 Audio buffer size; 1024 FFT size; 2 channels; 44100 Hz");

    DWORD value = 0;
    EXPECT_EQ(buffer->GetNumChannels(&value), S_OK);
    EXPECT_EQ(value, 2u);
    EXPECT_EQ(buffer->GetSamplingFrequency(&value), S_OK);
    EXPECT_EQ(value, 44100u);
    EXPECT_EQ(buffer->GetFftSize(&value), S_OK);
    EXPECT_EQ(value, 1024u);
    EXPECT_EQ(buffer->GetAudioBufferSize(&value), S_OK);
    EXPECT_EQ(value, 2048u);
    EXPECT_EQ(buffer->GetFftOrder(&value), S_OK);
    EXPECT_EQ(value, 10u);
    EXPECT_EQ(buffer->GetSerializedSize(&value), S_OK);
    EXPECT_EQ(value, 16388u);

    // All bins start at zero; the serialised form is a zero word, then re and im of each bin,
    // channel after channel.
    Bytes form = SerializedForm(buffer.get());
    ASSERT_EQ(form.size(), 16388u);
    EXPECT_TRUE(std::all_of(form.begin(), form.end(), [](BYTE b) { return b == 0; }));
    Channel(buffer.get(), 0)[0] = {1.0f, -2.0f};
    Channel(buffer.get(), 1)[1023] = {0.5f, 3.0f};
    form = SerializedForm(buffer.get());
    const Bytes first = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0};
    const Bytes last = {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x40, 0x40};
    EXPECT_EQ(Bytes(form.begin() + 4, form.begin() + 12), first);
    EXPECT_EQ(Bytes(form.end() - 8, form.end()), last);
    EXPECT_EQ(std::count(form.begin(), form.end(), 0), 16388 - 6);
}

TEST(FftBuffer, SerialisedFormOfTwoChannelsOfTwoBins) {
    Ptr<IDT1DFftBuffer> buffer = MakeBuffer(2, 2);
    FillDistinct(buffer.get(), 2, 2, 0.25f);
    Bytes golden;
    AppendU32(golden, 0);
    for (float v : {0.25f, -0.0f, 1.25f, -1.0f, 2.25f, -0.0f, 3.25f, -1.0f})
        AppendF32(golden, v);
    const Bytes form = SerializedForm(buffer.get());
    EXPECT_EQ(form, golden);

    // Read back into another buffer of the same shape; the leading word is ignored.
    Ptr<IDT1DFftBuffer> copy = MakeBuffer(2, 2);
    Bytes stream = form;
    ztr::le::StoreU32(stream.data(), 0xDEADBEEF);
    ASSERT_EQ(copy->Unserialize(static_cast<DWORD>(stream.size()), stream.data()), S_OK);
    EXPECT_EQ(SerializedForm(copy.get()), golden);
}

TEST(FftBuffer, FftOrderIsTheExponentOfAPowerOfTwo) {
    const std::pair<DWORD, DWORD> cases[] = {
        {0, 0}, {1, 0}, {2, 1}, {3, 0}, {1000, 0}, {1024, 10}, {0x80000000, 31}, {0xFFFFFFFF, 0},
    };
    for (const auto& [fftSize, order] : cases) {
        SCOPED_TRACE(fftSize);
        // No channels: any FFT size is admitted without allocating bins.
        Ptr<IDT1DFftBuffer> buffer = MakeBuffer(0, fftSize);
        DWORD value = 99;
        EXPECT_EQ(buffer->GetFftOrder(&value), S_OK);
        EXPECT_EQ(value, order);
    }
}

TEST(FftBuffer, CopiesTheBinsOfABufferOfTheSameShape) {
    Ptr<IDT1DFftBuffer> source = MakeBuffer(3, 8);
    FillDistinct(source.get(), 3, 8, 100.0f);
    Ptr<IDT1DFftBuffer> target = MakeBuffer(3, 8);
    ASSERT_EQ(target->CopyFrom(source.get()), S_OK);
    EXPECT_EQ(SerializedForm(target.get()), SerializedForm(source.get()));
    // A copy, not a share.
    EXPECT_NE(Channel(target.get(), 0), Channel(source.get(), 0));
    Channel(source.get(), 2)[7].re = -5.0f;
    EXPECT_EQ(Channel(target.get(), 2)[7].re, 100.0f + 23.0f);
    EXPECT_EQ(target->CopyFrom(target.get()), S_OK);
}

TEST(FftBuffer, RefusesSourcesOfAnotherShapeOrDatatype) {
    Ptr<IDT1DFftBuffer> target = MakeBuffer(2, 8);
    FillDistinct(target.get(), 2, 8, 1.0f);
    const Bytes before = SerializedForm(target.get());
    for (const auto& [channels, fftSize] :
         {std::pair<DWORD, DWORD>{3, 8}, {1, 8}, {2, 16}, {2, 4}, {0, 0}}) {
        SCOPED_TRACE(testing::Message() << channels << " x " << fftSize);
        Ptr<IDT1DFftBuffer> source = MakeBuffer(channels, fftSize);
        EXPECT_EQ(target->CopyFrom(source.get()), E_FAIL);
        EXPECT_EQ(SerializedForm(target.get()), before);
    }
    Ptr<IZontaraDatatype> clock =
        Create<IZontaraDatatype>(CLSID_DTPeriodicClock, IID_IZontaraDatatype);
    EXPECT_EQ(target->CopyFrom(clock.get()), E_FAIL);
    EXPECT_EQ(target->CopyFrom(nullptr), E_POINTER);
    EXPECT_EQ(SerializedForm(target.get()), before);
}

TEST(FftBuffer, RefusesInitDataThatIsMissingShortOrTooLarge) {
    Ptr<IDT1DFftBuffer> buffer = MakeBuffer(2, 4);
    FillDistinct(buffer.get(), 2, 4, 7.0f);
    const Bytes before = SerializedForm(buffer.get());
    const std::string info = InfoOf(buffer.get());
    const auto unchanged = [&] {
        EXPECT_EQ(InfoOf(buffer.get()), info);
        EXPECT_EQ(SerializedForm(buffer.get()), before);
    };

    EXPECT_EQ(buffer->Init(nullptr), E_FAIL);
    unchanged();
    for (std::size_t size : {4u, 19u, 21u}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(InitSized(buffer.get(), Bytes(size, 0x01)), E_FAIL);
        unchanged();
    }
    // Shapes whose serialised size (channels x bins x 8 + 4) would not fit in 32 bits.
    for (const auto& [channels, fftSize] :
         {std::pair<DWORD, DWORD>{1, 0x20000000}, {0x10000, 0x10000}, {0xFFFFFFFF, 0xFFFFFFFF}}) {
        SCOPED_TRACE(testing::Message() << channels << " x " << fftSize);
        EXPECT_EQ(InitSized(buffer.get(), InitRecord(channels, 8000, 1, fftSize, 1)), E_FAIL);
        unchanged();
    }
}

TEST(FftBuffer, RefusesStreamsOfAnotherSize) {
    Ptr<IDT1DFftBuffer> buffer = MakeBuffer(2, 4);
    FillDistinct(buffer.get(), 2, 4, 3.0f);
    const Bytes before = SerializedForm(buffer.get());
    Bytes stream(before.size() + 8, 0x41);
    for (std::size_t size : {std::size_t{0}, std::size_t{4}, before.size() - 1, before.size() + 1,
                             before.size() + 8}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(buffer->Unserialize(static_cast<DWORD>(size), stream.data()), E_FAIL);
        EXPECT_EQ(SerializedForm(buffer.get()), before);
    }
    EXPECT_EQ(buffer->Unserialize(static_cast<DWORD>(before.size()), nullptr), E_POINTER);
    EXPECT_EQ(SerializedForm(buffer.get()), before);
}

TEST(FftBuffer, ChannelsOutsideTheBufferAreRefused) {
    Ptr<IDT1DFftBuffer> buffer = Create<IDT1DFftBuffer>(CLSID_DT1DFftBuffer, IID_IDT1DFftBuffer);
    _SCplx stale{};
    _SCplx* bins = &stale;
    EXPECT_EQ(buffer->GetFftBuffer(0, &bins), E_INVALIDARG);
    EXPECT_EQ(bins, nullptr);
    ASSERT_EQ(InitSized(buffer.get(), InitRecord(2, 44100, 512, 16, 32)), S_OK);
    EXPECT_NE(Channel(buffer.get(), 1), nullptr);
    EXPECT_EQ(buffer->GetFftBuffer(2, &bins), E_INVALIDARG);
    EXPECT_EQ(buffer->GetFftBuffer(0xFFFFFFFF, &bins), E_INVALIDARG);
    EXPECT_EQ(buffer->GetFftBuffer(0, nullptr), E_POINTER);
}

TEST(FftBuffer, DoneFreesTheBinsAndInitStartsAfresh) {
    Ptr<IDT1DFftBuffer> buffer = MakeBuffer(2, 4);
    FillDistinct(buffer.get(), 2, 4, 1.0f);
    ASSERT_EQ(buffer->Done(), S_OK);
    EXPECT_EQ(InfoOf(buffer.get()), "Uninitialized");
    DWORD value = 99;
    EXPECT_EQ(buffer->GetNumChannels(&value), S_OK);
    EXPECT_EQ(value, 0u);
    _SCplx* bins = nullptr;
    EXPECT_EQ(buffer->GetFftBuffer(0, &bins), E_INVALIDARG);
    // Nothing but the leading word is left to serialise.
    EXPECT_EQ(SerializedForm(buffer.get()), Bytes(4, 0));

    // A new shape comes with all bins zero, also when Init follows Init.
    ASSERT_EQ(InitSized(buffer.get(), InitRecord(1, 8000, 64, 2, 128)), S_OK);
    FillDistinct(buffer.get(), 1, 2, 9.0f);
    ASSERT_EQ(InitSized(buffer.get(), InitRecord(3, 8000, 64, 2, 128)), S_OK);
    const Bytes form = SerializedForm(buffer.get());
    EXPECT_EQ(form.size(), 3u * 2 * 8 + 4);
    EXPECT_TRUE(std::all_of(form.begin(), form.end(), [](BYTE b) { return b == 0; }));
}

TEST(FftBuffer, HasNoDispatchTwinAndNoCasts) {
    Ptr<IDT1DFftBuffer> buffer = MakeBuffer(1, 4);
    Ptr<IUnknown> dispatch;
    EXPECT_EQ(buffer->QueryInterface(IID_IDispatch, dispatch.out()), E_NOINTERFACE);
    EXPECT_EQ(dispatch.get(), nullptr);
    for (ZTR_PARAM_CAST cast : {ZTRP_INTEGER_CAST, ZTRP_DOUBLE_CAST, ZTRP_STRING_CAST}) {
        ZTR_PARAM_VALUE value{};
        EXPECT_EQ(buffer->ConvertTo(cast, &value), E_FAIL);
        EXPECT_EQ(buffer->ConvertTo(cast, nullptr), E_FAIL);
    }
    ZTR_PARAM_VALUE value{};
    value.castType = ZTRP_DOUBLE_CAST;
    EXPECT_EQ(buffer->ConvertFrom(&value), E_FAIL);
}

}  // namespace
