#include "platform/capture/v4l2_formats.h"

#include <linux/videodev2.h>

#include <algorithm>

namespace ztr::capture {

namespace {

// Packed and planar codes the converter reads besides the exact ones.
constexpr std::uint32_t kConvertible[] = {
    V4L2_PIX_FMT_YUYV,   V4L2_PIX_FMT_UYVY,   V4L2_PIX_FMT_RGB24,
    V4L2_PIX_FMT_BGR24,  V4L2_PIX_FMT_GREY,   V4L2_PIX_FMT_YUV420,
    V4L2_PIX_FMT_YVU420, V4L2_PIX_FMT_YUV410, V4L2_PIX_FMT_YVU410};

}  // namespace

std::vector<std::uint32_t> ExactFourccs(PixelFormat format) {
    switch (format) {
        case PixelFormat::Bgr24:
            return {V4L2_PIX_FMT_BGR24};
        case PixelFormat::Gray8:
            return {V4L2_PIX_FMT_GREY};
        case PixelFormat::Yuv420:
            return {V4L2_PIX_FMT_YUV420, V4L2_PIX_FMT_YVU420};
        case PixelFormat::Yuv410:
            return {V4L2_PIX_FMT_YUV410, V4L2_PIX_FMT_YVU410};
    }
    return {};
}

std::optional<FourccMeaning> MeaningOf(std::uint32_t fourcc) {
    switch (fourcc) {
        case V4L2_PIX_FMT_BGR24:
            return FourccMeaning{PixelFormat::Bgr24, false};
        case V4L2_PIX_FMT_GREY:
            return FourccMeaning{PixelFormat::Gray8, false};
        case V4L2_PIX_FMT_YUV420:
            return FourccMeaning{PixelFormat::Yuv420, false};
        case V4L2_PIX_FMT_YVU420:
            return FourccMeaning{PixelFormat::Yuv420, true};
        case V4L2_PIX_FMT_YUV410:
            return FourccMeaning{PixelFormat::Yuv410, false};
        case V4L2_PIX_FMT_YVU410:
            return FourccMeaning{PixelFormat::Yuv410, true};
        default:
            return std::nullopt;
    }
}

bool Convertible(std::uint32_t fourcc) {
    return std::find(std::begin(kConvertible), std::end(kConvertible), fourcc) !=
           std::end(kConvertible);
}

std::optional<Compression> CompressionOf(std::uint32_t fourcc) {
    switch (fourcc) {
        case V4L2_PIX_FMT_MJPEG:
        case V4L2_PIX_FMT_JPEG:
            return Compression::Mjpeg;
        case V4L2_PIX_FMT_H264:
            return Compression::H264;
        default:
            return std::nullopt;
    }
}

bool Decodable(std::uint32_t fourcc) {
    return CompressionOf(fourcc).has_value();
}

bool FormatOffer::Has(int width, int height) const {
    return std::find(sizes.begin(), sizes.end(), std::pair<int, int>(width, height)) != sizes.end();
}

std::optional<std::uint32_t> ChooseFourcc(PixelFormat wanted,
                                          const std::vector<FormatOffer>& offered, int width,
                                          int height) {
    for (const bool sizeKnown : {true, false}) {
        auto fits = [&](const FormatOffer& offer) {
            return sizeKnown ? offer.Has(width, height) : offer.sizes.empty();
        };
        // Exact codes in the layer's order of preference.
        for (const std::uint32_t code : ExactFourccs(wanted)) {
            for (const FormatOffer& offer : offered) {
                if (offer.fourcc == code && fits(offer)) {
                    return code;
                }
            }
        }
        for (bool (*usable)(std::uint32_t) : {&Convertible, &Decodable}) {
            for (const FormatOffer& offer : offered) {
                if (usable(offer.fourcc) && fits(offer)) {
                    return offer.fourcc;
                }
            }
        }
    }
    return std::nullopt;
}

std::string FourccText(std::uint32_t fourcc) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((fourcc >> (8 * i)) & 0xFF);
        text[static_cast<std::size_t>(i)] = c >= 32 && c < 127 ? c : '?';
    }
    return text;
}

std::size_t FourccFrameBytes(std::uint32_t fourcc, int width, int height,
                             std::uint32_t bytesPerLine) {
    if (width <= 0 || height <= 0) {
        return 0;
    }
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    switch (fourcc) {
        case V4L2_PIX_FMT_YUYV:
        case V4L2_PIX_FMT_UYVY:
            return std::max<std::size_t>(bytesPerLine, 2 * w) * h;
        case V4L2_PIX_FMT_RGB24:
        case V4L2_PIX_FMT_BGR24:
            return std::max<std::size_t>(bytesPerLine, 3 * w) * h;
        case V4L2_PIX_FMT_GREY:
            return std::max<std::size_t>(bytesPerLine, w) * h;
        case V4L2_PIX_FMT_YUV420:
        case V4L2_PIX_FMT_YVU420:
        case V4L2_PIX_FMT_YUV410:
        case V4L2_PIX_FMT_YVU410: {
            const std::size_t m = MeaningOf(fourcc)->format == PixelFormat::Yuv420 ? 2 : 4;
            const std::size_t stride = std::max<std::size_t>(bytesPerLine, w);
            return stride * h + 2 * ((stride / m) * (h / m));
        }
        default:
            return 0;
    }
}

}  // namespace ztr::capture
