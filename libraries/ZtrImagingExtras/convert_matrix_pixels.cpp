#include "convert_matrix_pixels.h"

#include <cstdint>
#include <cstring>

namespace ztr::extras {

namespace {

template <class T>
T* Line(const IplImage& image, int y) {
    return reinterpret_cast<T*>(image.imageData + static_cast<std::ptrdiff_t>(y) * image.widthStep);
}

BYTE BitMask(int x) {
    return static_cast<BYTE>(0x80u >> (x % 8));
}

}  // namespace

bool MatrixConvertibleDepth(int depth) {
    switch (depth) {
        case IPL_DEPTH_1U:
        case IPL_DEPTH_8U:
        case IPL_DEPTH_8S:
        case IPL_DEPTH_16U:
        case IPL_DEPTH_16S:
        case IPL_DEPTH_32S:
        case IPL_DEPTH_32F:
            return true;
        default:
            return false;
    }
}

void StoreIntElements(const int* elements, IplImage& image) {
    const int width = image.width;
    for (int y = 0; y < image.height; ++y) {
        const int* row = elements + static_cast<std::ptrdiff_t>(y) * width;
        switch (image.depth) {
            case IPL_DEPTH_1U: {
                BYTE* line = Line<BYTE>(image, y);
                for (int x = 0; x < width; ++x) {
                    if (row[x] != 0) {
                        line[x / 8] = static_cast<BYTE>(line[x / 8] | BitMask(x));
                    } else {
                        line[x / 8] = static_cast<BYTE>(line[x / 8] & ~BitMask(x));
                    }
                }
                break;
            }
            case IPL_DEPTH_8U:
            case IPL_DEPTH_8S: {
                auto* line = Line<std::uint8_t>(image, y);
                for (int x = 0; x < width; ++x) {
                    line[x] = static_cast<std::uint8_t>(static_cast<unsigned>(row[x]) & 0xFFu);
                }
                break;
            }
            case IPL_DEPTH_16U:
            case IPL_DEPTH_16S: {
                auto* line = Line<std::uint16_t>(image, y);
                for (int x = 0; x < width; ++x) {
                    line[x] = static_cast<std::uint16_t>(static_cast<unsigned>(row[x]) & 0xFFFFu);
                }
                break;
            }
            case IPL_DEPTH_32S:
                std::memcpy(Line<std::int32_t>(image, y), row,
                            static_cast<std::size_t>(width) * sizeof(std::int32_t));
                break;
            default:
                return;
        }
    }
}

void StoreRealElements(const double* elements, IplImage& image) {
    for (int y = 0; y < image.height; ++y) {
        const double* row = elements + static_cast<std::ptrdiff_t>(y) * image.width;
        auto* line = Line<float>(image, y);
        for (int x = 0; x < image.width; ++x) {
            line[x] = static_cast<float>(row[x]);
        }
    }
}

void LoadIntElements(const IplImage& image, int* elements) {
    const int width = image.width;
    for (int y = 0; y < image.height; ++y) {
        int* row = elements + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            switch (image.depth) {
                case IPL_DEPTH_1U:
                    row[x] = (Line<const BYTE>(image, y)[x / 8] & BitMask(x)) != 0 ? 1 : 0;
                    break;
                case IPL_DEPTH_8U:
                    row[x] = Line<const std::uint8_t>(image, y)[x];
                    break;
                case IPL_DEPTH_8S:
                    row[x] = Line<const std::int8_t>(image, y)[x];
                    break;
                case IPL_DEPTH_16U:
                    row[x] = Line<const std::uint16_t>(image, y)[x];
                    break;
                case IPL_DEPTH_16S:
                    row[x] = Line<const std::int16_t>(image, y)[x];
                    break;
                case IPL_DEPTH_32S:
                    row[x] = Line<const std::int32_t>(image, y)[x];
                    break;
                default:
                    return;
            }
        }
    }
}

void LoadRealElements(const IplImage& image, double* elements) {
    for (int y = 0; y < image.height; ++y) {
        double* row = elements + static_cast<std::ptrdiff_t>(y) * image.width;
        const auto* line = Line<const float>(image, y);
        for (int x = 0; x < image.width; ++x) {
            row[x] = line[x];
        }
    }
}

}  // namespace ztr::extras
