#include "movie_clips.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "temp_folder.h"

namespace movietest {

namespace {

std::string Run(const std::string& command, bool* ok = nullptr) {
    std::string out;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        if (ok != nullptr) {
            *ok = false;
        }
        return out;
    }
    char chunk[65536];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        out.append(chunk, n);
    }
    const int status = pclose(pipe);
    if (ok != nullptr) {
        *ok = status == 0;
    }
    return out;
}

}  // namespace

const std::string& ClipFolder() {
    static const std::string folder = tempfolder::OwnTempFolder("ztr-movies").string();
    return folder;
}

std::string MakeClip(const std::string& name, const std::string& arguments) {
    const std::string path = ClipFolder() + "/" + name;
    bool ok = false;
    Run("ffmpeg -v error -nostdin -y " + arguments + " '" + path + "' 2>&1", &ok);
    return ok ? path : std::string();
}

std::string MakeTestClip(const std::string& name, const std::string& rate, double seconds,
                         const std::string& encoder, bool withSound) {
    std::string arguments = "-f lavfi -i testsrc=size=" + std::to_string(kWidth) + "x" +
                            std::to_string(kHeight) + ":rate=" + rate +
                            ":duration=" + std::to_string(seconds);
    if (withSound) {
        arguments +=
            " -f lavfi -i sine=frequency=440:duration=" + std::to_string(seconds) + " -c:a aac";
    }
    return MakeClip(name, arguments + " " + encoder);
}

std::vector<std::vector<std::uint8_t>> DecodedFrames(const std::string& path) {
    const std::string bytes =
        Run("ffmpeg -v error -nostdin -i '" + path +
            "' -map 0:v:0 -fps_mode passthrough -vf vflip -f rawvideo -pix_fmt bgr24 -");
    std::vector<std::vector<std::uint8_t>> frames;
    for (std::size_t at = 0; at + kFrameBytes <= bytes.size(); at += kFrameBytes) {
        frames.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                            bytes.begin() + static_cast<std::ptrdiff_t>(at + kFrameBytes));
    }
    return frames;
}

std::string ProbeVideo(const std::string& path, const std::string& entry) {
    std::string value =
        Run("ffprobe -v error -select_streams v:0 -count_frames -show_entries "
            "stream=" +
            entry + " -of default=nw=1:nk=1 '" + path + "'");
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) {
        value.pop_back();
    }
    return value;
}

std::vector<std::string> ProbePackets(const std::string& path, const std::string& entry) {
    const std::string command =
        "ffprobe -v error -select_streams v:0 -show_entries packet=" + entry + " -of csv=p=0 '" +
        path + "'";
    std::vector<std::string> values;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char line[64];
        while (std::fgets(line, sizeof line, pipe) != nullptr) {
            values.emplace_back(line, std::strcspn(line, ",\r\n"));
        }
        pclose(pipe);
    }
    return values;
}

double MeanDifference(const std::uint8_t* a, const std::uint8_t* b, std::size_t bytes) {
    double sum = 0.0;
    for (std::size_t i = 0; i < bytes; ++i) {
        sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    }
    return bytes > 0 ? sum / static_cast<double>(bytes) : 0.0;
}

int ClosestFrame(const std::vector<std::vector<std::uint8_t>>& frames, const std::uint8_t* frame) {
    int best = -1;
    double bestDifference = 1e9;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const double d = MeanDifference(frames[i].data(), frame, kFrameBytes);
        if (d < bestDifference) {
            bestDifference = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = ClipFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace movietest
