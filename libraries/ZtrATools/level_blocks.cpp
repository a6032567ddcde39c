// Level blocks, sample by sample over every channel: LogBuffer maps each sample to its decibel
// value relative to the largest one, Norma scales a buffer so that its loudest sample reaches a
// level, Squared squares every sample where it stands.
#include <cmath>

#include "atools_block.h"
#include "atools_clsids.h"

namespace {

// A block whose output has the format of input 0.
template <class Block>
class CSameFormatBlock : public CZtrDeclaredBlock<Block> {
public:
    using CZtrDeclaredBlock<Block>::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        if (!ReadSoundFormat(this, 0, &m_format)) {
            return E_FAIL;
        }
        this->SetOutputInitData(0, &m_format);
        return S_OK;
    }

protected:
    // Runs fn(input samples, output samples, count) on every channel of the locked pins.
    template <class Fn>
    void EachChannel(const CSoundPinLocks& pins, Fn fn) {
        for (DWORD c = 0; c < m_format.dwNumChannels; ++c) {
            fn(Samples(pins.Input(), c), Samples(pins.Out(), c), m_format.dwMaxNumSamples);
        }
    }

    ZTR_SOUNDBUFFER_INIT_DATA m_format{};
};

// ---- LogBuffer ---------------------------------------------------------------------------------

// The decibel value of one sample; the small offset keeps silence finite (-40 dB).
double Decibels(float x) {
    return 10.0 * std::log10(std::fabs(x) + 0.0001);
}

class CLogBuffer : public CSameFormatBlock<CLogBuffer> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CLogBuffer>(
            AToolsMeta({.clsid = &CLSID_AToolsLogBuffer,
                        .name = "LogBuffer",
                        .company = "YLM",
                        .libraries = "Sound.ATools",
                        .icons = ZtrIcons<22006>,
                        .description = "Maps every sample to its decibel value, relative to the "
                                       "largest one of the buffer."}),
            ZtrInputs<1>{{SoundInput("InBuffer", ZTRIF_REQUIRED_INITIALIZATION)}},
            ZtrOutputs<1>{{SoundOutput("OutBuffer")}});
    }

    explicit CLogBuffer(const CLSID* pCLSID) : CSameFormatBlock(pCLSID) {
        SetMaxNumInstances(kAToolsMaxInstances);
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        const CSoundPinLocks pins(this);
        if (!pins.Held()) {
            return E_FAIL;
        }
        double largest = 0.0;
        EachChannel(pins, [&](const float* in, float*, DWORD n) {
            for (DWORD i = 0; i < n; ++i) {
                largest = std::fmax(largest, std::fabs(Decibels(in[i])));
            }
        });
        const double scale = 1.0 / largest;
        EachChannel(pins, [&](const float* in, float* out, DWORD n) {
            for (DWORD i = 0; i < n; ++i) {
                out[i] = static_cast<float>(Decibels(in[i]) * scale);
            }
        });
        return S_OK;
    }
};

// ---- Norma -------------------------------------------------------------------------------------

class CNorma : public CSameFormatBlock<CNorma> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CNorma>(
            AToolsMeta({.clsid = &CLSID_AToolsNorma,
                        .name = "Norma",
                        .company = "qarn-ylm",
                        .libraries = "Sound.ATools",
                        .icons = ZtrIcons<22009>,
                        .description = "Normalizes the input buffer"}),
            ZtrInputs<1>{{SoundInput("InBuffer")}}, ZtrOutputs<1>{{SoundOutput("OutBuffer")}},
            ZtrParams<CNorma, 2>{{ZtrParamDecl<CNorma>(0, "Max", ZTRP_DOUBLE_PARAM, &CNorma::m_max,
                                                       kAToolsDesignRun),
                                  ZtrParamDecl<CNorma>(1, "Level", ZTRP_DOUBLE_PARAM,
                                                       &CNorma::m_level, kAToolsDesignRun)}});
    }

    explicit CNorma(const CLSID* pCLSID) : CSameFormatBlock(pCLSID) {
        SetMaxNumInstances(kAToolsMaxInstances);
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        const CSoundPinLocks pins(this);
        if (!pins.Held()) {
            return E_FAIL;
        }
        float level = 1.0f;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            level = static_cast<float>(m_level);
        }
        float loudest = 0.0f;
        EachChannel(pins, [&](const float* in, float*, DWORD n) {
            for (DWORD i = 0; i < n; ++i) {
                loudest = std::fmax(loudest, std::fabs(in[i]));
            }
        });
        // A silent buffer has no loudest sample to scale: it passes as it is.
        const float scale = loudest > 0.0f ? 1.0f / loudest : 1.0f;
        const float gain = loudest > 0.0f ? level : 1.0f;
        EachChannel(pins, [&](const float* in, float* out, DWORD n) {
            for (DWORD i = 0; i < n; ++i) {
                out[i] = in[i] * scale * gain;
            }
        });
        return S_OK;
    }

private:
    // "Max" is kept with the patch but enters no computation.
    double m_max = 0.0;
    // The level the loudest sample is scaled to.
    double m_level = 1.0;
};

// ---- Squared -----------------------------------------------------------------------------------

class CSquared : public CSameFormatBlock<CSquared> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CSquared>(
            AToolsMeta({.clsid = &CLSID_AToolsSquared,
                        .name = "Squared",
                        .company = "YLM",
                        .libraries = "Sound.ATools",
                        .icons = ZtrIcons<22004>,
                        .description = "Squares every sample of the input buffer."}),
            ZtrInputs<1>{{SoundInput("InBuffer")}},
            ZtrOutputs<1>{{SoundInPlaceOutput("OutBuffer")}});
    }

    using CSameFormatBlock::CSameFormatBlock;

    // The output is the input itself: only its format is kept.
    STDMETHOD(Init)() override { return ReadSoundFormat(this, 0, &m_format) ? S_OK : E_FAIL; }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        const CSoundPinLocks pins(this);
        if (!pins.Held()) {
            return E_FAIL;
        }
        EachChannel(pins, [](const float*, float* samples, DWORD n) {
            for (DWORD i = 0; i < n; ++i) {
                samples[i] *= samples[i];
            }
        });
        return S_OK;
    }
};

}  // namespace

ZTR_DECLARED_COMPONENT(AToolsLogBuffer, CLogBuffer);
ZTR_DECLARED_COMPONENT(AToolsNorma, CNorma);
ZTR_DECLARED_COMPONENT(AToolsSquared, CSquared);
