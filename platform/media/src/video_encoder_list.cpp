#include "platform/media/video_encoder_list.h"

#include "encoder_picture_format.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace ztr::media {

std::vector<VideoEncoderInfo> AviVideoEncoders() {
    std::vector<VideoEncoderInfo> encoders;
    const AVOutputFormat* avi = av_guess_format("avi", nullptr, nullptr);
    if (avi == nullptr) {
        return encoders;
    }
    void* at = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&at)) {
        if (codec->type != AVMEDIA_TYPE_VIDEO || !av_codec_is_encoder(codec) ||
            codec->id == AV_CODEC_ID_RAWVIDEO) {
            continue;
        }
        // Experimental encoders refuse to open at the normal compliance; hardware ones need a
        // device the writer does not set up.
        if ((codec->capabilities & (AV_CODEC_CAP_EXPERIMENTAL | AV_CODEC_CAP_HARDWARE)) != 0) {
            continue;
        }
        if (avformat_query_codec(avi, codec->id, FF_COMPLIANCE_NORMAL) != 1 ||
            EncoderPictureFormat(codec) == AV_PIX_FMT_NONE) {
            continue;
        }
        VideoEncoderInfo info;
        info.name = codec->name;
        info.description = codec->long_name != nullptr ? codec->long_name : codec->name;
        const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec->id);
        const int props = descriptor != nullptr ? descriptor->props : 0;
        const bool lossy = (props & AV_CODEC_PROP_LOSSY) != 0;
        info.lossless = (props & AV_CODEC_PROP_LOSSLESS) != 0 && !lossy;
        info.quality = lossy;
        info.dataRate = lossy;
        info.keyFrames = (props & AV_CODEC_PROP_INTRA_ONLY) == 0;
        encoders.push_back(std::move(info));
    }
    return encoders;
}

bool FindAviVideoEncoder(const std::string& name, VideoEncoderInfo* info) {
    for (VideoEncoderInfo& encoder : AviVideoEncoders()) {
        if (encoder.name == name) {
            if (info != nullptr) {
                *info = std::move(encoder);
            }
            return true;
        }
    }
    return false;
}

}  // namespace ztr::media
