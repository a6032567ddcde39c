// The smoothing spline against scipy (smoothing_spline_oracle.py computes the same spline as a
// penalised B-spline fit, the natural interpolating spline and the least-squares polynomial), on a
// set of curves: interpolation at p = 0, smoothing at moderate p, the polynomial limit at huge p,
// and the end polynomials beyond the knots. Then the fit's error codes, the failed fit's NaN and
// the sample window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "gcv_spline.h"
#include "temp_folder.h"

namespace {

struct Curve {
    int m;
    std::vector<double> x;
    std::vector<double> y;
};

const std::vector<Curve>& Curves() {
    static const std::vector<Curve> curves = {
        {3, {0, 1, 2.5, 3, 4.2, 5, 6.1, 7}, {1, 3, 2, 5, 4, 4.5, 2, 1}},
        // The remap's pins in pixels.
        {3,
         {20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 260, 280},
         {10, 200, 30, 100, 90, 80, 70, 60, 240, 0, 100, 120, 130, 5}},
        {2, {0.01, 0.02, 0.03, 0.05, 0.08, 0.09, 0.1}, {1, 2, 1, 2, 1, 2, 1}},
        {1, {-3, -1, 0, 2, 5}, {4, -2, 0, 1, 1}},
        {3, {-1e3, -500, 0, 10, 20, 700, 3000, 3001}, {5, 5, 5, 5, 6, 6, 6, 6}},
        {4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 0, -1, 0, 1, 0, -1, 0, 1}},
    };
    return curves;
}

// Where each curve is evaluated: below, on and between the knots, and above.
std::vector<double> Points(const Curve& curve) {
    const double first = curve.x.front();
    const double last = curve.x.back();
    const double span = last - first;
    std::vector<double> t = {first - 0.3 * span, first};
    for (std::size_t i = 0; i + 1 < curve.x.size(); ++i) {
        t.push_back(curve.x[i + 1]);
        t.push_back(curve.x[i] + 0.37 * (curve.x[i + 1] - curve.x[i]));
    }
    t.push_back(last + 0.2 * span);
    return t;
}

std::vector<double> Fitted(const Curve& curve, double p, const std::vector<double>& t) {
    const int n = static_cast<int>(curve.x.size());
    std::vector<double> values;
    for (double at : t) {
        CGCVSpline spline({1, curve.m, p, n, 20.0, 1});
        for (int i = 0; i < n; ++i) {
            spline.Abscissae()[i] = curve.x[static_cast<std::size_t>(i)];
            spline.AddSample(curve.y[static_cast<std::size_t>(i)]);
        }
        values.push_back(spline.Evaluate(at));
    }
    return values;
}

// One line per case for the oracle; its answer, one line of values per case.
std::vector<std::vector<double>> Oracle(const std::string& cases, bool& available) {
    const std::string input =
        (tempfolder::OwnTempFolder("ztr-spline-test") / "spline_cases.txt").string();
    if (FILE* file = std::fopen(input.c_str(), "w")) {
        std::fputs(cases.c_str(), file);
        std::fclose(file);
    }
    const std::string command = std::string(ZTR_SYSTEM_PYTHON) + " '" + ZTR_ORACLE_SCRIPT +
                                "' < '" + input + "' 2>/dev/null";
    std::vector<std::vector<double>> answers;
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            output += buffer;
        available = pclose(pipe) == 0;
    }
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<double> values;
        double value;
        while (fields >> value)
            values.push_back(value);
        answers.push_back(values);
    }
    return answers;
}

