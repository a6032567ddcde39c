// FIRFilter against scipy.signal.lfilter over the same windowed designs (low-pass, high-pass and
// band-pass, each window, with and without normalising), its warm-up after every new filter, the
// names and states of the frequency parameters by filter type, and the frequency pairs and
// designs it refuses.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>

#include "addons_ids.h"
#include "oracle.h"
#include "signal_host.h"

namespace {

using signaltest::SignalHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum { kLow, kHigh, kTaps, kWindow, kType, kNormalize };

// The window codes of the designs by "Smoothing window type" index.
constexpr int kWindowCodes[] = {2, 0, 1, 3, 4};

double GetDouble(SignalHost& block, int ID) {
    ZTR_PARAM_VALUE value{};
    EXPECT_EQ(block.block()->GetParam(ID, &value), S_OK);
    return value.value.d;
}

bool Contains(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

struct ResponseCase {
    int type;
    double low, high;
    int taps, window;
    bool normalize, realInput;
};

TEST(FIRFilter, ResponsesAgreeWithScipy) {
    const ResponseCase cases[] = {
        {0, 0.1, 0.4, 10, 0, false, true},  {0, 0.2, 0.4, 21, 3, true, true},
        {0, 0.05, 0.4, 7, 1, true, false},  {1, 0.3, 0.4, 15, 4, true, true},
        {1, 0.15, 0.4, 12, 2, false, true}, {2, 0.1, 0.3, 31, 0, true, true},
        {2, 0.2, 0.25, 16, 3, false, true}, {2, 0.05, 0.45, 9, 4, true, false},
    };
    constexpr int kSamples = 80;
    const auto signal = spltest::TestSignal(kSamples, 5);
    std::vector<spltest::Request> requests;
    std::vector<std::vector<double>> outputs;
    for (const ResponseCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "type " << c.type << " taps " << c.taps << " window " << c.window);
        SignalHost block(CLSID_AddOnsFIRFilter);
        block.FeedScalar(0, c.realInput);
        ASSERT_EQ(block.SetInt(kType, c.type), S_OK);
        ASSERT_EQ(block.SetDouble(kHigh, c.high), S_OK);
        ASSERT_EQ(block.SetDouble(kLow, c.low), S_OK);
        ASSERT_EQ(block.SetInt(kTaps, c.taps), S_OK);
        ASSERT_EQ(block.SetInt(kWindow, c.window), S_OK);
        ASSERT_EQ(block.SetInt(kNormalize, c.normalize ? 1 : 0), S_OK);
        ASSERT_EQ(block.Init(), S_OK);
        std::vector<double> fed;
        std::vector<double> out;
        for (int i = 0; i < kSamples; ++i) {
            const double x = c.realInput ? signal[i] : std::trunc(signal[i] * 100);
            fed.push_back(x);
            ASSERT_EQ(block.Step(x), S_OK);
            ASSERT_EQ(block.ScalarValid(), i >= c.taps - 1) << "sample " << i;
            out.push_back(block.ScalarOut());
        }
        EXPECT_TRUE(block.ScalarReal());
        EXPECT_EQ(block.scheduler.OpenLocks(), 0);
        EXPECT_TRUE(block.TakeTexts(ZTRM_WARNING_LEVEL).empty());
        outputs.push_back(out);
        requests.push_back(
            {"fir",
             {static_cast<double>(c.taps), c.low, c.high, static_cast<double>(c.type),
              static_cast<double>(kWindowCodes[c.window]), c.normalize ? 1.0 : 0.0},
             {fed}});
    }
    const auto answers = spltest::AskOracle(requests);
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(answers[k].size(), static_cast<std::size_t>(kSamples));
        for (int i = cases[k].taps - 1; i < kSamples; ++i) {
            EXPECT_NEAR(outputs[k][i], answers[k][i], 1e-9) << "sample " << i;
        }
    }
}

TEST(FIRFilter, EveryNewFilterWarmsUpAgain) {
    SignalHost block(CLSID_AddOnsFIRFilter);
    block.FeedScalar(0, true);
    ASSERT_EQ(block.SetInt(kTaps, 5), S_OK);
    ASSERT_EQ(block.Init(), S_OK);
    const auto validRun = [&] {
        std::vector<bool> valid;
        for (int i = 0; i < 6; ++i) {
            block.Step(1.0);
            valid.push_back(block.ScalarValid());
        }
        return valid;
    };
    const std::vector<bool> warmUp{false, false, false, false, true, true};
    EXPECT_EQ(validRun(), warmUp);
    ASSERT_EQ(block.SetDouble(kLow, 0.2), S_OK);  // a new filter while running
    EXPECT_EQ(validRun(), warmUp);
    block.Step(1.0, false);
    EXPECT_FALSE(block.ScalarValid());
    EXPECT_EQ(validRun(), warmUp);
}

