// SamplesExtractor on the flow host: buffers delivered on the producer's side, samples taken
// exactly Interval apart across buffer boundaries and sent one per pass; two producers at once,
// the bounded queue, restarts and the private data.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "flow_host.h"
#include "sound_clsids.h"
#include "sound_test_support.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/datatypes/math.h"
#include "zontara/datatypes/sound.h"

namespace {

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

using soundtest::SoundInitData;

enum { kInterval = 0, kUnit = 1 };
enum { kSamples = 0, kMilliseconds = 1 };

// Channel c of stream position p holds p + kChannelStep * c: every output names where it came
// from (exact in float below 2^24).
constexpr float kChannelStep = 1000000.0f;

class Extractor {
public:
    Extractor(DWORD channels, DWORD samples, DWORD rate, int interval, int unit = kSamples)
        : m_channels(channels), m_samples(samples) {
        host.Connect();
        EXPECT_EQ(host.SetInt(kUnit, unit), S_OK);
        EXPECT_EQ(host.SetInt(kInterval, interval), S_OK);
        host.scheduler.SetInput(0, CLSID_DTSoundBuffer, SoundInitData(channels, samples, rate));
        EXPECT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.Start(), S_OK);
    }
    ~Extractor() {
        host.Stop();
        host.Done();
    }

    // The next buffer of the stream, delivered by the calling thread.
    void Deliver() { DeliverFrom(m_position++ * m_samples); }

    // A buffer whose sample i stands at stream position first + i.
    void DeliverFrom(DWORD first) {
        host.scheduler.Deliver(0, [&](IZontaraDatatype* object) {
            auto sound = dttest::Query<IDTSoundBuffer>(object, IID_IDTSoundBuffer);
            for (DWORD c = 0; c < m_channels; ++c)
                for (DWORD i = 0; i < m_samples; ++i)
                    sound->SetSample(c, i, static_cast<float>(first + i) + kChannelStep * c);
        });
    }

    // Passes while the block is woken, each output row read as it is published.
    int Run() {
        int passes = 0;
        while (host.scheduler.TakeWake()) {
            const std::size_t sent = host.scheduler.Published(0).size();
            EXPECT_EQ(host.Execute(), S_OK);
            ++passes;
            if (host.scheduler.Published(0).size() == sent)
                continue;
            auto matrix = dttest::Query<IDTMatrix>(host.scheduler.Output(0), IID_IDTMatrix);
            std::vector<double> row(m_channels);
            for (DWORD c = 0; c < m_channels; ++c)
                matrix->GetDoubleValue(0, static_cast<int>(c), &row[c]);
            rows.push_back(row);
        }
        return passes;
    }

    // The stream positions of the rows, each checked against its other channels.
    std::vector<DWORD> Positions() const {
        std::vector<DWORD> positions;
        for (const auto& row : rows) {
            for (DWORD c = 1; c < row.size(); ++c)
                EXPECT_EQ(row[c], row[0] + kChannelStep * c);
            positions.push_back(static_cast<DWORD>(row[0]));
        }
        return positions;
    }

    gentest::FlowHost host{CLSID_SoundSamplesExtractor};
    std::vector<std::vector<double>> rows;

private:
    DWORD m_channels;
    DWORD m_samples;
    DWORD m_position = 0;
};

std::vector<DWORD> MultiplesBelow(DWORD step, DWORD end) {
    std::vector<DWORD> out;
    for (DWORD p = 0; p < end; p += step)
        out.push_back(p);
    return out;
}

