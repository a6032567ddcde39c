// XLowPass against the cascade computed on its own (low_pass_reference.py, numpy): the recurrence
// carried from buffer to buffer, the coefficients' edges, the restart on silence and on a change
// of parameters while the patch is locked.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "atools_clsids.h"
#include "sound_feed.h"
#include "sound_test_support.h"

namespace {

using soundtest::SoundFeed;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

constexpr int kCutOff = 0;    // "fc"
constexpr int kSections = 1;  // "NFilter"
constexpr int kReset = 2;     // "Reset"
constexpr DWORD kSamples = 512;
constexpr DWORD kRate = 44100;

// A reproducible noise in [-1, 1), one stream per seed.
std::vector<float> Noise(std::uint32_t seed, std::size_t count) {
    std::vector<float> samples(count);
    std::uint32_t state = seed;
    for (float& s : samples) {
        state = state * 1664525u + 1013904223u;
        s = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
    return samples;
}

std::vector<float> Slice(const std::vector<float>& stream, std::size_t pass) {
    return {stream.begin() + static_cast<std::ptrdiff_t>(pass * kSamples),
            stream.begin() + static_cast<std::ptrdiff_t>((pass + 1) * kSamples)};
}

// The stream filtered by the reference, from zero memory.
std::vector<float> Reference(double fc, int sections, const std::vector<float>& stream) {
    const std::string in = soundtest::TempPath("low_pass_in.f32");
    const std::string out = soundtest::TempPath("low_pass_out.f32");
    {
        std::ofstream file(in, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(stream.data()),
                   static_cast<std::streamsize>(stream.size() * sizeof(float)));
    }
    const std::string command = std::string(ZTR_SYSTEM_PYTHON) + " " + ZTR_LOW_PASS_REFERENCE +
                                " " + std::to_string(fc) + " " + std::to_string(kRate) + " " +
                                std::to_string(sections) + " " + in + " " + out;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(out, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
    std::vector<float> filtered(bytes.size() / sizeof(float));
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(filtered.data()));
    return filtered;
}

bool ReferenceAvailable() {
    static const bool available =
        std::system(ZTR_SYSTEM_PYTHON " -c 'import numpy' 2>/dev/null") == 0;
    return available;
}

void ExpectSameSamples(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        ASSERT_NEAR(actual[i], expected[i], 1e-6f) << "sample " << i;
    }
}

// An XLowPass on two channels of 512-sample buffers at 44100 Hz, locked and started.
class LowPassRun {
public:
    LowPassRun(double fc, int sections) : feed(CLSID_AToolsXLowPass) {
        feed.host.Connect();
        feed.SetInput(0, 2, kSamples, kRate);
        EXPECT_EQ(feed.host.SetDouble(kCutOff, fc), S_OK);
        EXPECT_EQ(feed.host.SetInt(kSections, sections), S_OK);
        EXPECT_EQ(feed.host.Init(), S_OK);
        EXPECT_EQ(feed.host.Start(), S_OK);
    }
    ~LowPassRun() {
        feed.host.Stop();
        feed.host.Done();
        EXPECT_EQ(feed.host.scheduler.OpenLocks(), 0);
    }
    // One pass; the two output channels.
    std::vector<std::vector<float>> Pass(const std::vector<float>& left,
                                         const std::vector<float>& right) {
        feed.Fill(0, 0, left);
        feed.Fill(0, 1, right);
        EXPECT_EQ(feed.host.Execute(), S_OK);
        return {feed.Published(0), feed.Published(1)};
    }

    SoundFeed feed;
};

struct CascadeCase {
    double fc;
    int sections;
};

// Three buffers in a row are one stream through the cascade, channel by channel. fs / 4 makes
// every section pass its input unchanged; a cut-off of 0 passes nothing.
TEST(XLowPass, FiltersTheStreamAsTheRecurrenceDoes) {
    if (!ReferenceAvailable()) {
        GTEST_FAIL() << "the oracle did not answer (python3 with numpy is not installed; the test "
                        "command installs it)";
    }
    const CascadeCase cases[] = {{2000.0, 1}, {500.0, 3}, {8000.0, 2}, {kRate / 4.0, 2}, {0.0, 1}};
    const auto left = Noise(1, 3 * kSamples);
    const auto right = Noise(2, 3 * kSamples);
    for (const CascadeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "fc " << c.fc << ", sections " << c.sections);
        LowPassRun run(c.fc, c.sections);
        std::vector<float> outputs[2];
        for (std::size_t pass = 0; pass < 3; ++pass) {
            const auto out = run.Pass(Slice(left, pass), Slice(right, pass));
            for (int ch = 0; ch < 2; ++ch) {
                outputs[ch].insert(outputs[ch].end(), out[ch].begin(), out[ch].end());
            }
        }
        ExpectSameSamples(outputs[0], Reference(c.fc, c.sections, left));
        ExpectSameSamples(outputs[1], Reference(c.fc, c.sections, right));
        if (c.fc == kRate / 4.0) {
            EXPECT_EQ(outputs[0], left);
        }
    }
}

