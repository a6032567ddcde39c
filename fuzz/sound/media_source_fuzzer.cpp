// Any bytes as a media file: opened by the stepped source as mono and as stereo, decoded to the
// end (or a bounded number of steps), sent back to the beginning and to a later position, and
// stepped again. Damaged data may be refused or cut short, but nothing may read or write outside
// its buffers, and every sample delivered must lie within the bytes the sink is given.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/media/stepped_source.h"

namespace {

const std::string& FilePath() {
    static const std::string path = "/tmp/ztr-media-fuzz-" + std::to_string(getpid());
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(FilePath().c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    for (int channels : {1, 2}) {
        ztr::media::CSteppedAudioSource source;
        if (!source.Open(FilePath(), channels, 44100)) {
            continue;
        }
        volatile std::uint8_t sink = 0;
        source.SetSink([&sink](const std::uint8_t* bytes, std::size_t n) {
            if (n > 0) {
                sink = static_cast<std::uint8_t>(sink ^ bytes[0] ^ bytes[n - 1]);
            }
        });
        for (int i = 0; i < 500 && source.Step(); ++i) {
        }
        source.SetPosition(0);
        source.Step();
        source.SetPosition(source.GetDuration() / 2);
        for (int i = 0; i < 20 && source.Step(); ++i) {
        }
    }
    std::remove(FilePath().c_str());
    return 0;
}