TEST(SamplesExtractor, TakesSamplesExactlyOneIntervalApartAcrossBuffers) {
    const struct {
        const char* name;
        DWORD samples;
        DWORD rate;
        int interval;
        int unit;
        int buffers;
        DWORD step;  // the interval in samples
    } cases[] = {
        {"1000 samples on 1764-sample buffers", 1764, 44100, 1000, kSamples, 3, 1000},
        {"2 samples", 1764, 44100, 2, kSamples, 2, 2},
        {"one per buffer", 1764, 44100, 1764, kSamples, 4, 1764},
        {"longer than a buffer", 1764, 44100, 5000, kSamples, 12, 5000},
        {"every sample", 16, 8000, 1, kSamples, 3, 1},
        {"1000 ms at 44100 Hz", 1764, 44100, 1000, kMilliseconds, 60, 44100},
        {"10 ms at 8000 Hz", 50, 8000, 10, kMilliseconds, 9, 80},
        {"below one sample counts as one", 8, 8000, 0, kMilliseconds, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Extractor block(2, c.samples, c.rate, c.interval, c.unit);
        for (int b = 0; b < c.buffers; ++b) {
            block.Deliver();
            block.Run();
        }
        EXPECT_EQ(block.Positions(), MultiplesBelow(c.step, c.samples * c.buffers));
        EXPECT_EQ(block.host.scheduler.Published(0).size(), block.rows.size());
    }
}

// The first buffer gives samples 0 and 1000, the second 236 and 1236 of its own.
TEST(SamplesExtractor, SecondBufferContinuesFromTheCarry) {
    Extractor block(1, 1764, 44100, 1000);
    block.DeliverFrom(0);
    block.DeliverFrom(50000);  // positions inside the buffer show through
    block.Run();
    EXPECT_EQ(block.Positions(), (std::vector<DWORD>{0, 1000, 50236, 51236}));
}

TEST(SamplesExtractor, SendsOneSamplePerPassAndDeclaresARealRow) {
    Extractor block(3, 1764, 44100, 2);
    EXPECT_EQ(block.host.scheduler.OutputInitData(0), ([] {
                  gentest::Bytes b;
                  dttest::AppendU32(b, 1);
                  dttest::AppendU32(b, 1);
                  dttest::AppendU32(b, 3);
                  return b;
              }()));
    block.Deliver();
    EXPECT_EQ(block.Run(), 882);
    EXPECT_EQ(block.host.scheduler.Published(0).size(), 882u);
}

TEST(SamplesExtractor, InactiveBlockIgnoresItsInputAndRestartsFromTheNextSample) {
    Extractor block(1, 100, 8000, 30);
    block.Deliver();  // 0, 30, 60, 90; carry 9
    ASSERT_EQ(block.host.block()->OnActivationChange(FALSE), S_OK);
    block.Deliver();
    block.Run();
    EXPECT_TRUE(block.rows.empty());
    ASSERT_EQ(block.host.block()->OnActivationChange(TRUE), S_OK);
    block.DeliverFrom(7000);  // the first sample after activation comes first
    block.Run();
    EXPECT_EQ(block.Positions(), (std::vector<DWORD>{7000, 7030, 7060, 7090}));
}

// A consumer that never runs holds three buffers' worth at most; the rest is dropped with one
// warning, and the stream goes on at the right positions once it runs again.
TEST(SamplesExtractor, QueueIsBoundedAndDropsWithAWarning) {
    Extractor block(1, 100, 8000, 10);
    for (int b = 0; b < 10; ++b)
        block.Deliver();
    const auto warnings = block.host.manager.Texts(ZTRM_WARNING_LEVEL);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("dropped"), std::string::npos);
    EXPECT_EQ(block.Run(), 3 * (100 / 10 + 1));
    block.Deliver();
    block.rows.clear();
    block.Run();
    EXPECT_EQ(block.Positions(),
              (std::vector<DWORD>{1000, 1010, 1020, 1030, 1040, 1050, 1060, 1070, 1080, 1090}));
}

// Two producers deliver at once while the block's own thread runs its passes: every sample sent
// comes from a whole buffer at its interval, and no more are sent than the buffers hold.
TEST(SamplesExtractor, TwoProducersAndTheBlocksOwnThread) {
    constexpr int kBuffers = 40;
    Extractor block(2, 64, 8000, 4);
    std::atomic<int> done = 0;
    auto produce = [&](DWORD base) {
        for (int b = 0; b < kBuffers; ++b)
            block.DeliverFrom(base);
        ++done;
    };
    std::thread first(produce, 0);
    std::thread second(produce, 100000);
    while (done < 2)
        block.Run();
    first.join();
    second.join();
    block.Run();
    const auto positions = block.Positions();
    // Every buffer gives 16 samples; those beyond the queue's bound are dropped.
    EXPECT_LE(positions.size(), static_cast<std::size_t>(2 * kBuffers * 16));
    EXPECT_GE(positions.size(), static_cast<std::size_t>(3 * 17));
    for (DWORD p : positions)
        EXPECT_EQ((p % 100000) % 4, 0u) << p;
}

