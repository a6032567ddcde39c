// The test images of the colour, channel and depth blocks' tests, and the names the oracle
// scripts know depths and colour models by.
#pragma once

#include <string>

#include "image_fixture.h"
#include "platform/ipl.h"
#include "zontara/datatypes/imaging.h"

namespace imagingtest {

// A deterministic pattern: integer depths over their whole range, extremes included; floats
// between 0 and 1, where the colour models work.
inline void FillForConversion(IplImage& image, int seed) {
    if (image.depth != IPL_DEPTH_32F) {
        ztr::ipl::testing::FillPattern(image, seed);
        return;
    }
    int k = seed;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            for (int c = 0; c < image.nChannels; ++c) {
                k = (k * 37 + 11) % 101;
                ztr::ipl::testing::SetAt(image, x, y, c, k / 100.0);
            }
        }
    }
}

inline std::string DepthName(int depth) {
    switch (depth) {
        case IPL_DEPTH_1U:
            return "1u";
        case IPL_DEPTH_8U:
            return "8u";
        case IPL_DEPTH_8S:
            return "8s";
        case IPL_DEPTH_16U:
            return "16u";
        case IPL_DEPTH_16S:
            return "16s";
        case IPL_DEPTH_32S:
            return "32s";
        case IPL_DEPTH_32F:
            return "32f";
        default:
            return "?";
    }
}

inline std::string ModelName(ZTR_IMAGE_COLOR_MODEL model) {
    constexpr const char* kNames[] = {"BGR", "RGB", "GRAY", "HSV", "HLS",      "XYZ",
                                      "YUV", "YCr", "YCC",  "LUV", "UNDEFINED"};
    return model >= ZTR_IMAGE_BGR && model <= ZTR_IMAGE_UNDEFINED ? kNames[model] : "?";
}

}  // namespace imagingtest