// A silent first channel clears the memory of every section of both channels before the second
// channel is filtered; the first channel starts again from zero at its next loud buffer.
TEST(XLowPass, SilenceRestartsEveryChannel) {
    if (!ReferenceAvailable()) {
        GTEST_FAIL() << "the oracle did not answer (python3 with numpy is not installed; the test "
                        "command installs it)";
    }
    LowPassRun run(1500.0, 2);
    const auto left = Noise(3, 3 * kSamples);
    const auto right = Noise(4, 3 * kSamples);
    run.Pass(Slice(left, 0), Slice(right, 0));
    const auto silent = run.Pass(std::vector<float>(kSamples, 0.0f), Slice(right, 1));
    EXPECT_EQ(silent[0], std::vector<float>(kSamples, 0.0f));
    ExpectSameSamples(silent[1], Reference(1500.0, 2, Slice(right, 1)));
    const auto after = run.Pass(Slice(left, 2), Slice(right, 2));
    ExpectSameSamples(after[0], Reference(1500.0, 2, Slice(left, 2)));
    std::vector<float> rightTail = Slice(right, 1);
    const auto third = Slice(right, 2);
    rightTail.insert(rightTail.end(), third.begin(), third.end());
    ExpectSameSamples(after[1], Slice(Reference(1500.0, 2, rightTail), 1));
}

// While the patch is locked a new cut-off, the Reset command and a new number of sections each
// restart the cascade from zero memory with the parameters of the moment.
TEST(XLowPass, ParametersSetWhileLockedRestartTheCascade) {
    if (!ReferenceAvailable()) {
        GTEST_FAIL() << "the oracle did not answer (python3 with numpy is not installed; the test "
                        "command installs it)";
    }
    LowPassRun run(2000.0, 1);
    const auto left = Noise(5, 4 * kSamples);
    const auto right = Noise(6, 4 * kSamples);
    run.Pass(Slice(left, 0), Slice(right, 0));
    ASSERT_EQ(run.feed.host.SetDouble(kCutOff, 1000.0), S_OK);
    auto out = run.Pass(Slice(left, 1), Slice(right, 1));
    ExpectSameSamples(out[0], Reference(1000.0, 1, Slice(left, 1)));
    ASSERT_EQ(run.feed.host.Command(kReset), S_OK);
    out = run.Pass(Slice(left, 2), Slice(right, 2));
    ExpectSameSamples(out[1], Reference(1000.0, 1, Slice(right, 2)));
    ASSERT_EQ(run.feed.host.SetInt(kSections, 3), S_OK);
    out = run.Pass(Slice(left, 3), Slice(right, 3));
    ExpectSameSamples(out[0], Reference(1000.0, 3, Slice(left, 3)));
}

TEST(XLowPass, KeepsTheCutOffInSinglePrecisionAndAtLeastOneSection) {
    SoundFeed feed(CLSID_AToolsXLowPass);
    ASSERT_EQ(feed.host.SetDouble(kCutOff, 2000.1), S_OK);
    ZTR_PARAM_VALUE value{};
    ASSERT_EQ(feed.host.block()->GetParam(kCutOff, &value), S_OK);
    EXPECT_EQ(value.value.d, static_cast<double>(2000.1f));
    for (int sections : {0, -4}) {
        ASSERT_EQ(feed.host.SetInt(kSections, sections), S_OK);
        EXPECT_EQ(feed.host.GetInt(kSections), 1);
    }
    EXPECT_EQ(feed.host.block()->GetParam(kReset, &value), E_FAIL);
    EXPECT_EQ(feed.host.block()->GetParam(3, &value), E_FAIL);
}

}  // namespace
