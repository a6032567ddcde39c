// FrameFeatures and PhaseLock on the fake host: the features of known signals against their
// closed forms and against numpy, the channel held to the input's channels, the refusals, the face
// that follows the feature; PhaseLock's pins and its output that never changes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "generic_host.h"
#include "sound_clsids.h"
#include "sound_test_support.h"
#include "zontara/datatypes/math.h"
#include "zontara/datatypes/sound.h"

namespace {

using gentest::GenericHost;
using soundtest::SoundInitData;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum { kVolume, kZeroCrossing, kPositivePeak, kNegativePeak, kAbsolutePeak };
enum { kOpType = 0, kChannel = 1 };

using Channels = std::vector<std::vector<float>>;

// A FrameFeatures block fed one buffer per channel list.
class FeatureBlock {
public:
    FeatureBlock(int feature, int channel) {
        host.Connect();
        EXPECT_EQ(host.SetInt(kOpType, feature), S_OK);
        EXPECT_EQ(host.SetInt(kChannel, channel), S_OK);
    }

    // Init and Check with the format of `channels`; their first failure, else S_OK.
    HRESULT Lock(const Channels& channels, DWORD frequency) {
        const auto samples = static_cast<DWORD>(channels.empty() ? 0 : channels[0].size());
        IZontaraDatatype* object = host.scheduler.SetInput(
            0, CLSID_DTSoundBuffer,
            SoundInitData(static_cast<DWORD>(channels.size()), samples, frequency));
        EXPECT_EQ(object->QueryInterface(IID_IDTSoundBuffer, reinterpret_cast<void**>(&m_input)),
                  S_OK);
        m_input->Release();  // the scheduler keeps the object
        Fill(channels);
        const HRESULT init = host.Init();
        return FAILED(init) ? init : host.Check();
    }

    void Fill(const Channels& channels) {
        for (std::size_t c = 0; c < channels.size(); ++c)
            for (std::size_t i = 0; i < channels[c].size(); ++i)
                m_input->SetSample(static_cast<DWORD>(c), static_cast<DWORD>(i), channels[c][i]);
    }

    double Output() {
        auto scalar = dttest::Query<IDTScalar>(host.scheduler.Output(0), IID_IDTScalar);
        double value = 0.0;
        scalar->GetDoubleValue(&value);
        return value;
    }

    // The feature of one pass over `channels`.
    double Run(const Channels& channels, DWORD frequency) {
        EXPECT_EQ(Lock(channels, frequency), S_OK);
        EXPECT_EQ(host.Execute(), S_OK);
        return Output();
    }

    GenericHost host{CLSID_SoundFrameFeatures};

private:
    IDTSoundBuffer* m_input = nullptr;
};

std::vector<float> Sine(std::size_t n, double frequency, double rate, double amplitude = 1.0) {
    std::vector<float> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] =
            static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency * i / rate));
    return x;
}

// n samples in `blocks` runs of equal length, alternately +level and -level.
std::vector<float> Blocks(std::size_t n, std::size_t blocks, float level = 1.0f) {
    std::vector<float> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = (i * blocks / n) % 2 == 0 ? level : -level;
    return x;
}

