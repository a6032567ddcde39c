// The base of the three blocks that analyse a mono sound stream with the harmonic engine: the
// FFT size they choose, the set-up their Init shares, and the engine's life from Init to Done.
#pragma once

#include <memory>
#include <string>

#include "morvik_block.h"
#include "zontara/datatypes/sound.h"

// "FFT buffer size" item k >= 1 is 2^(k + 7); item 0 is the least power of two (from 2 up) that
// holds one input buffer. 0 for an item outside the list.
int MorvikFftSizeOf(int item, DWORD bufferLength);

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

    std::unique_ptr<CMorvikEngine> m_engine;
    ZTR_SOUNDBUFFER_INIT_DATA m_format{};
};
