// An image of the image layer filled with noise, and the same memory as OpenCV sees it.
#pragma once

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include <cstddef>

#include "media/ipl.h"

namespace imagebench {

struct Frame {
    explicit Frame(int channels, int depth = IPL_DEPTH_8U, int order = IPL_DATA_ORDER_PIXEL,
                   int width = 640, int height = 480)
        : image(iplCreateImageHeader(channels, 0, depth, "RGB", channels == 3 ? "BGR" : "GRAY",
                                     order, IPL_ORIGIN_TL, IPL_ALIGN_QWORD, width, height, nullptr,
                                     nullptr, nullptr, nullptr)) {
        iplAllocateImage(image, 0, 0);
        cv::Mat noise = mat();
        cv::randu(noise, 0, 255);
    }
    // An interleaved 8-bit frame of the size.
    Frame(int channels, cv::Size size)
        : Frame(channels, IPL_DEPTH_8U, IPL_DATA_ORDER_PIXEL, size.width, size.height) {}
    ~Frame() { iplDeallocate(image, IPL_IMAGE_ALL); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    // The same memory as OpenCV sees it (interleaved 8-bit frames only; a planar frame's planes
    // one below the other, a 1-bit frame's bytes).
    cv::Mat mat() const {
        const bool planar = image->dataOrder == IPL_DATA_ORDER_PLANE;
        const int rows = planar ? image->height * image->nChannels : image->height;
        const int type =
            image->depth == IPL_DEPTH_1U || planar ? CV_8UC1 : CV_8UC(image->nChannels);
        const int cols = image->depth == IPL_DEPTH_1U ? image->widthStep : image->width;
        return cv::Mat(rows, cols, type, image->imageData,
                       static_cast<std::size_t>(image->widthStep));
    }

    IplImage* image;
};

// The frame sizes the size-dependent pairs run at: 640 x 480 to 4K.
inline void FrameSizes(benchmark::internal::Benchmark* b) {
    b->Args({640, 480})->Args({1280, 720})->Args({1920, 1080})->Args({3840, 2160});
}

inline cv::Size SizeOf(const benchmark::State& state) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

}  // namespace imagebench
