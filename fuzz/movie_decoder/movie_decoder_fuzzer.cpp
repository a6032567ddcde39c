// Any bytes as a movie file: opened by the stepped video decoder, stepped through (a bounded
// number of frames), sought back to the beginning, into the middle and past the end, and
// stepped again. Damaged data may be refused or cut short, but nothing may read or write outside
// its buffers, and every frame delivered must be a whole bitmap of the size the decoder states.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/media/stepped_video_source.h"

namespace {

const std::string& FilePath() {
    static const std::string path = "/tmp/ztr-movie-fuzz-" + std::to_string(getpid());
    return path;
}

void Touch(const ztr::media::CSteppedVideoSource& source) {
    // The first and the last byte of the bitmap are read, so that a short one is found.
    volatile std::uint8_t sink = source.Frame()[0];
    sink = static_cast<std::uint8_t>(sink ^ source.Frame()[source.FrameBytes() - 1]);
    if (source.FrameIndex() < 0) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(FilePath().c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    ztr::media::CSteppedVideoSource source;
    if (source.Open(FilePath())) {
        for (int i = 0; i < 60 && source.Step(); ++i) {
            Touch(source);
        }
        for (std::int64_t target :
             {std::int64_t{0}, source.FrameCount() / 2, source.FrameCount() + 3}) {
            source.Seek(target);
            for (int i = 0; i < 5 && source.Step(); ++i) {
                Touch(source);
            }
        }
    }
    std::remove(FilePath().c_str());
    return 0;
}
