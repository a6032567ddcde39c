#include "media_fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace soundtest {

namespace {

std::string Output(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string text;
    if (pipe == nullptr) {
        return text;
    }
    char chunk[4096];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe.get())) > 0) {
        text.append(chunk, n);
    }
    return text;
}

}  // namespace

bool Run(const std::string& command) {
    return std::system(("{ " + command + "; } > /dev/null 2>&1").c_str()) == 0;
}

bool HaveMediaTools() {
    return Run("command -v sox && command -v ffmpeg && command -v ffprobe");
}

long ProbeSamples(const std::string& path) {
    const std::string text = Output(
        "ffprobe -v error -select_streams a:0 -show_entries frame=nb_samples -of "
        "csv=p=0 '" +
        path + "' | awk '{s += $1} END {print s}'");
    return std::strtol(text.c_str(), nullptr, 10);
}

long ProbeRate(const std::string& path) {
    const std::string text = Output(
        "ffprobe -v error -select_streams a:0 -show_entries stream=sample_rate -of csv=p=0 '" +
        path + "'");
    return std::strtol(text.c_str(), nullptr, 10);
}

double ProbeDurationMs(const std::string& path) {
    const std::string text =
        Output("ffprobe -v error -show_entries format=duration -of csv=p=0 '" + path + "'");
    return std::strtod(text.c_str(), nullptr) * 1000.0;
}

}  // namespace soundtest
