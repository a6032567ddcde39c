#include "pixel_pairs.h"

#include <cstddef>
#include <cstdint>

namespace ztr::imaging {

namespace {

// Where element (x, y, c) of an image of element type T lies: interleaved images keep a pixel's
// channels side by side, planar images one plane a channel.
template <class T>
class Elements {
public:
    explicit Elements(const IplImage& image)
        : m_data(image.imageData),
          m_step(image.widthStep),
          m_planeSize(static_cast<std::ptrdiff_t>(image.widthStep) * image.height),
          m_planar(image.dataOrder == IPL_DATA_ORDER_PLANE && image.nChannels > 1),
          m_channels(image.nChannels) {}

    T* At(int x, int y, int c) const {
        const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(y) * m_step;
        char* p = m_planar ? m_data + c * m_planeSize + row + x * sizeof(T)
                           : m_data + row +
                                 (static_cast<std::ptrdiff_t>(x) * m_channels + c) *
                                     static_cast<std::ptrdiff_t>(sizeof(T));
        return reinterpret_cast<T*>(p);
    }

private:
    char* m_data;
    std::ptrdiff_t m_step;
    std::ptrdiff_t m_planeSize;
    bool m_planar;
    int m_channels;
};

template <class T, class Fn>
void Apply(const IplImage& a, const IplImage& b, IplImage& dst, Fn fn) {
    const Elements<T> ea(a);
    const Elements<T> eb(b);
    const Elements<T> ed(dst);
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            for (int c = 0; c < a.nChannels; ++c) {
                const double va = static_cast<double>(*ea.At(x, y, c));
                const double vb = static_cast<double>(*eb.At(x, y, c));
                *ed.At(x, y, c) = static_cast<T>(fn(va, vb));
            }
        }
    }
}

}  // namespace

void ApplyToPairs(const IplImage& a, const IplImage& b, IplImage& dst, PairToInteger integer,
                  PairToFloat real) {
    if (a.imageData == nullptr || b.imageData == nullptr || dst.imageData == nullptr)
        return;
    switch (a.depth) {
        case IPL_DEPTH_8U:
            Apply<std::uint8_t>(a, b, dst, integer);
            break;
        case IPL_DEPTH_8S:
            Apply<std::int8_t>(a, b, dst, integer);
            break;
        case IPL_DEPTH_16U:
            Apply<std::uint16_t>(a, b, dst, integer);
            break;
        case IPL_DEPTH_16S:
            Apply<std::int16_t>(a, b, dst, integer);
            break;
        case IPL_DEPTH_32S:
            Apply<std::int32_t>(a, b, dst, integer);
            break;
        case IPL_DEPTH_32F:
            Apply<float>(a, b, dst, real);
            break;
        default:
            break;
    }
}

}  // namespace ztr::imaging
