#include "av_error_text.h"

extern "C" {
#include <libavutil/error.h>
}

namespace ztr::media {

std::string AvErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace ztr::media
