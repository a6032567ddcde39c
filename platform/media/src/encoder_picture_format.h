// The picture format an encoder is given when the pictures come as 24-bit BGR: BGR24 itself when
// the encoder takes it, else the one of its software formats that libswscale can make and that
// loses least.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace ztr::media {

// AV_PIX_FMT_NONE when the encoder takes no format that can be made from BGR24.
AVPixelFormat EncoderPictureFormat(const AVCodec* codec);

}  // namespace ztr::media