TEST(FrameFeatures, KnownSignalsGiveTheirClosedForms) {
    std::vector<float> peaks(100, 0.25f);
    peaks[17] = 0.75f;
    peaks[60] = -0.9f;
    const struct {
        const char* name;
        int feature;
        std::vector<float> x;
        DWORD rate;
        double expected;
        double tolerance;
    } cases[] = {
        {"square of +-1", kVolume, Blocks(1764, 20), 44100, 1.0, 1e-12},
        {"sine of amplitude 1, 100 periods", kVolume, Sine(4410, 1000, 44100), 44100,
         std::sqrt(0.5), 1e-6},
        {"sine of amplitude 0.5", kVolume, Sine(4410, 1000, 44100, 0.5), 44100, std::sqrt(0.125),
         1e-6},
        {"silence", kVolume, std::vector<float>(1764, 0.0f), 44100, 0.0, 0.0},
        {"10 sign changes in 1764 samples", kZeroCrossing, Blocks(1764, 11), 44100, 250.0, 1e-9},
        {"all zeros (zero counts as positive)", kZeroCrossing, std::vector<float>(1764, 0.0f),
         44100, 0.0, 0.0},
        {"1 Hz sine over a second", kZeroCrossing, Sine(8000, 1, 8000, 0.5), 8000, 1.0, 1e-9},
        {"positive peak", kPositivePeak, peaks, 8000, 0.75, 0.0},
        {"negative peak", kNegativePeak, peaks, 8000, -0.9f, 0.0},
        {"absolute peak", kAbsolutePeak, peaks, 8000, 0.9f, 0.0},
        {"one sample", kVolume, {-0.5f}, 8000, 0.5, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FeatureBlock block(c.feature, 0);
        EXPECT_NEAR(block.Run({c.x}, c.rate), c.expected, c.tolerance);
    }
}

// numpy's features for the signals, or nothing when numpy cannot be run.
std::vector<std::vector<double>> NumpyFeatures(
    const std::vector<std::pair<DWORD, std::vector<float>>>& signals) {
    const std::string input = soundtest::TempPath("features.txt");
    {
        std::ofstream out(input);
        char text[64];
        for (const auto& [rate, x] : signals) {
            out << rate;
            for (float v : x) {
                std::snprintf(text, sizeof text, " %a", static_cast<double>(v));
                out << text;
            }
            out << '\n';
        }
    }
    const std::string output = soundtest::TempPath("features.out");
    const std::string command = std::string(ZTR_SYSTEM_PYTHON) + " " + ZTR_ORACLE_SCRIPT + " " +
                                input + " > " + output + " 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return {};
    std::vector<std::vector<double>> rows;
    std::ifstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<double> row;
        std::string hex;
        while (fields >> hex)
            row.push_back(std::strtod(hex.c_str(), nullptr));
        rows.push_back(row);
    }
    return rows;
}

// Noisy tones, pure noise and a signal with exact zeros, on the second channel of a stereo input
// (the first holds something else), against numpy over the same float samples.
TEST(FrameFeatures, AgreesWithNumpy) {
    std::mt19937 random(5);
    std::normal_distribution<float> noise(0.0f, 0.2f);
    std::vector<std::pair<DWORD, std::vector<float>>> signals;
    for (const auto& [rate, samples, tone] :
         {std::tuple{44100u, 1764u, 440.0}, std::tuple{48000u, 4096u, 1000.0},
          std::tuple{22050u, 882u, 0.0}, std::tuple{8000u, 333u, 97.0}}) {
        std::vector<float> x = Sine(samples, tone, rate, 0.6);
        for (float& v : x)
            v += noise(random);
        signals.push_back({rate, x});
    }
    std::vector<float> zeros = Sine(1000, 50, 1000);  // sin(k pi) rounds to exact or tiny values
    for (std::size_t i = 0; i < zeros.size(); i += 7)
        zeros[i] = 0.0f;
    signals.push_back({1000, zeros});

    const auto expected = NumpyFeatures(signals);
    if (expected.empty())
        GTEST_FAIL() << "the oracle did not answer (python3 with numpy is not available; the test "
                        "command installs it)";
    ASSERT_EQ(expected.size(), signals.size());
    for (std::size_t s = 0; s < signals.size(); ++s) {
        const auto& [rate, x] = signals[s];
        for (int feature = kVolume; feature <= kAbsolutePeak; ++feature) {
            SCOPED_TRACE("signal " + std::to_string(s) + ", feature " + std::to_string(feature));
            FeatureBlock block(feature, 1);
            const double got = block.Run({std::vector<float>(x.size(), 0.125f), x}, rate);
            // numpy sums pairwise, the block in order: the volume agrees within rounding.
            const double tolerance = feature == kVolume ? 1e-12 * expected[s][feature] : 0.0;
            EXPECT_NEAR(got, expected[s][feature], tolerance);
        }
    }
}

TEST(FrameFeatures, ChannelAboveTheInputsIsHeldToTheLastWithAWarning) {
    FeatureBlock block(kPositivePeak, 3);
    const HRESULT locked =
        block.Lock({std::vector<float>(8, 0.1f), std::vector<float>(8, 0.7f)}, 8000);
    ASSERT_EQ(locked, S_OK);
    EXPECT_EQ(block.host.manager.Texts(ZTRM_WARNING_LEVEL),
              std::vector<std::string>{"The specified channel (3) is higher than the maximum "
                                       "channel of the input buffer (1). Using 1 instead\n"});
    EXPECT_EQ(block.host.GetInt(kChannel), 1);
    ZTR_PARAM_INFO& channel = block.host.Info()->pParam[kChannel];
    EXPECT_NE(channel.dwFlags & ZTRP_HASMAX_FLAG, 0u);
    EXPECT_EQ(channel.dMax, 1.0);
    ASSERT_EQ(block.host.Execute(), S_OK);
    EXPECT_NEAR(block.Output(), 0.7, 1e-7);
    // Done lifts the bound again.
    EXPECT_EQ(block.host.Done(), S_OK);
    EXPECT_EQ(channel.dwFlags & ZTRP_HASMAX_FLAG, 0u);
}

