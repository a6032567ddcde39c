// 1DFFT and 1DIFFT against numpy: the transform's size for the buffer, the sliding analysis
// window's full spectrum (with and without the Blackman window), and the inverse giving back the
// windowed input delayed by N - B samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>

#include "oracle.h"
#include "sound_analysis_clsids.h"
#include "sound_feed.h"
#include "sound_test_support.h"
#include "spectra.h"
#include "spl/errors.h"
#include "zontara/datatypes/le_codec.h"

namespace {

using satest::Spectrum;
using soundtest::SoundFeed;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

constexpr int kFftSize = 0;  // "FFT buffer size"
constexpr int kWindow = 1;   // "Win. (Blackman)"
constexpr DWORD kRate = 44100;

// A 1DFFT on a sound input of the format, initialised with the size choice and window.
struct FftRun {
    FftRun(DWORD channels, DWORD samples, int choice, bool window)
        : feed(CLSID_SoundAnalysis1DFFT) {
        feed.host.Connect();
        feed.SetInput(0, channels, samples, kRate);
        EXPECT_EQ(feed.host.SetInt(kFftSize, choice), S_OK);
        EXPECT_EQ(feed.host.SetInt(kWindow, window ? 1 : 0), S_OK);
        init = feed.host.Init();
    }
    ~FftRun() {
        feed.host.Done();
        EXPECT_EQ(feed.host.scheduler.OpenLocks(), 0);
    }
    DWORD InitField(int index) {
        return ztr::le::LoadU32(feed.host.scheduler.OutputInitData(0).data() + 4 * index);
    }
    Spectrum Pass(const std::vector<std::vector<float>>& channels, DWORD channel) {
        for (DWORD c = 0; c < channels.size(); ++c) {
            feed.Fill(0, c, channels[c]);
        }
        EXPECT_EQ(feed.host.Execute(), S_OK);
        const auto published = feed.host.scheduler.Published(0);
        return published.empty()
                   ? Spectrum{}
                   : satest::BinsOf(published.back().serialized, InitField(3), channel);
    }

    SoundFeed feed;
    HRESULT init = E_FAIL;
};

// The newest n samples of stream[0 .. end), silence before its start.
std::vector<double> LastSamples(const std::vector<float>& stream, int end, int n) {
    std::vector<double> window(static_cast<std::size_t>(n), 0.0);
    for (int i = 0; i < n; ++i) {
        const int at = end - n + i;
        if (at >= 0) {
            window[static_cast<std::size_t>(i)] = stream[static_cast<std::size_t>(at)];
        }
    }
    return window;
}

void ExpectNearSpectrum(const Spectrum& actual, const Spectrum& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    double scale = 1.0;
    for (const auto& v : expected) {
        scale = std::max(scale, std::abs(v));
    }
    for (std::size_t k = 0; k < actual.size(); ++k) {
        ASSERT_LT(std::abs(actual[k] - expected[k]), 2e-5 * scale) << "bin " << k;
    }
}

struct SizeCase {
    DWORD samples;
    int choice;
    DWORD points;  // 0: Init refuses
};

TEST(OneDFft, SizesItsTransformForTheBuffer) {
    const SizeCase cases[] = {{1764, 0, 2048}, {512, 0, 512},   {1, 0, 2},    {1000, 2, 0},
                              {1000, 5, 4096}, {512, 7, 16384}, {256, 1, 256}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.samples << " samples, choice " << c.choice);
        FftRun run(2, c.samples, c.choice, true);
        if (c.points == 0) {
            EXPECT_EQ(run.init, E_FAIL);
            const auto severe = run.feed.host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL);
            ASSERT_EQ(severe.size(), 1u);
            EXPECT_EQ(severe[0],
                      "FFT buffer size smaller than audio buffer size. Please choose either bigger "
                      "FFT window or smaller audio buffer.\n");
            continue;
        }
        ASSERT_EQ(run.init, S_OK);
        EXPECT_EQ(run.InitField(0), 2u);
        EXPECT_EQ(run.InitField(1), kRate);
        EXPECT_EQ(run.InitField(2), c.samples);  // the hop
        EXPECT_EQ(run.InitField(3), c.points);
        EXPECT_EQ(run.InitField(4), c.samples);
        EXPECT_TRUE(run.feed.host.manager.Messages().empty());
    }
}

