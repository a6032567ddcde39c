// PictureRead of a large opaque RGBA PNG beside PictureRead of an RGB PNG of the same size and
// pixels, in the same run: the RGBA picture loses its alpha on the way to the blue-green-red
// output, and that conversion must cost in proportion to the picture, so "ratio" (RGBA over RGB)
// stays near 1 at every size. Each Execute reads the file whole. The files are written with
// OpenCV into a folder of the run's own, removed at its end.
#include <opencv2/imgcodecs.hpp>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "extras_bench.h"
#include "extras_bench_host.h"
#include "imaging_extras_ids.h"

namespace {

namespace fs = std::filesystem;
using extrasbench::BenchHost;
using extrasbench::RunPair;

enum { kFileName = 0 };

class PictureFolder {
public:
    PictureFolder()
        : m_path(fs::temp_directory_path() / ("ztr_bench_pictures_" + std::to_string(getpid()))) {
        fs::create_directories(m_path);
    }
    ~PictureFolder() { fs::remove_all(m_path); }
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

// Diagonal bands with a little noise: as a photograph compresses, not as flat colour or noise.
cv::Mat Picture(int width, int height, int channels) {
    cv::Mat picture(height, width, CV_8UC(channels));
    cv::Mat noise(height, width, CV_8UC(channels));
    cv::randu(noise, cv::Scalar::all(0), cv::Scalar::all(16));
    for (int y = 0; y < height; ++y) {
        auto* row = picture.ptr<std::uint8_t>(y);
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c)
                row[x * channels + c] = static_cast<std::uint8_t>((x + y) / (c + 2));
        }
    }
    picture += noise;
    if (channels == 4) {
        // Opaque: the case that asks the picture for its alpha longest.
        cv::Mat alpha(height, width, CV_8UC1, cv::Scalar(255));
        cv::insertChannel(alpha, picture, 3);
    }
    return picture;
}

// Arguments: width and height.
void PictureReadRgbaBesideRgb(benchmark::State& state) {
    static const PictureFolder folder;
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string rgba = folder.File("rgba_" + size + ".png");
    const std::string rgb = folder.File("rgb_" + size + ".png");
    if (!cv::imwrite(rgba, Picture(width, height, 4)) ||
        !cv::imwrite(rgb, Picture(width, height, 3))) {
        state.SkipWithError("the pictures were not written");
        return;
    }
    BenchHost rgbaReader(CLSID_ImagingExtrasPictureRead);
    BenchHost rgbReader(CLSID_ImagingExtrasPictureRead);
    if (rgbaReader.SetText(kFileName, rgba) != S_OK || rgbReader.SetText(kFileName, rgb) != S_OK ||
        rgbaReader.Ready() != S_OK || rgbReader.Ready() != S_OK) {
        state.SkipWithError("PictureRead did not initialise");
        return;
    }
    RunPair(
        state, [&] { rgbaReader.Execute(); }, [&] { rgbReader.Execute(); }, "rgb_ns");
    state.counters["megapixels"] = width * static_cast<double>(height) / 1e6;
}
BENCHMARK(PictureReadRgbaBesideRgb)
    ->Args({640, 480})
    ->Args({2560, 1720})
    ->Args({4480, 3000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
