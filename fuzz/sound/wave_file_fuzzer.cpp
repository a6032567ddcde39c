// Any bytes as a WAV file: opened with and without a cache, read to the end, wrapped, and sought
// both ways, and every buffer read converted to float channels as the reader blocks do, with the
// format the header gave. Nothing may read or write outside its buffers.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "pcm_conversion.h"
#include "wave_file.h"

namespace {

const std::string& FilePath() {
    static const std::string path = "/tmp/ztr-wave-fuzz-" + std::to_string(getpid()) + ".wav";
    return path;
}

// Each channel of `frames` frames converted as the sound buffer does, when the check the readers
// make says the buffer holds them.
void Convert(const CWaveFile& wave, const std::vector<BYTE>& pcm, DWORD frames) {
    const WaveFormatRecord& format = *wave.GetFormat();
    if (!PcmHoldsFrames(format, pcm.size(), frames)) {
        return;
    }
    std::vector<float> samples(frames);
    for (WORD c = 0; c < format.nChannels; ++c) {
        if (format.wBitsPerSample == 16) {
            ztr::sound::Pcm16ToFloats(pcm.data(), format.nChannels, c, frames, samples.data());
        } else {
            ztr::sound::Pcm8ToFloats(pcm.data(), format.nChannels, c, frames, samples.data());
        }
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
    for (DWORD cache : {0u, 7u, 4096u}) {
        CWaveFile wave;
        if (!wave.Open(FilePath(), cache)) {
            continue;
        }
        const DWORD frames = 37;
        std::vector<BYTE> buffer(static_cast<std::size_t>(frames) * wave.GetBlockAlign());
        DWORD got = 0;
        for (int i = 0; i < 8 && wave.Read(buffer.data(), frames, &got, false) && got > 0; ++i) {
            Convert(wave, buffer, frames);
        }
        wave.SeekBackward(frames * 3, true);
        wave.Read(buffer.data(), frames, &got, true);
        wave.SeekForward(frames * 5, true);
        wave.Read(buffer.data(), frames, &got, true);
        wave.SeekForward(frames, false);
        wave.Read(buffer.data(), frames, &got, false);
        Convert(wave, buffer, frames);
    }
    std::remove(FilePath().c_str());
    return 0;
}