TEST(SmoothingSpline, MatchesScipyFromInterpolationToThePolynomialLimit) {
    // p = inf goes to the oracle as the least-squares polynomial; the spline gets 1e30.
    const double smoothing[] = {0.0, 1e-3, 1.0, 20.0, INFINITY};
    std::ostringstream cases;
    cases.precision(17);
    std::vector<std::vector<double>> ours;
    std::vector<std::string> names;
    for (const Curve& curve : Curves()) {
        const std::vector<double> t = Points(curve);
        for (double p : smoothing) {
            cases << curve.m << ' ' << (std::isinf(p) ? std::string("inf") : std::to_string(p));
            for (double x : curve.x)
                cases << ' ' << x;
            cases << " ;";
            for (double y : curve.y)
                cases << ' ' << y;
            cases << " ;";
            for (double at : t)
                cases << ' ' << at;
            cases << '\n';
            ours.push_back(Fitted(curve, std::isinf(p) ? 1e30 : p, t));
            names.push_back("M=" + std::to_string(curve.m) +
                            " N=" + std::to_string(curve.x.size()) + " p=" + std::to_string(p));
        }
    }
    bool available = false;
    const auto expected = Oracle(cases.str(), available);
    if (!available)
        GTEST_FAIL() << "the oracle did not answer (python3 with scipy is not installed; the test "
                        "command installs it)";
    ASSERT_EQ(expected.size(), ours.size());
    for (std::size_t c = 0; c < ours.size(); ++c) {
        ASSERT_EQ(expected[c].size(), ours[c].size()) << names[c];
        double scale = 1.0;
        for (double v : expected[c])
            scale = std::max(scale, std::abs(v));
        // Heavy smoothing costs the solver digits; the polynomial limit is held where it keeps
        // about six.
        const bool limit = names[c].find("inf") != std::string::npos;
        const double tolerance = (limit ? 1e-5 : 1e-7) * scale;
        for (std::size_t i = 0; i < ours[c].size(); ++i)
            EXPECT_NEAR(ours[c][i], expected[c][i], tolerance) << names[c] << " point " << i;
    }
}

TEST(SmoothingSpline, InterpolatesAtZeroSmoothingAndReportsItsStatistics) {
    const Curve& curve = Curves()[0];
    const int n = static_cast<int>(curve.x.size());
    CGCVSpline spline({1, 3, 0.0, n, 20.0, 1});
    for (int i = 0; i < n; ++i) {
        spline.Abscissae()[i] = curve.x[static_cast<std::size_t>(i)];
        spline.AddSample(curve.y[static_cast<std::size_t>(i)]);
    }
    ASSERT_EQ(spline.Compute(), 0);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(spline.Derivative(0, curve.x[static_cast<std::size_t>(i)]),
                    curve.y[static_cast<std::size_t>(i)], 1e-10);
    // Pseudo-interpolation: no smoothing used, no residual, no residual degrees of freedom.
    EXPECT_EQ(spline.Statistics()[ztr::mathlib::gcvspl::kStatSmoothing], 0.0);
    EXPECT_NEAR(spline.Statistics()[ztr::mathlib::gcvspl::kStatResidual], 0.0, 1e-20);
    EXPECT_NEAR(spline.Statistics()[ztr::mathlib::gcvspl::kStatDegreesOfFreedom], 0.0, 1e-9);
    // Beyond the ends the quadratic of the end: constant second, zero third derivative.
    EXPECT_NEAR(spline.Derivative(2, 9.0), spline.Derivative(2, 7.0), 1e-9);
    EXPECT_EQ(spline.Derivative(3, 9.0), 0.0);
    EXPECT_EQ(spline.Derivative(6, 3.3), 0.0);
    // Derivatives inside: central differences of the value.
    const double h = 1e-4;
    const double slope = (spline.Derivative(0, 3.3 + h) - spline.Derivative(0, 3.3 - h)) / (2 * h);
    EXPECT_NEAR(spline.Derivative(1, 3.3), slope, 1e-6);
    // The polynomial limit leaves N - M residual degrees of freedom.
    CGCVSpline stiff({1, 3, 1e30, n, 20.0, 1});
    for (int i = 0; i < n; ++i) {
        stiff.Abscissae()[i] = curve.x[static_cast<std::size_t>(i)];
        stiff.AddSample(curve.y[static_cast<std::size_t>(i)]);
    }
    ASSERT_EQ(stiff.Compute(), 0);
    EXPECT_NEAR(stiff.Statistics()[ztr::mathlib::gcvspl::kStatDegreesOfFreedom], n - 3, 1e-4);
}