// 1764 samples into 2048 points (1025 distinct bins): three passes of two channels, each spectrum
// that of the newest 2048 samples, the bins above N/2 the conjugates of those below.
TEST(OneDFft, GivesTheFullSpectrumOfTheSlidingWindow) {
    constexpr int kSamples = 1764;
    constexpr int kPoints = 2048;
    for (bool window : {true, false}) {
        SCOPED_TRACE(window ? "Blackman" : "no window");
        FftRun run(2, kSamples, 0, window);
        ASSERT_EQ(run.init, S_OK);
        const auto left = spltest::TestSignal(3 * kSamples, 7);
        const std::vector<float> leftF(left.begin(), left.end());
        const std::vector<float> rightF = satest::Tone(3000.0, kRate, 0, 3 * kSamples);
        std::vector<spltest::Request> requests;
        std::vector<Spectrum> actual;
        for (int pass = 0; pass < 3; ++pass) {
            const auto slice = [&](const std::vector<float>& s) {
                return std::vector<float>(s.begin() + pass * kSamples,
                                          s.begin() + (pass + 1) * kSamples);
            };
            const int end = (pass + 1) * kSamples;
            actual.push_back(run.Pass({slice(leftF), slice(rightF)}, 0));
            const auto published = run.feed.host.scheduler.Published(0).back().serialized;
            actual.push_back(satest::BinsOf(published, kPoints, 1));
            requests.push_back(
                {"spectrum", {window ? 1.0 : 0.0}, {LastSamples(leftF, end, kPoints)}});
            requests.push_back(
                {"spectrum", {window ? 1.0 : 0.0}, {LastSamples(rightF, end, kPoints)}});
        }
        const auto answers = spltest::AskOracle(requests);
        for (std::size_t i = 0; i < actual.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "spectrum " << i);
            ASSERT_EQ(actual[i].size(), static_cast<std::size_t>(kPoints));
            for (int k = 1; k < kPoints / 2; ++k) {
                ASSERT_EQ(actual[i][kPoints - k], std::conj(actual[i][k])) << "bin " << k;
            }
            ExpectNearSpectrum(actual[i], satest::FromPairs(answers[i]));
        }
    }
}

// Unwindowed, a constant a gives N a in bin 0 (the forward transform is not scaled), 0 elsewhere.
TEST(OneDFft, DoesNotScaleTheForwardTransform) {
    FftRun run(1, 512, 0, false);
    ASSERT_EQ(run.init, S_OK);
    const Spectrum bins = run.Pass({std::vector<float>(512, 0.25f)}, 0);
    ASSERT_EQ(bins.size(), 512u);
    EXPECT_NEAR(bins[0].real(), 128.0, 1e-4);
    for (std::size_t k = 1; k < bins.size(); ++k) {
        ASSERT_LT(std::abs(bins[k]), 1e-4) << "bin " << k;
    }
}

// FFT then inverse FFT: each buffer comes back as the oldest B samples of the N-sample window,
// multiplied by the Blackman window's first B coefficients.
TEST(OneDIfft, ReturnsTheWindowedInputDelayed) {
    constexpr int kSamples = 1764;
    constexpr int kPoints = 2048;
    FftRun fft(1, kSamples, 0, true);
    ASSERT_EQ(fft.init, S_OK);
    gentest::GenericHost inverse(CLSID_SoundAnalysis1DIFFT);
    inverse.Connect();
    IDT1DFftBuffer* spectrum = satest::AsFftBuffer(inverse.scheduler.SetInput(
        0, CLSID_DT1DFftBuffer, satest::FftInitData(1, kRate, kSamples, kPoints, kSamples)));
    ASSERT_NE(spectrum, nullptr);
    ASSERT_EQ(inverse.Init(), S_OK);
    const satest::Bytes init = inverse.scheduler.OutputInitData(0);
    EXPECT_EQ(init, soundtest::SoundInitData(1, kSamples, kRate));

    const auto signal = spltest::TestSignal(4 * kSamples, 3);
    const std::vector<float> stream(signal.begin(), signal.end());
    const auto blackman = spltest::AskOracle({{"window", {5, kPoints}, {}}});
    ASSERT_EQ(blackman[0].size(), static_cast<std::size_t>(kPoints));
    for (int pass = 0; pass < 4; ++pass) {
        SCOPED_TRACE(testing::Message() << "pass " << pass);
        const Spectrum bins = fft.Pass({std::vector<float>(stream.begin() + pass * kSamples,
                                                           stream.begin() + (pass + 1) * kSamples)},
                                       0);
        satest::WriteBins(spectrum, 0, bins);
        ASSERT_EQ(inverse.Execute(), S_OK);
        const auto published = inverse.scheduler.Published(0);
        ASSERT_FALSE(published.empty());
        const auto out = soundtest::ChannelOf(published.back().serialized, kSamples, 0);
        const auto window = LastSamples(stream, (pass + 1) * kSamples, kPoints);
        for (int i = 0; i < kSamples; ++i) {
            ASSERT_NEAR(
                out[static_cast<std::size_t>(i)],
                window[static_cast<std::size_t>(i)] * blackman[0][static_cast<std::size_t>(i)],
                2e-6)
                << "sample " << i;
        }
    }
    inverse.Done();
    EXPECT_TRUE(inverse.manager.Messages().empty());
}

// A spectrum size that is no power of two has no transform: the signal layer's refusal reaches
// the message log as an error, once per operation, and the output stays silent.
TEST(OneDIfft, ReportsASizeWithoutATransform) {
    gentest::GenericHost inverse(CLSID_SoundAnalysis1DIFFT);
    inverse.Connect();
    inverse.scheduler.SetInput(0, CLSID_DT1DFftBuffer,
                               satest::FftInitData(1, kRate, 600, 1000, 600));
    ASSERT_EQ(inverse.Init(), S_OK);
    EXPECT_EQ(inverse.manager.Texts(ZTRM_ERROR_LEVEL).size(), 1u);
    ASSERT_EQ(inverse.Execute(), S_OK);
    const auto errors = inverse.manager.Texts(ZTRM_ERROR_LEVEL);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1], std::string(nspErrorStr(NSP_StsBadPlan)) + "\n");
    const auto out = soundtest::ChannelOf(inverse.scheduler.Published(0).back().serialized, 600, 0);
    EXPECT_EQ(out, std::vector<float>(600, 0.0f));
    inverse.Done();
}

}  // namespace
