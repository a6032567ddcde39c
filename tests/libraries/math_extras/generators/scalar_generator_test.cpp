// The scalar Generator samples its waveform at the host's time since the start: each signal over a
// full period, across changes while it runs, in both variants (whose parameter IDs differ by the
// "Period" that only "Generator" has).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "math_clsids.h"
#include "math_host.h"
#include "random_sources.h"

namespace {

using mathtest::MathHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(mathtest::MakeEnvironment());

enum Signal { kConstant, kRamp, kSawtooth, kTriangular, kSquare, kSine, kUniformRandom };
enum { kInteger, kReal };

// The parameter IDs of a variant: "Generator" declares "Period" first.
struct Variant {
    const CLSID* clsid;
    int first;
    int Type() const { return first; }
    int Signal() const { return first + 1; }
    int Wave(int index) const { return first + 2 + index; }
    int Reset() const { return first + 5; }
};
const Variant kGenerator{&CLSID_MathScalarGenerator, 1};
const Variant kGeneratorSyncIn{&CLSID_MathScalarGeneratorSyncIn, 0};
const Variant kVariants[] = {kGenerator, kGeneratorSyncIn};

constexpr DWORD kStart = 1000000;

// A generator of the variant, set up, initialised and started at kStart.
struct Generator {
    Generator(const Variant& v, int signal, std::vector<double> wave, int type = kReal)
        : variant(v), host(*v.clsid) {
        host.Connect();
        host.SetInt(v.Type(), type);
        host.SetInt(v.Signal(), signal);
        for (int index = 0; index < static_cast<int>(wave.size()); ++index) {
            host.SetDouble(v.Wave(index), wave[index]);
        }
        if (!v.first) {
            host.scheduler.SetInput(0, CLSID_DTScalar, gentest::ScalarInitData(false));
        }
        EXPECT_EQ(host.Init(), S_OK);
        StartAt(kStart);
    }
    void StartAt(DWORD now) {
        host.scheduler.systemTime = now;
        EXPECT_EQ(host.Start(), S_OK);
    }
    // The output of a pass `elapsed` ms after kStart.
    double At(double elapsed) {
        host.scheduler.systemTime = kStart + static_cast<DWORD>(elapsed);
        EXPECT_EQ(host.Execute(), S_OK);
        return host.ScalarOutput();
    }
    Variant variant;
    MathHost host;
};

struct WaveCase {
    const char* name;
    int signal;
    std::vector<double> wave;                        // P1, P2, P3
    std::vector<std::pair<double, double>> samples;  // elapsed ms, value
};

TEST(ScalarGenerator, EachSignalFollowsItsWaveformOverAFullPeriodInBothVariants) {
    const double nan = std::nan("");
    const WaveCase cases[] = {
        {"constant", kConstant, {-2.5}, {{0, -2.5}, {12345, -2.5}}},
        {"ramp 2/s from 5", kRamp, {5, 2}, {{0, 5}, {500, 6}, {1000, 7}, {4000, 13}}},
        {"sawtooth amp 10, 2 Hz",
         kSawtooth,
         {10, 2, 0},
         {{0, 0}, {125, 2.5}, {250, 5}, {499, 9.98}, {500, 0}, {625, 2.5}}},
        {"sawtooth phase 0.1 s", kSawtooth, {10, 2, 0.1}, {{0, 2}, {400, 0}}},
        {"sawtooth without frequency", kSawtooth, {10, 0, 0}, {{0, 0}, {300, 0}}},
        {"sawtooth without amplitude", kSawtooth, {0, 2, 0}, {{100, nan}}},
        {"triangle amp 4, 1 Hz",
         kTriangular,
         {4, 1, 0},
         {{0, 0}, {250, 2}, {500, 4}, {750, 2}, {1000, 0}, {1250, 2}}},
        {"triangle without frequency", kTriangular, {4, 0, 0}, {{700, 0}}},
        {"square amp 3, 1 Hz",
         kSquare,
         {3, 1, 0},
         {{0, 3}, {499, 3}, {500, -3}, {999, -3}, {1000, 3}}},
        {"square phase 0.25 s", kSquare, {3, 1, 0.25}, {{0, 3}, {250, -3}, {750, 3}}},
        {"square without frequency", kSquare, {3, 0, 0}, {{0, 3}, {900, 3}}},
        {"sine amp 2, 1 Hz", kSine, {2, 1, 0}, {{0, 0}, {250, 2}, {500, 0}, {750, -2}, {1000, 0}}},
        // The sine's phase is an angle in radians.
        {"sine phase pi/2", kSine, {2, 1, M_PI / 2}, {{0, 2}, {500, -2}}},
    };
    for (const Variant& variant : kVariants) {
        for (const WaveCase& c : cases) {
            Generator g(variant, c.signal, c.wave);
            for (const auto& [elapsed, expected] : c.samples) {
                const double value = g.At(elapsed);
                if (std::isnan(expected)) {
                    EXPECT_TRUE(std::isnan(value)) << c.name << " at " << elapsed;
                } else {
                    EXPECT_NEAR(value, expected, 1e-8) << c.name << " at " << elapsed;
                }
            }
        }
    }
}

TEST(ScalarGenerator, IntegerOutputTruncatesTowardZero) {
    const std::pair<double, int> cases[] = {
        {-2.7, -2}, {2.7, 2}, {-0.5, 0}, {1e12, INT_MIN}, {std::nan(""), INT_MIN}};
    for (const auto& [value, expected] : cases) {
        Generator g(kGenerator, kConstant, {value}, kInteger);
        EXPECT_EQ(g.host.scheduler.OutputInitData(0), gentest::ScalarInitData(false));
        EXPECT_EQ(g.At(0), expected) << value;
    }
}

// The elapsed time is unsigned 32-bit arithmetic: a clock passing 2^32 goes on counting up.
TEST(ScalarGenerator, TheTimeDifferenceWrapsAt32Bits) {
    Generator g(kGenerator, kRamp, {0, 1000});
    g.StartAt(0xFFFFFF38u);  // 200 ms before the wrap
    g.host.scheduler.systemTime = 300;
    ASSERT_EQ(g.host.Execute(), S_OK);
    EXPECT_DOUBLE_EQ(g.host.ScalarOutput(), 500.0);
}

TEST(ScalarGenerator, ARampTakesANewRateFromItsLastValueAndResetRestartsIt) {
    for (const Variant& variant : kVariants) {
        Generator g(variant, kRamp, {5, 2});
        EXPECT_DOUBLE_EQ(g.At(1000), 7.0);
        // A new rate: no jump back to the start value, the ramp goes on from 7 at 4 units/s.
        g.host.SetDouble(variant.Wave(1), 4);
        EXPECT_DOUBLE_EQ(g.At(1000), 7.0);
        EXPECT_DOUBLE_EQ(g.At(1500), 9.0);
        // A new start value shows only at a reset, which also restarts the time.
        g.host.SetDouble(variant.Wave(0), 1);
        EXPECT_DOUBLE_EQ(g.At(2000), 11.0);
        EXPECT_EQ(g.host.Command(variant.Reset()), S_OK);
        EXPECT_DOUBLE_EQ(g.At(2000), 1.0);
        EXPECT_DOUBLE_EQ(g.At(2500), 3.0);
    }
}

TEST(ScalarGenerator, ChangesWhileRunningShowAtTheNextPassWithoutRestartingTheTime) {
    Generator g(kGenerator, kSquare, {3, 1, 0});
    EXPECT_EQ(g.At(300), 3.0);
    g.host.SetDouble(kGenerator.Wave(1), 2);  // 2 Hz: 300 ms is in the second half period
    EXPECT_EQ(g.At(300), -3.0);
    g.host.SetInt(kGenerator.Signal(), kSine);
    g.host.SetDouble(kGenerator.Wave(0), 5);
    EXPECT_NEAR(g.At(125), 5.0, 1e-8);  // a quarter of the 2 Hz period
    g.host.SetInt(kGenerator.Signal(), kConstant);
    EXPECT_EQ(g.At(125), 5.0);
}

TEST(ScalarGenerator, DeclaresItsVariantsParameters) {
    MathHost generator(CLSID_MathScalarGenerator);
    ZTR_BLOCK_INFO* info = generator.Info();
    ASSERT_EQ(info->iNumParams, 7);
    const char* const labels[] = {"Period", "Type",   "Signal type", "Constant value",
                                  "Unused", "Unused", "Reset"};
    for (int ID = 0; ID < 7; ++ID) {
        EXPECT_STREQ(info->pParam[ID].pchName, labels[ID]);
    }
    EXPECT_EQ(info->iNumInputs, 0);
    EXPECT_EQ(info->pParam[0].dMin, 1.0);
    EXPECT_EQ(info->pParam[6].type, ZTRP_COMMAND_PARAM);
    EXPECT_EQ(generator.GetInt(0), 100);
    EXPECT_EQ(generator.GetInt(1), kReal);
    EXPECT_EQ(info->iNumIcons, 7);

    MathHost sync(CLSID_MathScalarGeneratorSyncIn);
    info = sync.Info();
    ASSERT_EQ(info->iNumParams, 6);
    EXPECT_STREQ(info->pParam[0].pchName, "Type");
    EXPECT_STREQ(info->pInput[0].pchName, "Sync-in");
    EXPECT_EQ(sync.GetInt(0), kReal);
    // A polling period of 50 ms reaches the scheduler at once while connected.
    generator.Connect();
    generator.SetInt(0, 50);
    EXPECT_EQ(generator.scheduler.PollingTimes(), std::vector<DWORD>{50});
}

struct Face {
    int signal;
    int icon;
    const char* labels[3];
    const char* units[3];
    bool enabled[3];
};

TEST(ScalarGenerator, TheSignalTypeRelabelsTheWaveformParametersAndKeepsTheirValues) {
    const Face faces[] = {
        {kRamp, 1, {"Start value", "Incr. rate", "Unused"}, {"", "units/sec", ""}, {1, 1, 0}},
        {kSine, 5, {"Amp.", "Freq.", "Phase"}, {"", "", "Sec"}, {1, 1, 1}},
        {kUniformRandom, 6, {"Min. value", "Max. value", "Unused"}, {"", "", ""}, {1, 1, 0}},
        {kConstant, 0, {"Constant value", "Unused", "Unused"}, {"", "", ""}, {1, 0, 0}},
    };
    MathHost host(CLSID_MathScalarGeneratorSyncIn);
    host.Connect();
    host.SetDouble(kGeneratorSyncIn.Wave(1), 7.5);
    for (const Face& face : faces) {
        host.manager.ClearCalls();
        host.SetInt(kGeneratorSyncIn.Signal(), face.signal);
        std::vector<std::string> calls{"SetIcon " + std::to_string(face.icon)};
        for (int index = 0; index < 3; ++index) {
            const int ID = kGeneratorSyncIn.Wave(index);
            const ZTR_PARAM_INFO& param = host.Info()->pParam[ID];
            EXPECT_STREQ(param.pchName, face.labels[index]) << face.signal;
            EXPECT_STREQ(param.pchUnit == nullptr ? "" : param.pchUnit, face.units[index]);
            EXPECT_EQ((param.dwFlags & ZTRP_DISABLED_FLAG) == 0, face.enabled[index]);
            calls.push_back("EnableParam " + std::to_string(ID) + " " +
                            std::to_string(face.enabled[index] ? 1 : 0));
        }
        calls.push_back("NotifyParamChange -1");
        EXPECT_EQ(host.manager.Calls(), calls);
        ZTR_PARAM_VALUE value{};
        host.block()->GetParam(kGeneratorSyncIn.Wave(1), &value);
        EXPECT_EQ(value.value.d, 7.5);
    }
}

// A linked parameter can carry a signal type no combo offers: the output says it has no value.
TEST(ScalarGenerator, AnUnknownSignalTypeMarksTheOutputInvalid) {
    Generator g(kGenerator, 9, {4});
    g.At(0);
    EXPECT_FALSE(g.host.ScalarValid());
}

TEST(ScalarGenerator, UniformRandomIntegersCoverBothEndsOfTheTruncatedRange) {
    Generator g(kGenerator, kUniformRandom, {1.9, 4.2}, kInteger);
    std::set<int> seen;
    for (int k = 0; k < 400; ++k) {
        const double value = g.At(k);
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 4);
        seen.insert(static_cast<int>(value));
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

// The random source is seeded from the clock when the block is made, not at the start: the reals
// are the source's numbers stretched over the interval.
TEST(ScalarGenerator, UniformRandomRealsAreTheClockSeededSequence) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::time_t before = std::time(nullptr);
        Generator g(kGenerator, kUniformRandom, {-1, 3});
        if (std::time(nullptr) != before) {
            continue;  // the second changed while the block was made: the seed is not known
        }
        ztr::math::CRotatingRandom expected(static_cast<long long>(before));
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(g.At(k), expected.NextUniform() * 4 - 1) << k;
        }
        return;
    }
    FAIL() << "the clock's second changed during every attempt";
}

TEST(ScalarGenerator, AWrongRandomIntervalWarnsOncePerChangeAndWritesNothing) {
    Generator g(kGenerator, kUniformRandom, {2, 2});
    g.host.TakeTexts(ZTRM_WARNING_LEVEL);
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(g.host.Execute(), S_OK);
    }
    EXPECT_EQ(g.host.TakeTexts(ZTRM_WARNING_LEVEL),
              std::vector<std::string>{"Wrong interval: Min value >= Max value.\n"});
    EXPECT_EQ(g.host.scheduler.Published(0).size(), 0u);
    g.host.SetDouble(kGenerator.Wave(0), 5);
    g.host.Execute();
    g.host.Execute();
    EXPECT_EQ(g.host.TakeTexts(ZTRM_WARNING_LEVEL).size(), 1u);
    g.host.SetDouble(kGenerator.Wave(1), 6);
    g.host.Execute();
    EXPECT_EQ(g.host.TakeTexts(ZTRM_WARNING_LEVEL).size(), 0u);
    EXPECT_EQ(g.host.scheduler.Published(0).size(), 1u);
}

}  // namespace
