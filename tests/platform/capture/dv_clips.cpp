#include "dv_clips.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace dvtest {

namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::vector<std::uint8_t>> Cut(const std::vector<std::uint8_t>& bytes,
                                           std::size_t piece) {
    std::vector<std::vector<std::uint8_t>> pieces;
    for (std::size_t at = 0; at + piece <= bytes.size(); at += piece) {
        pieces.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                            bytes.begin() + static_cast<std::ptrdiff_t>(at + piece));
    }
    return pieces;
}

}  // namespace

DvClip MakeClip(const std::filesystem::path& folder, ztr::capture::DvStandard standard,
                int frames) {
    const bool pal = standard == ztr::capture::DvStandard::Pal;
    DvClip clip;
    clip.width = 720;
    clip.height = pal ? 576 : 480;
    const std::string source = std::string("-f lavfi -i testsrc2=size=720x") +
                               (pal ? "576:rate=25" : "480:rate=30000/1001") + " -frames:v " +
                               std::to_string(frames);
    const auto dv = folder / (pal ? "pal.dv" : "ntsc.dv");
    const auto raw = folder / (pal ? "pal.bgr" : "ntsc.bgr");
    const std::string quiet = " > /dev/null 2>&1";
    if (std::system(("ffmpeg -y -v error " + source + " -pix_fmt " + (pal ? "yuv420p" : "yuv411p") +
                     " -c:v dvvideo -f dv " + dv.string() + quiet)
                        .c_str()) != 0 ||
        std::system(
            ("ffmpeg -y -v error " + source + " -pix_fmt bgr24 -f rawvideo " + raw.string() + quiet)
                .c_str()) != 0) {
        return {};
    }
    clip.dvFrames = Cut(ReadFile(dv), pal ? 144000 : 120000);
    clip.pictures = Cut(ReadFile(raw), static_cast<std::size_t>(clip.width) * clip.height * 3);
    return clip;
}

std::vector<std::uint8_t> Shrink(const std::vector<std::uint8_t>& bgr, int width, int height,
                                 int factor) {
    const int w = width / factor;
    const int h = height / factor;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy) {
                    for (int dx = 0; dx < factor; ++dx) {
                        sum += bgr[(static_cast<std::size_t>(y * factor + dy) * width +
                                    static_cast<std::size_t>(x * factor + dx)) *
                                       3 +
                                   static_cast<std::size_t>(c)];
                    }
                }
                out[(static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 3 +
                    static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>((sum + factor * factor / 2) / (factor * factor));
            }
        }
    }
    return out;
}

}  // namespace dvtest
