// The cue computations of the audio cues library on their own: the events AudioCues counts and
// the cues of them, NCues' note-by-note reports, the emotion mapping's projection and recorder,
// and the state model's emissions and decision.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "audio_cue_analysis.h"
#include "emotion_projection.h"
#include "expressive_hmm.h"
#include "note_cue_tracker.h"

namespace {

struct Profiles {
    std::vector<float> p1;
    std::vector<float> p2;
};

// Profile 1 at `level` on [onset, end) and 0 elsewhere, profile 2 constantly 0.25.
Profiles Tones(std::size_t n, const std::vector<std::array<std::size_t, 2>>& tones,
               const std::vector<float>& levels) {
    Profiles p{std::vector<float>(n, 0.0f), std::vector<float>(n, 0.25f)};
    for (std::size_t t = 0; t < tones.size(); ++t) {
        for (std::size_t i = tones[t][0]; i < tones[t][1]; ++i) {
            p.p1[i] = levels[t];
        }
    }
    return p;
}

struct EventCase {
    const char* what;
    Profiles profiles;
    std::uint32_t fs;
    int events;
};

TEST(AudioCueAnalysis, CountsTheEventsLongerThanFiftyMilliseconds) {
    Profiles steady{std::vector<float>(300, 0.8f), std::vector<float>(300, 0.2f)};
    Profiles loud = Tones(1000, {{100, 200}}, {0.5f});
    for (std::size_t i = 100; i < 150; ++i) {
        loud.p1[i] = 1.5f;  // out of range: 0, so the tone starts at 150
    }
    Profiles level = Tones(1000, {{100, 200}}, {0.25f});  // equal to profile 2: no tone
    const EventCase cases[] = {
        {"always on, never off", steady, 100, 0},
        {"0.04 s", Tones(1000, {{100, 104}}, {0.5f}), 100, 0},
        {"0.1 s", Tones(1000, {{100, 110}}, {0.5f}), 100, 1},
        {"1.5 counts as 0", loud, 100, 1},
        {"equal profiles", level, 100, 0},
        {"a short one between two",
         Tones(1000, {{100, 200}, {300, 303}, {400, 500}}, {0.5f, 0.5f, 0.5f}), 100, 2},
    };
    for (const EventCase& c : cases) {
        CAudioCueAnalysis analysis;
        analysis.Analyze(c.profiles.p1.data(), c.profiles.p2.data(),
                         static_cast<std::uint32_t>(c.profiles.p1.size()), c.fs);
        EXPECT_EQ(analysis.EventCount(), c.events) << c.what;
    }
    CAudioCueAnalysis open;
    open.Analyze(steady.p1.data(), steady.p2.data(), 300, 100);
    EXPECT_EQ(open.Event(0).onset, 0.0);
    EXPECT_EQ(open.Event(0).end, 300.0);  // closed at the end, not counted
    EXPECT_EQ(open.Cues().tempo, 0.0);
    // No events: every mean and variance 0, not a division by zero.
    EXPECT_EQ(open.Cues().articulationMean, 0.0f);
    EXPECT_EQ(open.Cues().levelVariance, 0.0f);
    CAudioCueAnalysis loudOne;
    loudOne.Analyze(loud.p1.data(), loud.p2.data(), 1000, 100);
    EXPECT_EQ(loudOne.Event(0).onset, 150.0);
}

TEST(AudioCueAnalysis, ComputesTheSixCuesOfThreeTones) {
    // 10 s at 100 Hz; onsets 100, 300, 600, ends 150, 340, 700; levels 0.5, 0.75, 0.5.
    const Profiles p = Tones(1000, {{100, 150}, {300, 340}, {600, 700}}, {0.5f, 0.75f, 0.5f});
    CAudioCueAnalysis analysis;
    analysis.Analyze(p.p1.data(), p.p2.data(), 1000, 100);
    ASSERT_EQ(analysis.EventCount(), 3);
    const CAudioCueValues& cues = analysis.Cues();
    EXPECT_DOUBLE_EQ(cues.tempo, 0.3);
    const double art[3] = {50.0 / 200.0, 40.0 / 300.0, 1.0};
    const double artMean = (art[0] + art[1] + art[2]) / 3.0;
    EXPECT_NEAR(cues.articulationMean, artMean, 1e-6);
    // The last event's articulation is not part of the variance.
    EXPECT_NEAR(cues.articulationVariance,
                (std::pow(art[0] - artMean, 2) + std::pow(art[1] - artMean, 2)) / 2.0, 1e-6);
    const double levelMean = 1.75 / 3.0;
    EXPECT_NEAR(cues.levelMean, levelMean, 1e-6);
    EXPECT_NEAR(cues.levelVariance,
                (2 * std::pow(0.5 - levelMean, 2) + std::pow(0.75 - levelMean, 2)) / 2.0, 1e-6);
    // The slope over 10 samples on either side of each onset: (level - 0) x 1000 / 20.
    EXPECT_NEAR(cues.attackVelocityMean, (25.0 + 37.5 + 25.0) / 3.0, 1e-4);
    EXPECT_EQ(analysis.Event(1).duration, 0.4);
}

TEST(AudioCueAnalysis, OneEventAndShortBuffersHaveDefinedCues) {
    const Profiles one = Tones(1000, {{100, 300}}, {0.5f});
    CAudioCueAnalysis analysis;
    analysis.Analyze(one.p1.data(), one.p2.data(), 1000, 100);
    ASSERT_EQ(analysis.EventCount(), 1);
    EXPECT_EQ(analysis.Cues().articulationMean, 1.0f);
    EXPECT_EQ(analysis.Cues().articulationVariance, 0.0f);
    EXPECT_EQ(analysis.Cues().levelVariance, 0.0f);
    // 1000 samples at 2000 Hz are 0 whole seconds: no tempo rather than an infinite one.
    analysis.Analyze(one.p1.data(), one.p2.data(), 1000, 2000);
    EXPECT_EQ(analysis.EventCount(), 1);
    EXPECT_EQ(analysis.Cues().tempo, 0.0);
    analysis.Analyze(one.p1.data(), one.p2.data(), 1000, 0);
    EXPECT_EQ(analysis.EventCount(), 0);
    EXPECT_EQ(analysis.Cues().tempo, 0.0);
}

TEST(AudioCueAnalysis, KeepsToItsThousandEvents) {
    std::vector<std::array<std::size_t, 2>> tones;
    for (std::size_t t = 0; t < 1500; ++t) {
        tones.push_back({200 * t + 20, 200 * t + 120});
    }
    const Profiles p = Tones(1500 * 200, tones, std::vector<float>(1500, 0.5f));
    CAudioCueAnalysis analysis;
    analysis.Analyze(p.p1.data(), p.p2.data(), 300000, 1000);
    EXPECT_EQ(analysis.EventCount(), CAudioCueAnalysis::kMaxEvents);
    EXPECT_TRUE(analysis.Overflowed());
    EXPECT_EQ(analysis.Event(999).onset, 200.0 * 999 + 20);
    EXPECT_DOUBLE_EQ(analysis.Cues().tempo, 1000.0 / 300.0);
}

struct Frame {
    double p1;
    double p2;
};

std::vector<CNoteCueFrame> RunFrames(CNoteCueTracker& tracker, const std::vector<Frame>& frames,
                                     int step = 10) {
    std::vector<CNoteCueFrame> out;
    for (const Frame& f : frames) {
        out.push_back(tracker.Frame(f.p1, f.p2, step));
    }
    return out;
}

TEST(NoteCueTracker, ReportsTheNoteThatEndsAtTheNextOnset) {
    // Onset at frame 0, frames 1 to 20 inside, 21 to 29 outside, a new onset at frame 30.
    std::vector<Frame> frames{{0.5, 0.3}, {0.6, 0.3}};
    for (int i = 2; i <= 20; ++i) {
        frames.push_back({0.7, 0.3});
    }
    for (int i = 21; i <= 29; ++i) {
        frames.push_back({0.1, 0.3});
    }
    frames.push_back({0.9, 0.3});
    CNoteCueTracker tracker;
    tracker.Start();
    const auto out = RunFrames(tracker, frames);
    // The first onset: nothing counted yet, so nothing shown; with no interval its articulation
    // is 0.
    EXPECT_TRUE(out[0].onset);
    EXPECT_FALSE(out[0].publish);
    EXPECT_EQ(out[0].report.ioi, 0.0);
    EXPECT_EQ(out[0].report.art, 0.0);
    for (int i = 1; i < 30; ++i) {
        EXPECT_FALSE(out[i].onset) << i;
        EXPECT_EQ(out[i].outside, i >= 21) << i;
    }
    const CNoteCueFrame& report = out[30];
    ASSERT_TRUE(report.onset);
    EXPECT_TRUE(report.publish);
    EXPECT_EQ(report.report.ioi, 290.0);
    EXPECT_DOUBLE_EQ(report.report.art, 200.0 / 290.0);
    EXPECT_EQ(report.report.sndLevel, 0.5);
    EXPECT_EQ(report.report.sndMax, 0.7);
    EXPECT_DOUBLE_EQ(report.report.attVel, (0.6 - 0.1) * 500.0);
    EXPECT_EQ(report.report.detect, 1);
}

struct IoiCase {
    int step;
    int outsideFrames;
    bool publish;
};

TEST(NoteCueTracker, ShowsOnlyIntervalsBetweenThirtyAndFiveThousandMilliseconds) {
    // An onset, two frames inside, then outside frames: the interval is (2 + outside) x step.
    const IoiCase cases[] = {{10, 1, false},  {10, 2, true},    {5, 4, false},
                             {1000, 2, true}, {1000, 3, false}, {999, 3, true}};
    for (const IoiCase& c : cases) {
        std::vector<Frame> frames{{1.0, 0.0}, {1.0, 0.0}, {1.0, 0.0}};
        for (int i = 0; i < c.outsideFrames; ++i) {
            frames.push_back({0.0, 0.0});  // equal values are outside a note
        }
        frames.push_back({1.0, 0.0});
        CNoteCueTracker tracker;
        tracker.Start();
        const auto out = RunFrames(tracker, frames, c.step);
        ASSERT_TRUE(out.back().onset);
        EXPECT_EQ(out.back().report.ioi, (2.0 + c.outsideFrames) * c.step);
        EXPECT_EQ(out.back().publish, c.publish) << c.step << " x " << c.outsideFrames;
    }
    // A value that is not a number changes nothing.
    CNoteCueTracker tracker;
    tracker.Start();
    const CNoteCueFrame none = tracker.Frame(std::nan(""), 0.0, 10);
    EXPECT_FALSE(none.onset);
    EXPECT_FALSE(none.outside);
}

double ProjectionCos(double angle) {
    return std::cos(angle);
}

TEST(EmotionRecorder, FollowsInStepsAndLimitsTheRecordersOutput) {
    // Only in1: X = cos(25.04) x 100 x in1, Y = 0; a target 400 pixels right of the start.
    const double in1 = 400.5 / (100.0 * ProjectionCos(25.04));
    CEmotionRecorder recorder;
    recorder.Reset(CEmotionStyle::kRecorder);
    EXPECT_EQ(recorder.Point().x, 5);
    EXPECT_EQ(recorder.Point().y, 307);
    const std::array<double, 6> right{in1, 0, 0, 0, 0, 0};
    EXPECT_EQ(ProjectEmotionCues(right).x, 400);  // truncated toward zero
    std::vector<int> xs;
    for (int i = 0; i < 10; ++i) {
        xs.push_back(recorder.Follow(right, CEmotionStyle::kRecorder, 50).x);
    }
    EXPECT_EQ(xs, (std::vector<int>{55, 105, 155, 205, 255, 305, 350, 350, 350, 350}));
    EXPECT_EQ(recorder.Point().x, 405);  // the point itself goes on to the target
    EXPECT_EQ(recorder.Point().y, 307);

    // Without offset the start is (2, 114) and y follows 2 x Y; step 0 never moves.
    CEmotionRecorder plain;
    plain.Reset(CEmotionStyle::kRecorderWithoutOffset);
    const std::array<double, 6> none{};
    EXPECT_EQ(plain.Follow(none, CEmotionStyle::kRecorderWithoutOffset, 0).y, 114);
    EXPECT_EQ(plain.Follow(none, CEmotionStyle::kRecorderWithoutOffset, 30).y, 84);
    EXPECT_EQ(plain.Follow(none, CEmotionStyle::kRecorderWithoutOffset, 1000).x, 0);
    // Cues beyond any pixel: the projection holds to a 32-bit integer.
    const std::array<double, 6> huge{1e300, 0, 0, 0, 0, -1e300};
    const CEmotionPoint far = ProjectEmotionCues(huge);
    EXPECT_TRUE(far.x == std::numeric_limits<int>::max() ||
                far.x == std::numeric_limits<int>::min());
    const CEmotionPoint held = recorder.Follow(huge, CEmotionStyle::kRecorder, 50);
    EXPECT_EQ(held.x, 350);
    EXPECT_EQ(held.y, 307);
    EXPECT_EQ(recorder.Point().y, 357);
}

// The trapezoid over the window is the normal distribution's mass there (closed form).
TEST(ExpressiveHmm, EmissionsAreTheNormalMassOfTheWindow) {
    struct Case {
        double x, h, d, mean, variance;
    };
    const Case cases[] = {{2.0, 0.2, 0.02, 2.11517, 0.4944},
                          {0.5, 0.04, 0.004, 0.58235, 0.00791},
                          {0.0004, 0.0001, 0.00001, 0.00009, 0.000000017},
                          {0.03, 0.01, 0.001, 0.03403, 0.00028}};
    for (const Case& c : cases) {
        const double sigma = std::sqrt(c.variance);
        const auto cdf = [&](double t) {
            return 0.5 * std::erfc(-(t - c.mean) / (sigma * M_SQRT2));
        };
        const double mass = cdf(c.x + c.h) - cdf(c.x - c.h);
        EXPECT_NEAR(CExpressiveHmm::EmissionProbability(c.x, c.h, c.d, c.mean, c.variance), mass,
                    0.08 * mass + 1e-9)
            << c.x;
    }
    // A cue so large that the step no longer moves it ends its window instead of looping.
    EXPECT_EQ(CExpressiveHmm::EmissionProbability(1e20, 0.2, 0.02, 2.0, 0.5), 0.0);
}

TEST(ExpressiveHmm, DecidesTheFirstOfTheMostProbableStates) {
    struct Case {
        CExpressiveHmm::Scores q;
        int state;
        int percent;
    };
    const double nan = std::nan("");
    const Case cases[] = {{{0.2, 0.2, 0.2, 0.2, 0.2}, 0, 20},
                          {{0.1, 0.4, 0.4, 0.05, 0.05}, 1, 40},
                          {{0.1, 0.05, 0.0711, 0.6789, 0.1}, 3, 67},
                          {{0, 0, 0, 0, 0}, 4, 0},
                          {{nan, nan, nan, nan, nan}, 4, 0}};
    for (const Case& c : cases) {
        const CHmmDecision d = CExpressiveHmm::Choose(c.q, CExpressiveHmm::kInitialState);
        EXPECT_EQ(d.state, c.state);
        EXPECT_EQ(d.percent, c.percent);
    }
}

TEST(ExpressiveHmm, WeighsTheCuesAndDefinesTheCasesWithoutEvidence) {
    CExpressiveHmm model;
    model.Init();
    // Near state 1's means.
    const CExpressiveHmm::Cues cues{1.53, 0.58, 0.073, 0.054, 0.00059, 0.105};
    const CExpressiveHmm::Weights defaults{1, 1, 1, 1, 0, 1};
    const CHmmDecision decided = model.Decide(cues, defaults);
    EXPECT_EQ(decided.state, 1);
    EXPECT_GT(decided.percent, 20);
    double rows = 0.0;
    for (const auto& row : model.Emissions()) {
        double sum = 0.0;
        for (double e : row) {
            sum += e;
        }
        EXPECT_NEAR(sum, 1.0, 1e-12);
        rows += sum;
    }
    EXPECT_NEAR(rows, 6.0, 1e-9);
    // The transition row of state 4 is uniform: Q is P.
    for (int s = 0; s < kHmmStates; ++s) {
        EXPECT_NEAR(model.Probabilities()[s], model.Combined()[s], 1e-12);
    }
    // cue4 has weight 0 by default: any value of it decides the same.
    CExpressiveHmm::Cues other = cues;
    other[4] = 0.00009;
    const CHmmDecision same = model.Decide(other, defaults);
    EXPECT_EQ(same.state, decided.state);
    EXPECT_EQ(same.percent, decided.percent);
    // All weights 0: no state above 0; the model stays in its state with probability 0.
    const CHmmDecision none = model.Decide(cues, {0, 0, 0, 0, 0, 0});
    EXPECT_EQ(none.state, CExpressiveHmm::kInitialState);
    EXPECT_EQ(none.percent, 0);
    // Cues far from every mean: their densities underflow, they give no evidence, no 0 / 0.
    const CHmmDecision far = model.Decide({1e6, 1e6, 1e6, 1e6, 1e6, 1e6}, defaults);
    EXPECT_EQ(far.state, CExpressiveHmm::kInitialState);
    EXPECT_EQ(far.percent, 0);
    for (const auto& row : model.Emissions()) {
        for (double e : row) {
            EXPECT_EQ(e, 0.0);
        }
    }
}

}  // namespace
