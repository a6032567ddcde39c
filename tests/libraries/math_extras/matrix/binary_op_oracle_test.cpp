// BinaryOp against numpy: every operation over integer, real and mixed matrices of random
// entries (with zero divisors, the ends of the int range and sums that wrap) compared with what
// numpy computes for the same rules. The product of real matrices is compared within rounding:
// numpy sums in its own order.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "math_clsids.h"
#include "math_host.h"

namespace {

using mathtest::MathHost;
using mathtest::Matrix;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(mathtest::MakeEnvironment());

constexpr int kMolt = 2;

struct Case {
    int operation;
    Matrix a;
    Matrix b;
};

Matrix Random(std::mt19937& random, bool real, int rows, int columns) {
    Matrix m{real, rows, columns, {}, true};
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_int_distribution<int> small(-9, 9);
    std::uniform_int_distribution<int> any(INT_MIN, INT_MAX);
    std::uniform_real_distribution<double> reals(-1e3, 1e3);
    for (int i = 0; i < rows * columns; ++i) {
        const int kind = pick(random);
        double x = kind < 2   ? 0.0
                   : kind < 5 ? small(random)
                   : kind < 7 ? any(random)
                              : reals(random);
        if (!real)
            x = static_cast<double>(static_cast<int>(std::trunc(x)));
        m.entries.push_back(x);
    }
    return m;
}

std::vector<Case> Cases() {
    std::mt19937 random(23);
    std::vector<Case> cases;
    for (int operation = 0; operation < 7; ++operation) {
        for (int kinds = 0; kinds < 4; ++kinds) {
            const bool realA = (kinds & 1) != 0;
            const bool realB = (kinds & 2) != 0;
            for (int repeat = 0; repeat < 3; ++repeat) {
                const int rows = 3 + repeat;
                const int columns = 4;
                Matrix a = Random(random, realA, rows, columns);
                Matrix b = operation == kMolt ? Random(random, realB, columns, 2)
                                              : Random(random, realB, rows, columns);
                cases.push_back({operation, a, b});
            }
        }
    }
    return cases;
}

std::string Hex(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", x);
    return text;
}

// numpy's expected entries per case, or nothing when numpy cannot be run.
std::vector<std::vector<double>> AskNumpy(const std::vector<Case>& cases) {
    const std::filesystem::path input =
        std::filesystem::temp_directory_path() / ("binary-op-cases-" + std::to_string(getpid()));
    {
        std::ofstream file(input);
        for (const Case& c : cases) {
            file << c.operation << ' ' << (c.a.real ? 'r' : 'i') << ' ' << (c.b.real ? 'r' : 'i')
                 << ' ' << c.a.rows << ' ' << c.a.columns << ' ' << c.b.rows << ' ' << c.b.columns;
            for (double x : c.a.entries)
                file << ' ' << Hex(x);
            for (double x : c.b.entries)
                file << ' ' << Hex(x);
            file << '\n';
        }
    }
    const std::string command = std::string(ZTR_SYSTEM_PYTHON) + " '" + ZTR_ORACLE_SCRIPT + "' '" +
                                input.string() + "' 2>&1";
    std::vector<std::vector<double>> expected;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::string text;
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            text.append(buffer, n);
        if (pclose(pipe) == 0) {
            std::istringstream lines(text);
            std::string line;
            while (std::getline(lines, line)) {
                std::istringstream words(line);
                std::vector<double> values;
                std::string word;
                while (words >> word)
                    values.push_back(std::strtod(word.c_str(), nullptr));
                expected.push_back(values);
            }
        } else {
            std::fprintf(stderr, "numpy oracle: %s\n", text.c_str());
        }
    }
    std::filesystem::remove(input);
    return expected;
}

TEST(BinaryOpOracle, AgreesWithNumpy) {
    const std::vector<Case> cases = Cases();
    const std::vector<std::vector<double>> expected = AskNumpy(cases);
    if (expected.empty())
        GTEST_SKIP() << "python3 with numpy is not installed";
    ASSERT_EQ(expected.size(), cases.size());
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(::testing::Message()
                     << "case " << k << " operation " << c.operation
                     << (c.a.real ? " real" : " int") << " by " << (c.b.real ? "real" : "int"));
        MathHost host(CLSID_MathMatrixBinaryOp);
        host.Connect();
        host.SetInt(0, c.operation);
        ASSERT_EQ(host.Lock({c.a, c.b}), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        const Matrix out = host.Output();
        ASSERT_EQ(out.entries.size(), expected[k].size());
        for (std::size_t i = 0; i < out.entries.size(); ++i) {
            const double want = expected[k][i];
            if (c.operation == kMolt && c.a.real)
                EXPECT_NEAR(out.entries[i], want, 1e-9 * (1 + std::fabs(want))) << i;
            else
                EXPECT_EQ(out.entries[i], want) << i;
        }
    }
}

}  // namespace