std::array<BYTE, 32> Record(const CLSID& clsid, DWORD version, int samples, int ms, int unit) {
    std::array<BYTE, 32> r{};
    ztr::le::StoreGuid(r.data(), clsid);
    ztr::le::StoreU32(r.data() + 16, version);
    ztr::le::StoreI32(r.data() + 20, samples);
    ztr::le::StoreI32(r.data() + 24, ms);
    ztr::le::StoreI32(r.data() + 28, unit);
    return r;
}

TEST(SamplesExtractor, IntervalFollowsItsUnitAndTheRecordKeepsBoth) {
    gentest::FlowHost host(CLSID_SoundSamplesExtractor);
    host.Connect();
    ZTR_BLOCK_INFO* info = host.Info();
    EXPECT_STREQ(info->pParam[kInterval].pchUnit, "samples");
    EXPECT_EQ(host.GetInt(kInterval), 44100);
    host.manager.ClearCalls();
    ASSERT_EQ(host.SetInt(kUnit, kMilliseconds), S_OK);
    EXPECT_STREQ(host.Info()->pParam[kInterval].pchUnit, "milliseconds");
    EXPECT_EQ(host.manager.Calls(), std::vector<std::string>{"NotifyParamChange 0"});
    EXPECT_EQ(host.GetInt(kInterval), 1000);
    ASSERT_EQ(host.SetInt(kInterval, 250), S_OK);
    ASSERT_EQ(host.SetInt(kUnit, kSamples), S_OK);
    EXPECT_EQ(host.GetInt(kInterval), 44100);

    DWORD size = 0;
    ASSERT_EQ(host.block()->GetPrivateDataSize(&size), S_OK);
    ASSERT_EQ(size, 32u);
    std::array<BYTE, 32> saved{};
    ASSERT_EQ(host.block()->SavePrivateData(saved.data()), S_OK);
    EXPECT_EQ(saved, Record(CLSID_SoundSamplesExtractor, 1, 44100, 250, kSamples));

    gentest::FlowHost loaded(CLSID_SoundSamplesExtractor);
    loaded.Connect();
    loaded.manager.ClearCalls();
    auto record = Record(CLSID_SoundSamplesExtractor, 1, 7, 20, kMilliseconds);
    ASSERT_EQ(loaded.block()->LoadPrivateData(32, record.data()), S_OK);
    EXPECT_EQ(loaded.GetInt(kUnit), kMilliseconds);
    EXPECT_EQ(loaded.GetInt(kInterval), 20);
    EXPECT_STREQ(loaded.Info()->pParam[kInterval].pchUnit, "milliseconds");
    EXPECT_EQ(loaded.manager.Calls(), std::vector<std::string>{"NotifyParamChange -1"});

    EXPECT_EQ(loaded.block()->LoadPrivateData(31, record.data()), E_FAIL);
    EXPECT_EQ(loaded.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{
                  "CSamplesExtractor::LoadPrivateData -- dwSize == 31: should be at least 32\n"});
    auto otherVersion = Record(CLSID_SoundSamplesExtractor, 2, 1, 1, kSamples);
    auto otherBlock = Record(CLSID_SoundFrameFeatures, 1, 1, 1, kSamples);
    EXPECT_EQ(loaded.block()->LoadPrivateData(32, otherVersion.data()), E_FAIL);
    EXPECT_EQ(loaded.block()->LoadPrivateData(32, otherBlock.data()), E_FAIL);
    EXPECT_EQ(loaded.GetInt(kInterval), 20);
}

}  // namespace
