// libswscale takes the full-range (JPEG) pixel formats as their plain twins with the full range
// set on the scaler; it warns about the full-range names. Header-only, for every FFmpeg user of
// the layer (the capture layer's decoders too).
#pragma once

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace ztr::media {

inline AVPixelFormat PlainTwin(AVPixelFormat format, bool* fullRange) {
    *fullRange = true;
    switch (format) {
        case AV_PIX_FMT_YUVJ420P:
            return AV_PIX_FMT_YUV420P;
        case AV_PIX_FMT_YUVJ422P:
            return AV_PIX_FMT_YUV422P;
        case AV_PIX_FMT_YUVJ444P:
            return AV_PIX_FMT_YUV444P;
        case AV_PIX_FMT_YUVJ440P:
            return AV_PIX_FMT_YUV440P;
        case AV_PIX_FMT_YUVJ411P:
            return AV_PIX_FMT_YUV411P;
        default:
            *fullRange = false;
            return format;
    }
}

}  // namespace ztr::media
