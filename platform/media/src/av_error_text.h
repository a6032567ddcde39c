// FFmpeg's own text for one of its error codes, for the messages of the readers and writers.
#pragma once

#include <string>

namespace ztr::media {

std::string AvErrorText(int code);

}  // namespace ztr::media
