// The base of the three blocks that analyse a mono sound stream with the harmonic engine: the
// FFT size they choose, the set-up their Init shares, and the engine's life from Init to Done.
#pragma once

#include <memory>
#include <string>

#include "morvik_block.h"
#include "zontara/datatypes/sound.h"
#include "zontara/sdk/write_failure.h"

// What the least FFT ("FFT buffer size" item 0) holds: four hops, so that every input sample is
// analysed in four frames, and three periods of the lowest pitch the engine searches, which the
// autocorrelation needs to find that period.
inline constexpr double kLeastHops = 4.0;
inline constexpr double kLeastPeriods = 3.0;

// "FFT buffer size" item k >= 1 is 2^(k + 7); item 0 is the least power of two that holds four
// input buffers and three periods of the lowest pitch at the sampling rate (4096 for 512-sample
// buffers at 44100 Hz). 0 for an item outside the list or a size beyond the transforms.
int MorvikFftSizeOf(int item, DWORD bufferLength, DWORD samplingRate);

class CMorvikAnalysis : public SPLBlock {
public:
    enum CommonParam { kFftSizeParam, kWindowParam };

    explicit CMorvikAnalysis(const CLSID* pclsid) : SPLBlock(pclsid) {}

protected:
    // Init's steps up to the engine's set-up and its file: the mono input's format, the FFT size,
    // the hop reported, the engine made. `file` empty: no analysis file. Reports and E_FAIL on a
    // refusal; the class name starts each message of its own.
    HRESULT SetUpAnalysis(const char* className, int fftItem, int numPartials,
                          const std::string& file);
    void EndAnalysis();
    // After each frame analysed: an analysis file that took no more is reported once, and the
    // analysis goes on without it.
    void CheckOutputFile();

    std::unique_ptr<CMorvikEngine> m_engine;
    ZTR_SOUNDBUFFER_INIT_DATA m_format{};

private:
    const char* m_className = "";
    CZtrWriteFailure m_writeFailure;
};
