// The packed layout of a real image's 2-D spectrum (RCPack2D) and the element planes the polar
// blocks work on: one H x W plane a channel, copied from and to an image through its own line
// stride in either data order.
//
// Layout of one channel (P[r][c] the packed element, Re(u, v) and Im(u, v) the parts of frequency
// row u, column v; W' = W for odd W, W - 1 for even W):
//   P[0][0] = Re(0, 0);
//   column 0, rows 1 .. H - 1: P[2k - 1][0] = Re(k, 0), P[2k][0] = Im(k, 0) (for even H the
//   last row holds Re(H/2, 0));
//   every row r, columns 1 .. W' - 1: P[r][2m - 1] = Re(r, m), P[r][2m] = Im(r, m);
//   for even W, column W - 1 as column 0 for frequency column W/2.
#pragma once

#include <cstddef>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "platform/ipl.h"

namespace ztr::extras {

// One channel's H x W elements, row after row.
template <class T>
struct Plane {
    int height = 0;
    int width = 0;
    std::vector<T> at;

    void Resize(int h, int w) {
        height = h;
        width = w;
        at.assign(static_cast<std::size_t>(h) * static_cast<std::size_t>(w), T{});
    }
    T& operator()(int r, int c) {
        return at[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(c)];
    }
    const T& operator()(int r, int c) const {
        return at[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(c)];
    }
};

// The image's elements of each channel into its plane; the image has the planes' size.
template <class T>
void CopyIntoPlanes(const IplImage* image, std::vector<Plane<T>>& planes) {
    const int channels = static_cast<int>(planes.size());
    const bool planar = image->dataOrder == IPL_DATA_ORDER_PLANE && channels > 1;
    for (int c = 0; c < channels; ++c) {
        Plane<T>& plane = planes[static_cast<std::size_t>(c)];
        const char* base = image->imageData;
        if (planar) {
            base += static_cast<std::ptrdiff_t>(c) * image->widthStep * image->height;
        }
        for (int y = 0; y < plane.height; ++y) {
            const char* row = base + static_cast<std::ptrdiff_t>(y) * image->widthStep;
            for (int x = 0; x < plane.width; ++x) {
                const std::ptrdiff_t element =
                    planar ? x : static_cast<std::ptrdiff_t>(x) * channels + c;
                std::memcpy(&plane(y, x), row + element * static_cast<std::ptrdiff_t>(sizeof(T)),
                            sizeof(T));
            }
        }
    }
}

// The planes back into the image's channels.
template <class T>
void CopyFromPlanes(const std::vector<Plane<T>>& planes, IplImage* image) {
    const int channels = static_cast<int>(planes.size());
    const bool planar = image->dataOrder == IPL_DATA_ORDER_PLANE && channels > 1;
    for (int c = 0; c < channels; ++c) {
        const Plane<T>& plane = planes[static_cast<std::size_t>(c)];
        char* base = image->imageData;
        if (planar) {
            base += static_cast<std::ptrdiff_t>(c) * image->widthStep * image->height;
        }
        for (int y = 0; y < plane.height; ++y) {
            char* row = base + static_cast<std::ptrdiff_t>(y) * image->widthStep;
            for (int x = 0; x < plane.width; ++x) {
                const std::ptrdiff_t element =
                    planar ? x : static_cast<std::ptrdiff_t>(x) * channels + c;
                std::memcpy(row + element * static_cast<std::ptrdiff_t>(sizeof(T)), &plane(y, x),
                            sizeof(T));
            }
        }
    }
}

// Calls place(packedRow, packedColumn, u, v, isImaginary) for every element the layout carries.
template <class Fn>
void ForEachPacked(int height, int width, Fn&& place) {
    const int lastPair = (width % 2 == 0) ? width - 1 : width;  // W'
    auto column = [&](int packedColumn, int v) {
        place(0, packedColumn, 0, v, false);
        for (int k = 1; 2 * k - 1 <= height - 1; ++k) {
            place(2 * k - 1, packedColumn, k, v, false);
            if (2 * k <= height - 1) {
                place(2 * k, packedColumn, k, v, true);
            }
        }
    };
    column(0, 0);
    for (int r = 0; r < height; ++r) {
        for (int m = 1; 2 * m <= lastPair - 1; ++m) {
            place(r, 2 * m - 1, r, m, false);
            place(r, 2 * m, r, m, true);
        }
    }
    if (width % 2 == 0 && width > 1) {
        column(width - 1, width / 2);
    }
}

// -value in the element's type; the most negative integer, whose negation the type cannot hold,
// gives the largest one rather than itself, so that its conjugate keeps the opposite phase.
template <class T>
T Negated(T value) {
    if constexpr (std::is_integral_v<T>) {
        if (value == std::numeric_limits<T>::min()) {
            return std::numeric_limits<T>::max();
        }
    }
    return static_cast<T>(-value);
}

// The packed plane spread into the real and imaginary planes, each value also at its conjugate
// place ((H - u) mod H, (W - v) mod W), the imaginary part negated.
template <class T>
void Unpack(const Plane<T>& packed, Plane<T>& re, Plane<T>& im) {
    const int h = packed.height;
    const int w = packed.width;
    ForEachPacked(h, w, [&](int pr, int pc, int u, int v, bool imaginary) {
        const T value = packed(pr, pc);
        const int cu = (h - u) % h;
        const int cv = (w - v) % w;
        if (imaginary) {
            im(u, v) = value;
            im(cu, cv) = Negated(value);
        } else {
            re(u, v) = value;
            re(cu, cv) = value;
        }
    });
}

// The real and imaginary planes at the places the layout carries packed into one plane.
template <class T>
void Pack(const Plane<T>& re, const Plane<T>& im, Plane<T>& packed) {
    ForEachPacked(packed.height, packed.width, [&](int pr, int pc, int u, int v, bool imaginary) {
        packed(pr, pc) = imaginary ? im(u, v) : re(u, v);
    });
}

}  // namespace ztr::extras
