// FixedBufferWaveInput and FixedBufferWaveOutput on the loopback pair: what the pair carries is
// what the blocks record and play; the input catches up on its three buffers after falling
// behind, losing what the spare recorded meanwhile; the output plays silence while it has nothing,
// resumes with two buffers back to back and drops what comes while all five are taken. Their
// buffer size and private data.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "generic_host.h"
#include "loopback_drain.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/stepped_pace.h"
#include "platform/sync.h"
#include "sound_clsids.h"
#include "sound_test_support.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/datatypes/sound.h"

namespace {

using gentest::Bytes;
using gentest::GenericHost;
using namespace std::chrono_literals;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

constexpr DWORD kSamples = 441;  // 10 ms at 44100 Hz
constexpr int kNull = 0;         // the layer's own devices come first, in both directions
constexpr int kLoopback = 1;

// Lets the layer's own devices complete `periods` periods of 10 ms of the clock the test advances.
void Advance(int periods) {
    for (int k = 0; k < periods; ++k) {
        ASSERT_TRUE(ztr::audio::AdvanceSteppedPace(10ms)) << k;
    }
}

ztr::audio::OpenParams StereoParams(ztr::audio::Direction direction) {
    ztr::audio::OpenParams params;
    params.direction = direction;
    params.format = {2, 44100, 16};
    params.periodFrames = kSamples;
    return params;
}

// Frame k of the ramp the player plays on both channels: 1 to 30000 and round again (never 0,
// which is silence).
std::int16_t Ramp(long k) {
    return static_cast<std::int16_t>(k % 30000 + 1);
}
bool Follows(long value, long before) {
    return value == before % 30000 + 1;
}

std::unique_ptr<ztr::audio::Device> RampPlayer() {
    auto next = std::make_shared<long>(0);
    return ztr::audio::OpenDevice(
        "loopback", StereoParams(ztr::audio::Direction::Playback),
        [next](std::uint8_t* data, std::size_t frames) {
            auto* s = reinterpret_cast<std::int16_t*>(data);
            for (std::size_t i = 0; i < frames; ++i, ++*next) {
                s[2 * i] = s[2 * i + 1] = Ramp(*next);
            }
        },
        nullptr);
}

// The 16-bit samples of channel c of each buffer the block published.
std::vector<std::vector<long>> PublishedSamples(GenericHost& block, DWORD channel) {
    std::vector<std::vector<long>> buffers;
    for (const auto& p : block.scheduler.Published(0)) {
        std::vector<long> samples;
        for (float s : soundtest::ChannelOf(p.serialized, kSamples, channel)) {
            samples.push_back(std::lround(s * 32768.0f));
        }
        buffers.push_back(std::move(samples));
    }
    return buffers;
}

void ExpectRampWithin(const std::vector<long>& buffer) {
    for (std::size_t i = 1; i < buffer.size(); ++i) {
        ASSERT_TRUE(Follows(buffer[i], buffer[i - 1])) << i << ": " << buffer[i];
    }
}

TEST(FixedBufferWaveInput, RecordsThePairAndCatchesUpOnItsBuffersAfterFallingBehind) {
    soundtest::DrainLoopback();
    const ztr::audio::SteppedPaceScope stepped;
    GenericHost block(CLSID_SoundFixedBufferWaveInput);
    block.Connect();
    ASSERT_EQ(block.SetInt(0, kLoopback), S_OK);
    ASSERT_EQ(block.SetInt(2, static_cast<int>(kSamples)), S_OK);
    ASSERT_EQ(block.Init(), S_OK);
    // Every channel the device reports: the layer's devices report stereo.
    EXPECT_EQ(block.scheduler.OutputInitData(0), soundtest::SoundInitData(2, kSamples, 44100));
    ASSERT_EQ(block.Check(), S_OK);
    auto player = RampPlayer();
    ASSERT_TRUE(player->Start());
    ASSERT_EQ(block.Start(), S_OK);
    // No pass for 15 periods: the three buffers fill, then the spare records alone.
    Advance(15);
    for (int pass = 0; pass < 3; ++pass) {
        ASSERT_EQ(block.Execute(), S_OK);
    }
    ASSERT_EQ(block.scheduler.Published(0).size(), 3u);
    const HANDLE wake = block.scheduler.WakeEvent();
    // Then a pass per wake, as the scheduler gives, a period at a time.
    for (int pass = 0; pass < 40 && block.scheduler.Published(0).size() < 9; ++pass) {
        Advance(1);
        if (WaitForSingleObject(wake, 0) == WAIT_OBJECT_0) {
            ASSERT_EQ(block.Execute(), S_OK);
        }
    }
    player->Stop();
    ASSERT_EQ(block.Stop(), S_OK);
    ASSERT_EQ(block.Done(), S_OK);

    const auto left = PublishedSamples(block, 0);
    ASSERT_EQ(left, PublishedSamples(block, 1));
    ASSERT_GE(left.size(), 6u);
    for (const auto& buffer : left) {
        ExpectRampWithin(buffer);
    }
    // The three buffers held while the block was behind run on from one to the next...
    EXPECT_TRUE(Follows(left[1].front(), left[0].back()));
    EXPECT_TRUE(Follows(left[2].front(), left[1].back()));
    // ...then what the spare recorded is lost: a gap of at least a period...
    const long lost = (left[3].front() - left[2].back() - 1 + 30000) % 30000;
    EXPECT_GE(lost, static_cast<long>(kSamples));
    // ...and capture resumes through all three buffers again.
    EXPECT_TRUE(Follows(left[4].front(), left[3].back()));
    EXPECT_TRUE(Follows(left[5].front(), left[4].back()));
}

// Output: the capture side of the pair, recording both channels interleaved.
struct PairRecorder {
    std::mutex lock;
    std::vector<std::int16_t> frames;
    std::unique_ptr<ztr::audio::Device> device = ztr::audio::OpenDevice(
        "loopback", StereoParams(ztr::audio::Direction::Capture),
        [this](std::uint8_t* data, std::size_t n) {
            const auto* s = reinterpret_cast<const std::int16_t*>(data);
            std::lock_guard<std::mutex> guard(lock);
            frames.insert(frames.end(), s, s + 2 * n);
        },
        nullptr);
    std::vector<std::int16_t> Take() {
        std::lock_guard<std::mutex> guard(lock);
        return frames;
    }
};

// Buffer b, channel c, sample i: a value no other sample of the test has, exact in 16 bits.
std::int16_t Value(int b, DWORD c, DWORD i) {
    return static_cast<std::int16_t>(b * 2000 + static_cast<int>(c) * 500 +
                                     static_cast<int>(i % 400));
}

class FixedBufferWaveOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        soundtest::DrainLoopback();
        // The devices follow the clock the test advances, until TearDown has stopped them.
        ztr::audio::UseSteppedPace(true);
        block.Connect();
        ASSERT_EQ(block.SetInt(0, kLoopback), S_OK);
        IZontaraDatatype* object = block.scheduler.SetInput(
            0, CLSID_DTSoundBuffer, soundtest::SoundInitData(2, kSamples, 44100));
        ASSERT_EQ(object->QueryInterface(IID_IDTSoundBuffer, reinterpret_cast<void**>(&input)),
                  S_OK);
        input->Release();
        ASSERT_EQ(block.Init(), S_OK);
        ASSERT_EQ(block.Check(), S_OK);
        ASSERT_TRUE(recorder.device->Start());
        ASSERT_EQ(block.Start(), S_OK);
    }
    void TearDown() override {
        block.Stop();
        block.Done();
        recorder.device->Stop();
        ztr::audio::UseSteppedPace(false);
    }
    void Play(int b) {
        for (DWORD c = 0; c < 2; ++c) {
            for (DWORD i = 0; i < kSamples; ++i) {
                input->SetSample(c, i, Value(b, c, i) / 32768.0f);
            }
        }
        ASSERT_EQ(block.Execute(), S_OK);
    }
    // The buffers heard after the silence, in order; a period that is not one whole buffer
    // fails the test.
    std::vector<int> BuffersHeard() {
        const auto frames = recorder.Take();
        std::vector<int> heard;
        std::size_t at = 0;
        while (at < frames.size() && frames[at] == 0) {
            ++at;
        }
        for (; at + 2 * kSamples <= frames.size(); at += 2 * kSamples) {
            if (frames[at] == 0) {
                heard.push_back(0);
                continue;
            }
            const int b = frames[at] / 2000;
            for (DWORD i = 0; i < kSamples; ++i) {
                EXPECT_EQ(frames[at + 2 * i], Value(b, 0, i)) << b;
                EXPECT_EQ(frames[at + 2 * i + 1], Value(b, 1, i)) << b;
            }
            heard.push_back(b);
        }
        while (!heard.empty() && heard.back() == 0) {
            heard.pop_back();
        }
        return heard;
    }

    GenericHost block{CLSID_SoundFixedBufferWaveOutput};
    IDTSoundBuffer* input = nullptr;
    PairRecorder recorder;
};

