#include "numpy_oracle.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace mathtest {

std::string Hex(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", x);
    return text;
}

std::vector<std::vector<double>> AskNumpy(const std::string& script, const std::string& cases) {
    const std::filesystem::path input =
        std::filesystem::temp_directory_path() / ("numpy-cases-" + std::to_string(getpid()));
    {
        std::ofstream file(input);
        file << cases;
    }
    const std::string command =
        std::string(ZTR_SYSTEM_PYTHON) + " '" + script + "' '" + input.string() + "' 2>&1";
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

}  // namespace mathtest