TEST(FIRFilter, FrequencyParametersFollowTheType) {
    SignalHost block(CLSID_AddOnsFIRFilter);
    EXPECT_EQ(block.ParamName(kLow), "Cut-off frequency");
    EXPECT_EQ(block.ParamName(kHigh), "Unused");
    EXPECT_EQ(block.ParamFlags(kLow), 30u);
    EXPECT_EQ(block.ParamFlags(kHigh), 62u);
    block.TakeCalls();
    ASSERT_EQ(block.SetInt(kType, 2), S_OK);
    EXPECT_EQ(block.ParamName(kLow), "Low frequency");
    EXPECT_EQ(block.ParamName(kHigh), "High frequency");
    EXPECT_EQ(block.ParamFlags(kHigh), 30u);
    const auto calls = block.TakeCalls();
    for (const char* call :
         {"EnableParam 1 1", "NotifyParamChange 0", "NotifyParamChange 1", "SetIcon 2"}) {
        EXPECT_TRUE(Contains(calls, call)) << call;
    }
    ASSERT_EQ(block.SetInt(kType, 1), S_OK);
    EXPECT_EQ(block.ParamName(kLow), "Cut-off frequency");
    EXPECT_EQ(block.ParamName(kHigh), "Unused");
    EXPECT_EQ(block.ParamFlags(kHigh), 62u);
    EXPECT_TRUE(Contains(block.TakeCalls(), "EnableParam 1 0"));
    EXPECT_EQ(block.SetInt(kType, 3), E_FAIL);
}

TEST(FIRFilter, ReversedBandIsRefusedAndTheOldValueShown) {
    SignalHost block(CLSID_AddOnsFIRFilter);
    ASSERT_EQ(block.SetInt(kType, 2), S_OK);
    block.TakeCalls();
    EXPECT_EQ(block.SetDouble(kHigh, 0.05), S_OK);
    EXPECT_DOUBLE_EQ(GetDouble(block, kHigh), 0.4);
    EXPECT_EQ(block.TakeTexts(ZTRM_WARNING_LEVEL),
              std::vector<std::string>{"CFIRFilter::CheckFrequencies -- It must be Low frequency "
                                       "< High frequency: the old values will be maintained.\n"});
    EXPECT_EQ(block.TakeCalls(), std::vector<std::string>{"NotifyParamChange 1"});
    EXPECT_EQ(block.SetDouble(kLow, 0.45), S_OK);
    EXPECT_DOUBLE_EQ(GetDouble(block, kLow), 0.1);
    // A low-pass filter takes any cut-off.
    ASSERT_EQ(block.SetInt(kType, 0), S_OK);
    block.TakeTexts(ZTRM_WARNING_LEVEL);
    EXPECT_EQ(block.SetDouble(kLow, 0.45), S_OK);
    EXPECT_DOUBLE_EQ(GetDouble(block, kLow), 0.45);
    EXPECT_TRUE(block.TakeTexts(ZTRM_WARNING_LEVEL).empty());
}

// A design the signal layer cannot make (a cut-off at half the rate, an empty band) leaves the
// filter not ready: the output stays invalid instead of showing zeros as filtered values.
TEST(FIRFilter, AnImpossibleDesignGivesNoOutput) {
    struct Case {
        int type;
        double low, high;
    };
    for (const Case& c : {Case{0, 0.5, 0.4}, Case{2, 0.2, 0.2}}) {
        SCOPED_TRACE(c.type);
        SignalHost block(CLSID_AddOnsFIRFilter);
        block.FeedScalar(0, true);
        ASSERT_EQ(block.SetInt(kType, c.type), S_OK);
        ASSERT_EQ(block.SetDouble(kHigh, c.high), S_OK);
        ASSERT_EQ(block.SetDouble(kLow, c.low), S_OK);
        block.TakeTexts(ZTRM_WARNING_LEVEL);
        ASSERT_EQ(block.Init(), S_OK);
        EXPECT_EQ(block.TakeTexts(ZTRM_WARNING_LEVEL),
                  std::vector<std::string>{"CFIRFilter::CreateFilter -- The frequencies give no "
                                           "filter of this type: the filter cannot be created.\n"});
        for (int i = 0; i < 15; ++i) {
            block.Step(1.0);
            EXPECT_FALSE(block.ScalarValid());
        }
    }
}

}  // namespace
