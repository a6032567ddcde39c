// The harmonic engine's reader of outside data: .mvk2 analysis files a user names, which may be
// damaged or hostile. Each input is parsed; one it accepts is set up for playback at two
// sampling rates and played a few hops as stored and under control, so the counts, the hop and
// every frame's values meet the engine.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "morvik_engine.h"
#include "mvk2_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CMvk2Tracks tracks;
    if (!ParseMvk2(data, size, &tracks)) {
        return 0;
    }
    for (int fs : {8000, 44100}) {
        CMorvikEngine engine;
        if (engine.OpenTracks(tracks, fs) != 0) {
            continue;
        }
        std::vector<float> out(static_cast<std::size_t>(engine.GetHopSamples()));
        for (int hop = 0; hop < 3; ++hop) {
            engine.SynthesizeFrame(out.data());
            engine.SynthesizeFrameModified(out.data(), 0.7, hop == 1 ? 0.3 : 3.5);
        }
    }
    return 0;
}