TEST(SmoothingSpline, ComputeSamplesTheSplineFromTheFirstAbscissa) {
    const Curve& curve = Curves()[1];
    CGCVSpline spline({1, 3, 1.0, 14, 20.0, 280});
    for (int i = 0; i < 14; ++i) {
        spline.Abscissae()[i] = curve.x[static_cast<std::size_t>(i)];
        spline.AddSample(curve.y[static_cast<std::size_t>(i)]);
    }
    ASSERT_EQ(spline.Compute(), 0);
    for (int i : {0, 1, 137, 260, 279}) {
        CGCVSpline single({1, 3, 1.0, 14, 20.0, 1});
        for (int k = 0; k < 14; ++k) {
            single.Abscissae()[k] = curve.x[static_cast<std::size_t>(k)];
            single.AddSample(curve.y[static_cast<std::size_t>(k)]);
        }
        EXPECT_NEAR(spline.Outputs()[static_cast<std::size_t>(i)], single.Evaluate(20.0 + i), 1e-9);
    }
}

TEST(SmoothingSpline, ErrorCodesLeaveNoValues) {
    struct Case {
        const char* what;
        GCVSplineParams params;
        std::vector<double> x;
        int code;
    };
    const std::vector<double> six = {0, 1, 2, 3, 4, 5};
    const Case cases[] = {
        {"six points with M = 3 fit", {1, 3, 1.0, 6, 20, 3}, six, 0},
        {"five points are too few", {1, 3, 1.0, 5, 20, 3}, {0, 1, 2, 3, 4}, 1},
        {"M = 0", {1, 0, 1.0, 6, 20, 3}, six, 1},
        {"two equal abscissae", {1, 3, 1.0, 6, 20, 3}, {0, 1, 2, 2, 4, 5}, 2},
        {"decreasing abscissae", {1, 3, 1.0, 6, 20, 3}, {5, 4, 3, 2, 1, 0}, 2},
        {"mode 0", {0, 3, 1.0, 6, 20, 3}, six, 3},
        {"mode 5", {5, 3, 1.0, 6, 20, 3}, six, 3},
        {"negative p", {1, 3, -1.0, 6, 20, 3}, six, 3},
        {"degrees of freedom above N - M", {4, 3, 3.5, 6, 20, 3}, six, 3},
        {"reuse without a first fit", {-1, 3, 1.0, 6, 20, 3}, six, 3},
    };
    for (const Case& c : cases) {
        CGCVSpline spline(c.params);
        for (std::size_t i = 0; i < c.x.size(); ++i) {
            spline.Abscissae()[i] = c.x[i];
            spline.AddSample(static_cast<double>(i * i));
        }
        EXPECT_EQ(spline.Compute(), c.code) << c.what;
        for (double value : spline.Outputs())
            EXPECT_EQ(std::isnan(value), c.code != 0) << c.what;
        EXPECT_EQ(std::isnan(spline.Evaluate(2.5)), c.code != 0) << c.what;
    }
}

TEST(SmoothingSpline, ChosenSmoothingMeetsItsMode) {
    const Curve& curve = Curves()[5];
    const int n = static_cast<int>(curve.x.size());
    for (int mode : {2, 3, 4}) {
        CGCVSpline spline({mode, 2, mode == 4 ? 4.0 : 0.1, n, 20.0, 1});
        for (int i = 0; i < n; ++i) {
            spline.Abscissae()[i] = curve.x[static_cast<std::size_t>(i)];
            spline.AddSample(curve.y[static_cast<std::size_t>(i)]);
        }
        ASSERT_EQ(spline.Compute(), 0) << mode;
        const double* stat = spline.Statistics();
        EXPECT_TRUE(std::isfinite(stat[ztr::mathlib::gcvspl::kStatGcv])) << mode;
        if (mode == 4) {
            EXPECT_NEAR(stat[ztr::mathlib::gcvspl::kStatDegreesOfFreedom], 4.0, 1e-3);
        }
    }
}

TEST(SmoothingSpline, TheWindowKeepsTheLastNSamples) {
    CGCVSpline spline({1, 3, 1.0, 6, 20.0, 1});
    EXPECT_DOUBLE_EQ(spline.Abscissae()[5], 0.25);
    for (int i = 1; i <= 6; ++i)
        spline.AddSample(i);
    EXPECT_FALSE(spline.IsFull());
    EXPECT_EQ(spline.Window(), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    spline.AddSample(7);
    EXPECT_TRUE(spline.IsFull());
    EXPECT_EQ(spline.Window(), (std::vector<double>{2, 3, 4, 5, 6, 7}));
}

}  // namespace
