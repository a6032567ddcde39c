#include "encoder_picture_format.h"

#include <vector>

extern "C" {
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace ztr::media {

AVPixelFormat EncoderPictureFormat(const AVCodec* codec) {
    if (codec == nullptr || codec->pix_fmts == nullptr) {
        return AV_PIX_FMT_NONE;
    }
    std::vector<AVPixelFormat> usable;
    for (const AVPixelFormat* f = codec->pix_fmts; *f != AV_PIX_FMT_NONE; ++f) {
        const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(*f);
        // Hardware surfaces need a device context that a file writer does not have.
        if (descriptor == nullptr || (descriptor->flags & AV_PIX_FMT_FLAG_HWACCEL) != 0) {
            continue;
        }
        if (*f == AV_PIX_FMT_BGR24 || sws_isSupportedOutput(*f) > 0) {
            usable.push_back(*f);
        }
    }
    if (usable.empty()) {
        return AV_PIX_FMT_NONE;
    }
    usable.push_back(AV_PIX_FMT_NONE);
    return avcodec_find_best_pix_fmt_of_list(usable.data(), AV_PIX_FMT_BGR24, 0, nullptr);
}

}  // namespace ztr::media
