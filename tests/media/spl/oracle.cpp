#include "oracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace spltest {

std::vector<std::vector<double>> AskOracle(const std::vector<Request>& requests) {
    const auto folder = std::filesystem::temp_directory_path();
    const std::string stem = "spl_oracle_" + std::to_string(::getpid()) + "_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const auto input = folder / (stem + ".in");
    const auto output = folder / (stem + ".out");
    {
        std::ofstream file(input);
        file.precision(17);
        for (const Request& request : requests) {
            file << request.op;
            for (double p : request.params) {
                file << ' ' << p;
            }
            for (const auto& array : request.arrays) {
                file << " ;";
                for (double v : array) {
                    file << ' ' << v;
                }
            }
            file << '\n';
        }
    }
    const std::string command = std::string(ZTR_SYSTEM_PYTHON) + " " + ZTR_SPL_ORACLE + " " +
                                input.string() + " > " + output.string();
    const int status = std::system(command.c_str());
    std::vector<std::vector<double>> answers;
    EXPECT_EQ(status, 0) << "the oracle failed: " << command;
    if (status == 0) {
        std::ifstream file(output);
        std::string line;
        while (std::getline(file, line)) {
            std::istringstream fields(line);
            std::vector<double> values;
            double v = 0.0;
            while (fields >> v) {
                values.push_back(v);
            }
            answers.push_back(std::move(values));
        }
        EXPECT_EQ(answers.size(), requests.size()) << "the oracle left requests unanswered";
    }
    std::filesystem::remove(input);
    std::filesystem::remove(output);
    answers.resize(requests.size());
    return answers;
}

std::vector<double> TestSignal(int n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> noise(-0.1, 0.1);
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        x[static_cast<std::size_t>(i)] =
            0.6 * std::sin(0.05 * i + 0.3) + 0.3 * std::cos(0.31 * i) + noise(random);
    }
    return x;
}

}  // namespace spltest
