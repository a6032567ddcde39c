// The sliding FFT against numpy.fft over the window oldest sample first, in the four output
// forms; its warm-up, its restart on an invalid input and at Start, its frequencies and the
// window lengths of "Buffer Length".
#include <gtest/gtest.h>

#include <cmath>

#include "addons_ids.h"
#include "oracle.h"
#include "signal_host.h"

namespace {

using signaltest::Matrix;
using signaltest::SignalHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum { kBufferLength, kCoordinates, kExtended, kRowVectors };

struct SpectrumCase {
    const char* what;
    int lengthIndex;
    int n;
    bool extended, polar, row, realInput;
    int extra;  // samples past the first full window, so that the ring has wrapped
};

TEST(FFT, SlidingSpectrumAgreesWithNumpy) {
    const SpectrumCase cases[] = {
        {"128 points, polar, the default", 4, 128, false, true, false, true, 37},
        {"16 points, cartesian, in rows", 1, 16, false, false, true, true, 5},
        {"32 points extended, polar", 2, 32, true, true, false, true, 40},
        {"64 points extended, cartesian, integers", 3, 64, true, false, true, false, 1},
    };
    std::vector<spltest::Request> requests;
    std::vector<std::pair<Matrix, Matrix>> parts;
    for (const SpectrumCase& c : cases) {
        SCOPED_TRACE(c.what);
        SignalHost block(CLSID_AddOnsFFT);
        ASSERT_EQ(block.SetInt(kBufferLength, c.lengthIndex), S_OK);
        ASSERT_EQ(block.SetInt(kCoordinates, c.polar ? 0 : 1), S_OK);
        ASSERT_EQ(block.SetInt(kExtended, c.extended ? 1 : 0), S_OK);
        ASSERT_EQ(block.SetInt(kRowVectors, c.row ? 1 : 0), S_OK);
        block.FeedScalar(0, c.realInput);
        ASSERT_EQ(block.Init(), S_OK);
        ASSERT_EQ(block.Start(), S_OK);
        const auto signal = spltest::TestSignal(c.n + c.extra, 11);
        std::vector<double> fed;
        for (int i = 0; i < c.n + c.extra; ++i) {
            const double x = c.realInput ? signal[i] : std::trunc(signal[i] * 100);
            fed.push_back(x);
            ASSERT_EQ(block.Step(x), S_OK);
            const bool full = i + 1 >= c.n;
            ASSERT_EQ(block.MatrixOut(1).valid, full) << "sample " << i;
        }
        const int length = c.extended ? c.n : c.n / 2 + 1;
        const Matrix frequencies = block.MatrixOut(0);
        EXPECT_EQ(frequencies.rows, c.row ? 1 : length);
        EXPECT_EQ(frequencies.columns, c.row ? length : 1);
        for (int i = 0; i < length; ++i) {
            const double expected =
                c.extended ? static_cast<double>(i) / c.n : 0.5 * i / (0.5 * c.n + 1);
            EXPECT_DOUBLE_EQ(frequencies.entries[i], expected);
        }
        EXPECT_EQ(block.scheduler.OpenLocks(), 0);
        parts.emplace_back(block.MatrixOut(1), block.MatrixOut(2));
        requests.push_back({"spectrum",
                            {c.extended ? 1.0 : 0.0, c.polar ? 1.0 : 0.0},
                            {std::vector<double>(fed.end() - c.n, fed.end())}});
    }
    const auto answers = spltest::AskOracle(requests);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        SCOPED_TRACE(cases[k].what);
        const auto& first = parts[k].first.entries;
        const auto& second = parts[k].second.entries;
        ASSERT_EQ(answers[k].size(), first.size() + second.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            EXPECT_NEAR(first[i], answers[k][i], 1e-9) << "bin " << i;
            // A phase is only defined where the magnitude is not nearly 0.
            if (!cases[k].polar || first[i] > 1e-9) {
                EXPECT_NEAR(second[i], answers[k][first.size() + i], 1e-9) << "bin " << i;
            }
        }
    }
}

TEST(FFT, InvalidInputAndStartRestartTheWindow) {
    SignalHost block(CLSID_AddOnsFFT);
    ASSERT_EQ(block.SetInt(kBufferLength, 0), S_OK);  // 8 points
    block.FeedScalar(0, true);
    ASSERT_EQ(block.Init(), S_OK);
    for (int i = 0; i < 8; ++i) {
        block.Step(i);
    }
    EXPECT_TRUE(block.MatrixOut(1).valid);
    block.Step(0.0, false);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(block.MatrixOut(1).valid);
        block.Step(1.0);
    }
    block.Start();
    for (int i = 0; i < 7; ++i) {
        block.Step(1.0);
        EXPECT_FALSE(block.MatrixOut(1).valid) << i;
    }
    block.Step(1.0);
    const Matrix magnitude = block.MatrixOut(1);
    ASSERT_TRUE(magnitude.valid);
    ASSERT_EQ(magnitude.entries.size(), 5u);
    // Eight ones: all of it in bin 0.
    EXPECT_NEAR(magnitude.entries[0], 8.0, 1e-12);
    for (int i = 1; i < 5; ++i) {
        EXPECT_NEAR(magnitude.entries[i], 0.0, 1e-12);
    }
}

TEST(FFT, BufferLengthsAndRefusals) {
    for (int index = 0; index <= 9; ++index) {
        SCOPED_TRACE(index);
        SignalHost block(CLSID_AddOnsFFT);
        ASSERT_EQ(block.SetInt(kBufferLength, index), S_OK);
        EXPECT_EQ(block.GetInt(kBufferLength), index);
        block.FeedScalar(0, true);
        ASSERT_EQ(block.Init(), S_OK);
        EXPECT_EQ(block.MatrixOut(0).rows, (8 << index) / 2 + 1);
    }
    SignalHost block(CLSID_AddOnsFFT);
    EXPECT_EQ(block.SetInt(kBufferLength, 10), E_FAIL);
    EXPECT_EQ(block.SetInt(kCoordinates, 2), E_FAIL);
    EXPECT_EQ(block.GetInt(kBufferLength), 4);
    EXPECT_EQ(block.TakeTexts(ZTRM_ERROR_LEVEL).size(), 2u);
    EXPECT_EQ(block.Init(), E_FAIL);
    EXPECT_EQ(
        block.TakeTexts(ZTRM_ERROR_LEVEL),
        std::vector<std::string>{"CFFT::Init -- An error occurred while getting the init data.\n"});
}

}  // namespace