TEST(FrameFeatures, RefusesBuffersWithoutSamplesAndUnknownFeatures) {
    FeatureBlock empty(kVolume, 0);
    EXPECT_EQ(empty.Lock({{}}, 44100), E_FAIL);
    EXPECT_EQ(empty.host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
              std::vector<std::string>{"Cannot calculate volume of buffers of zero length\n"});

    FeatureBlock block(kVolume, 0);
    EXPECT_EQ(block.host.SetInt(kOpType, 5), E_FAIL);
    EXPECT_EQ(block.host.GetInt(kOpType), kVolume);
}

TEST(FrameFeatures, FaceFollowsTheFeatureAndTheOutputIsARealScalar) {
    FeatureBlock block(kVolume, 0);
    ZTR_BLOCK_INFO* info = block.host.Info();
    ASSERT_EQ(info->iNumIcons, 5);
    const DWORD icons[] = {28008, 28010, 28040, 28041, 28042};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(info->lpdwIconResource[i], icons[i]);
    block.host.manager.ClearCalls();
    EXPECT_EQ(block.host.SetInt(kOpType, kAbsolutePeak), S_OK);
    EXPECT_EQ(block.host.manager.Calls(), std::vector<std::string>{"SetIcon 4"});
    ASSERT_EQ(block.Lock({{0.5f, -0.25f}}, 8000), S_OK);
    EXPECT_EQ(block.host.scheduler.OutputInitData(0), gentest::ScalarInitData(true));
    ASSERT_EQ(block.host.Execute(), S_OK);
    EXPECT_EQ(block.Output(), 0.5);
}

TEST(PhaseLock, DeclaresItsPinsAndLeavesItsOutputAsItWasMade) {
    GenericHost host(CLSID_SoundPhaseLock);
    host.Connect();
    ZTR_BLOCK_INFO* info = host.Info();
    ASSERT_EQ(info->iNumParams, 3);
    const struct {
        const char* name;
        DWORD flags;
        double min;
        double max;
    } params[] = {
        {"Min Frequency", ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG, 100, 0},
        {"Channel", ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG | ZTRP_HASMIN_FLAG, 0, 0},
        {"Frequency",
         ZTRP_EXPORTED_FLAG | ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG | ZTRP_HASMIN_FLAG |
             ZTRP_HASMAX_FLAG,
         100, 100000},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(params[i].name);
        EXPECT_STREQ(info->pParam[i].pchName, params[i].name);
        EXPECT_EQ(info->pParam[i].dwFlags, params[i].flags);
        EXPECT_EQ(info->pParam[i].dMin, params[i].min);
        EXPECT_EQ(info->pParam[i].dMax, params[i].max);
    }
    // Single precision: 440.1 comes back as the float nearest to it.
    ASSERT_EQ(host.SetDouble(2, 440.1), S_OK);
    ZTR_PARAM_VALUE value{};
    ASSERT_EQ(host.block()->GetParam(2, &value), S_OK);
    EXPECT_EQ(value.value.d, static_cast<double>(440.1f));

    EXPECT_EQ(host.Init(), E_FAIL);  // no input yet
    host.scheduler.SetInput(0, CLSID_DTSoundBuffer, SoundInitData(2, 64, 44100));
    ASSERT_EQ(host.Init(), S_OK);
    for (int pass = 0; pass < 3; ++pass)
        ASSERT_EQ(host.Execute(), S_OK);
    auto phase = dttest::Query<IDTScalar>(host.scheduler.Output(0), IID_IDTScalar);
    double out = -1.0;
    phase->GetDoubleValue(&out);
    EXPECT_EQ(out, 0.0);
    EXPECT_EQ(host.scheduler.Published(0).size(), 3u);
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
}

}  // namespace
