// The element planes a polar block converts in, made at Init for the image format the engine fixed
// for the run and typed by its depth (signed 8, 16, 32 bits or float; none for any other depth),
// and the check that every image an Execute locked is one they were made for.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/ipl.h"
#include "spectrum_polar_layout.h"
#include "zontara/datatypes/imaging.h"

namespace ztr::extras {

// The planes of one element type: the packed spectrum, its parts and their polar form.
template <class T>
struct PolarPlanes {
    std::vector<Plane<T>> packed, re, im, modulus, phase;

    void Allocate(int channels, int height, int width) {
        for (auto* set : {&packed, &re, &im, &modulus, &phase}) {
            set->assign(static_cast<std::size_t>(channels), Plane<T>{});
            for (Plane<T>& plane : *set) {
                plane.Resize(height, width);
            }
        }
    }
};

class CPolarPlanes {
public:
    // Zeroed planes of the element type of a signed or float depth; none for any other depth.
    void Prepare(const ZTR_IMAGE_INIT_DATA& format) {
        m_format = format;
        m_planes = std::monostate{};
        auto make = [&]<class T>(PolarPlanes<T> typed) {
            typed.Allocate(format.iNumberOfChannels, format.iHeight, format.iWidth);
            m_planes = std::move(typed);
        };
        switch (format.iDepth) {
            case IPL_DEPTH_8S:
                make(PolarPlanes<std::int8_t>{});
                break;
            case IPL_DEPTH_16S:
                make(PolarPlanes<std::int16_t>{});
                break;
            case IPL_DEPTH_32S:
                make(PolarPlanes<std::int32_t>{});
                break;
            case IPL_DEPTH_32F:
                make(PolarPlanes<float>{});
                break;
            default:
                break;
        }
    }

    void Release() { m_planes = std::monostate{}; }

    // convert(planes) on the typed planes, when there are planes and every image fits them; an
    // image that does not is left alone, and so are the others.
    template <class Convert>
    void Run(std::initializer_list<const IplImage*> images, Convert&& convert) {
        for (const IplImage* image : images) {
            if (!Fits(image)) {
                return;
            }
        }
        std::visit(
            [&]<class P>(P& planes) {
                if constexpr (!std::is_same_v<P, std::monostate>) {
                    convert(planes);
                }
            },
            m_planes);
    }

private:
    // The engine keeps a format for the run; this only keeps a stray image from being read or
    // written past its end.
    bool Fits(const IplImage* image) const {
        return image != nullptr && image->imageData != nullptr && image->width == m_format.iWidth &&
               image->height == m_format.iHeight &&
               image->nChannels == m_format.iNumberOfChannels && image->depth == m_format.iDepth;
    }

    ZTR_IMAGE_INIT_DATA m_format{};
    std::variant<std::monostate, PolarPlanes<std::int8_t>, PolarPlanes<std::int16_t>,
                 PolarPlanes<std::int32_t>, PolarPlanes<float>>
        m_planes;
};

}  // namespace ztr::extras