TEST_F(FixedBufferWaveOutputTest, AfterSilenceWaitsForTwoBuffersAndPlaysThemBackToBack) {
    Advance(4);
    Play(1);
    Advance(8);
    for (std::int16_t s : recorder.Take()) {
        ASSERT_EQ(s, 0) << "a lone buffer after an underrun is held back";
    }
    Play(2);
    Advance(8);
    EXPECT_EQ(BuffersHeard(), (std::vector<int>{1, 2}));
    // Both played, the device is back on its silent spare: the next lone buffer waits again.
    Play(3);
    Advance(8);
    Play(4);
    Advance(8);
    const auto heard = BuffersHeard();
    ASSERT_GE(heard.size(), 4u);
    EXPECT_EQ(std::vector<int>(heard.begin(), heard.begin() + 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(std::vector<int>(heard.end() - 2, heard.end()), (std::vector<int>{3, 4}));
    const std::vector<int> between(heard.begin() + 2, heard.end() - 2);
    EXPECT_EQ(between, std::vector<int>(between.size(), 0));
    EXPECT_GE(between.size(), 6u) << "buffer 3 was played alone";
}

TEST_F(FixedBufferWaveOutputTest, FedFasterThanItPlaysDropsWhatComesOnceAllFiveAreTaken) {
    Advance(3);
    for (int b = 1; b <= 10; ++b) {
        Play(b);
    }
    // The buffers heard, leaving out silent periods: the recording side of the loopback pair can
    // take a period before the playing side has put it there.
    const auto sounding = [this] {
        auto heard = BuffersHeard();
        heard.erase(std::remove(heard.begin(), heard.end(), 0), heard.end());
        return heard;
    };
    for (int period = 0; period < 20 && sounding().size() < 5; ++period) {
        Advance(1);
    }
    Advance(6);  // room for a sixth buffer, which must not come
    EXPECT_EQ(sounding(), (std::vector<int>{1, 2, 3, 4, 5}));
}

// 10 ms at 44100 Hz is 441 samples; at 48000 Hz the 10 ms stay and make 480 samples. Sizes given
// in samples follow the same way into milliseconds (truncated).
TEST(FixedBufferWaveInput, KeepsTheBufferSizeInTheUnitItWasGivenIn) {
    GenericHost block(CLSID_SoundFixedBufferWaveInput);
    block.Connect();
    EXPECT_EQ(block.GetInt(2), 1024);
    ASSERT_EQ(block.SetInt(1, 1), S_OK);  // milliseconds
    EXPECT_EQ(block.manager.Calls(), std::vector<std::string>{"NotifyParamChange 2"});
    ASSERT_EQ(block.SetInt(2, 10), S_OK);
    ASSERT_EQ(block.Init(), S_OK);
    EXPECT_EQ(block.scheduler.OutputInitData(0), soundtest::SoundInitData(2, 441, 44100));
    block.Done();
    ASSERT_EQ(block.SetInt(3, 48000), S_OK);
    EXPECT_EQ(block.GetInt(2), 10);
    ASSERT_EQ(block.Init(), S_OK);
    EXPECT_EQ(block.scheduler.OutputInitData(0), soundtest::SoundInitData(2, 480, 48000));
    block.Done();
    ASSERT_EQ(block.SetInt(1, 0), S_OK);  // samples
    EXPECT_EQ(block.GetInt(2), 480);
    ASSERT_EQ(block.SetInt(2, 1000), S_OK);
    ASSERT_EQ(block.SetInt(1, 1), S_OK);
    EXPECT_EQ(block.GetInt(2), 20);  // 1000 × 1000 / 48000 = 20.8
}

// Device choices outside the list are refused with each block's message; the output block has
// no other parameter.
TEST(FixedBufferWaveBlocks, RefuseAnUnavailableDevice) {
    GenericHost input(CLSID_SoundFixedBufferWaveInput);
    input.Connect();
    EXPECT_EQ(input.SetInt(0, 1000), E_FAIL);
    EXPECT_EQ(input.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{"CVirtualDeviceInput::SetParam -- Unavailable device\n"});
    EXPECT_EQ(input.SetInt(4, 1), E_FAIL);
    GenericHost output(CLSID_SoundFixedBufferWaveOutput);
    output.Connect();
    EXPECT_EQ(output.SetInt(0, -1), E_FAIL);
    EXPECT_EQ(output.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
              std::vector<std::string>{"Unavailable device\n"});
    EXPECT_EQ(output.SetInt(1, 0), E_FAIL);
    EXPECT_EQ(output.GetInt(0), 0);
}

Bytes Record(const CLSID& clsid, const std::string& name) {
    Bytes record(24 + name.size());
    ztr::le::StoreGuid(record.data(), clsid);
    ztr::le::StoreU32(record.data() + 16, 1);
    ztr::le::StoreU32(record.data() + 20, static_cast<DWORD>(name.size()));
    std::memcpy(record.data() + 24, name.data(), name.size());
    return record;
}

// The record is the class id, version 1 and the device's name; loaded where the device sits at
// another index, it moves the block there (the input block says so, the output block does not).
TEST(FixedBufferWaveBlocks, PrivateDataFindsTheDeviceAgainByName) {
    for (const CLSID& clsid : {CLSID_SoundFixedBufferWaveInput, CLSID_SoundFixedBufferWaveOutput}) {
        const bool isInput = clsid == CLSID_SoundFixedBufferWaveInput;
        SCOPED_TRACE(isInput ? "input" : "output");
        GenericHost saved(clsid);
        ASSERT_EQ(saved.SetInt(0, kLoopback), S_OK);
        DWORD size = 0;
        ASSERT_EQ(saved.block()->GetPrivateDataSize(&size), S_OK);
        Bytes record(size);
        ASSERT_EQ(saved.block()->SavePrivateData(record.data()), S_OK);
        EXPECT_EQ(record, Record(clsid, "loopback"));

        GenericHost loaded(clsid);
        loaded.Connect();
        ASSERT_EQ(loaded.SetInt(0, kNull), S_OK);
        ASSERT_EQ(loaded.block()->LoadPrivateData(size, record.data()), S_OK);
        EXPECT_EQ(loaded.GetInt(0), kLoopback);
        EXPECT_EQ(loaded.manager.Calls(), std::vector<std::string>{"NotifyParamChange 0"});
        EXPECT_EQ(loaded.manager.Texts(ZTRM_WARNING_LEVEL),
                  isInput ? std::vector<std::string>{"Device \"loopback\" has been remapped: [0] "
                                                     "==> [1]\n"}
                          : std::vector<std::string>{});
        // A name the current device's begins with: no move, no word.
        loaded.manager.ClearMessages();
        ASSERT_EQ(loaded.block()->LoadPrivateData(size, Record(clsid, "loop").data()), S_OK);
        EXPECT_EQ(loaded.GetInt(0), kLoopback);
        EXPECT_TRUE(loaded.manager.Messages().empty());

        struct Case {
            const char* what;
            Bytes record;
            DWORD size;
            HRESULT result;
        };
        const Bytes foreign = Record(CLSID_SoundWaveInput, "null");
        const Bytes noName = Record(clsid, "");
        const Bytes other = Record(clsid, "null");
        const Case cases[] = {
            {"too short", other, 23, E_FAIL},
            {"another block's", foreign, static_cast<DWORD>(foreign.size()), E_FAIL},
            {"no name", noName, 24, S_OK},
            {"size not 24 + n", other, static_cast<DWORD>(other.size() + 1), S_OK},
        };
        for (const Case& c : cases) {
            Bytes copy = c.record;
            copy.resize(std::max<std::size_t>(copy.size(), c.size));
            EXPECT_EQ(loaded.block()->LoadPrivateData(c.size, copy.data()), c.result) << c.what;
            EXPECT_EQ(loaded.GetInt(0), kLoopback) << c.what;
        }
        EXPECT_TRUE(loaded.manager.Messages().empty());
    }
}

}  // namespace
