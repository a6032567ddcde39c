// The channel blocks: ChannelsMixer weighs the input channels into each output channel by a
// matrix of sliders, ComposeChannels stacks the channels of two streams, ExtractChannel copies one
// channel out. Sample counts and frequencies pass through unchanged.
#include <algorithm>
#include <atomic>

#include "sound_clsids.h"
#include "sound_declared.h"

using namespace ztr::sound;

namespace {

constexpr const char kComposeDescription[] =
    "Creates an output sound buffer with a number of channels equal to the sum of the two input "
    "buffers. If the first input has N channels, and the second has M, then the output will have "
    "N + M channels.\n"
    "Channels 0, 1, ..., N-1 of the output are from the first input, channels N, N+1, ..., N + M "
    "- 1 are from the second input.";
constexpr const char kExtractDescription[] =
    "Extract the requested channel from the input sound buffer.\nBy mean of the parameter "
    "Channel, you can specify which channel must be copied into the output buffer.";
constexpr const char kMixerDescription[] =
    "Mixes the channels of the input audio stream using the weigths specified by the matrix "
    "input.";
constexpr DWORD kComposeIcon = 22008;
constexpr DWORD kExtractIcon = 22010;
constexpr DWORD kMixerIcon = 28061;

void CopyChannel(IDTSoundBuffer* from, DWORD fromChannel, IDTSoundBuffer* to, DWORD toChannel,
                 DWORD samples) {
    const float* source = Samples(from, fromChannel);
    float* target = Samples(to, toChannel);
    if (source != nullptr && target != nullptr) {
        std::copy(source, source + samples, target);
    }
}

class CChannelsMixer : public CZtrDeclaredBlock<CChannelsMixer> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CChannelsMixer>(
            SoundMeta({.clsid = &CLSID_SoundChannelsMixer,
                       .name = "ChannelsMixer",
                       .company = "Kelvora",
                       .version = "2.2",
                       .libraries = "Sound.Operations",
                       .icons = ZtrIcons<kMixerIcon>,
                       .description = kMixerDescription}),
            ZtrInputs<2>{{SoundInput("Input sound stream"), MatrixInput("Sliders")}},
            ZtrOutputs<1>{{SoundOutput("Output sound stream")}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        if (!ReadSoundFormat(this, 0, &m_input)) {
            PrintError("CChannelsMixer::Init -- Failed to acces input audio stream\n");
            return E_FAIL;
        }
        const auto* sliders = static_cast<const ZTR_MATRIX_INIT_DATA*>(GetInputInitData(1));
        if (sliders == nullptr) {
            PrintError("CChannelsMixer::Init -- Failed to acces input matrix (sliders)\n");
            return E_FAIL;
        }
        m_sliders = *sliders;
        if (m_sliders.nCol < 0 || static_cast<DWORD>(m_sliders.nCol) != m_input.dwNumChannels) {
            PrintError(
                "The number of columns of the input matrix must be equal to the number of "
                "channels of the audio stream\n");
            return E_FAIL;
        }
        if (m_sliders.bIsFloat == 0) {
            PrintError("The input matrix must have float entries\n");
            return E_FAIL;
        }
        if (m_sliders.nRow < 1 ||
            !DeclareSoundOutput(*this, 0,
                                {static_cast<DWORD>(m_sliders.nRow), m_input.dwMaxNumSamples,
                                 m_input.dwSamplingFrequency})) {
            PrintSevereError("Failed to initialize output buffer!\n");
            return E_FAIL;
        }
        return S_OK;
    }

    // Output r = the sum over the input channels c of (M[r][c] / C) x input c, each term rounded
    // to a float before it is added, c from 0 up.
    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        CZtrOutputLock outputLock(this);
        CZtrInputLock soundLock(this);
        CZtrInputLock slidersLock(this);
        auto* output = outputLock.Lock<IDTSoundBuffer>(0);
        auto* input = soundLock.Lock<IDTSoundBuffer>(0);
        auto* sliders = slidersLock.Lock<IDTMatrix>(1);
        double* weights = nullptr;
        if (output == nullptr || input == nullptr || sliders == nullptr) {
            return ZtrGetErrorCode();
        }
        if (FAILED(sliders->GetDoubleMatrix(&weights)) || weights == nullptr) {
            return S_OK;
        }
        const double channels = m_input.dwNumChannels;
        const DWORD n = m_input.dwMaxNumSamples;
        for (int r = 0; r < m_sliders.nRow; ++r) {
            float* out = Samples(output, static_cast<DWORD>(r));
            if (out == nullptr) {
                continue;
            }
            std::fill(out, out + n, 0.0f);
            for (DWORD c = 0; c < m_input.dwNumChannels; ++c) {
                const float* in = Samples(input, c);
                const auto w = static_cast<float>(
                    weights[static_cast<std::size_t>(r) * m_sliders.nCol + c] / channels);
                for (DWORD i = 0; in != nullptr && i < n; ++i) {
                    const float term = in[i] * w;
                    out[i] += term;
                }
            }
        }
        return S_OK;
    }

private:
    ZTR_SOUNDBUFFER_INIT_DATA m_input{};
    ZTR_MATRIX_INIT_DATA m_sliders{};
};

class CComposeChannels : public CZtrDeclaredBlock<CComposeChannels> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CComposeChannels>(
            SoundMeta({.clsid = &CLSID_SoundComposeChannels,
                       .name = "ComposeChannels",
                       .company = "Kelvora",
                       .version = "2.2",
                       .libraries = "Sound.Conversions",
                       .icons = ZtrIcons<kComposeIcon>,
                       .description = kComposeDescription}),
            ZtrInputs<2>{{SoundInput("First channel(s)"), SoundInput("Last channel(s)")}},
            ZtrOutputs<1>{{SoundOutput("Result")}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        if (!ReadSoundFormat(this, 0, &m_first) || !ReadSoundFormat(this, 1, &m_second)) {
            return ZtrGetErrorCode();
        }
        if (!SameRateAndSize(*this, m_first, m_second)) {
            return E_FAIL;
        }
        if (!DeclareSoundOutput(*this, 0,
                                {m_first.dwNumChannels + m_second.dwNumChannels,
                                 m_first.dwMaxNumSamples, m_first.dwSamplingFrequency})) {
            PrintSevereError("Failed to initialize output buffer!\n");
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        CZtrInputLock firstLock(this);
        CZtrInputLock secondLock(this);
        CZtrOutputLock outputLock(this);
        auto* first = firstLock.Lock<IDTSoundBuffer>(0);
        auto* second = secondLock.Lock<IDTSoundBuffer>(1);
        auto* output = outputLock.Lock<IDTSoundBuffer>(0);
        if (first == nullptr || second == nullptr || output == nullptr) {
            return ZtrGetErrorCode();
        }
        const DWORD n = m_first.dwMaxNumSamples;
        for (DWORD c = 0; c < m_first.dwNumChannels; ++c) {
            CopyChannel(first, c, output, c, n);
        }
        for (DWORD c = 0; c < m_second.dwNumChannels; ++c) {
            CopyChannel(second, c, output, m_first.dwNumChannels + c, n);
        }
        return S_OK;
    }

private:
    ZTR_SOUNDBUFFER_INIT_DATA m_first{};
    ZTR_SOUNDBUFFER_INIT_DATA m_second{};
};

class CExtractChannel : public CZtrDeclaredBlock<CExtractChannel> {
public:
    static constexpr int kChannel = 0;

    static constexpr auto Declare() {
        return ZtrDeclare<CExtractChannel>(
            SoundMeta({.clsid = &CLSID_SoundExtractChannel,
                       .name = "ExtractChannel",
                       .company = "Kelvora",
                       .version = "2.2",
                       .libraries = "Sound.Conversions",
                       .icons = ZtrIcons<kExtractIcon>,
                       .description = kExtractDescription}),
            ZtrInputs<1>{{SoundInput("Input buffer")}},
            ZtrOutputs<1>{{SoundOutput("Output buffer")}},
            ZtrParams<CExtractChannel, 1>{
                {ZtrParamDecl<CExtractChannel>(kChannel, "Channel", ZTRP_INTEGER_PARAM,
                                               &CExtractChannel::m_channel,
                                               ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG)
                     .Min(0)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        if (!ReadSoundFormat(this, 0, &m_input)) {
            return ZtrGetErrorCode();
        }
        const int last = static_cast<int>(m_input.dwNumChannels) - 1;
        if (m_channel.load() > last) {
            m_channel.store(last);
        }
        LimitChannel(last, true);
        if (!DeclareSoundOutput(*this, 0,
                                {1, m_input.dwMaxNumSamples, m_input.dwSamplingFrequency})) {
            PrintSevereError("Failed to initialize output buffer!\n");
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        CZtrPinLocks<IDTSoundBuffer, IDTSoundBuffer> pins(this);
        if (!pins.Held()) {
            return ZtrGetErrorCode();
        }
        const int last = static_cast<int>(m_input.dwNumChannels) - 1;
        const int channel = std::clamp(m_channel.load(), 0, std::max(last, 0));
        CopyChannel(pins.Input(), static_cast<DWORD>(channel), pins.Out(), 0,
                    m_input.dwMaxNumSamples);
        return S_OK;
    }

    STDMETHOD(Done)() override {
        LimitChannel(0, false);
        return S_OK;
    }

private:
    // While the patch runs "Channel" is held to the input's channels.
    void LimitChannel(int last, bool limited) {
        SetIntegerMax(kChannel, last);
        const DWORD flags = GetParamFlags(kChannel);
        SetParamFlags(kChannel, limited ? flags | ZTRP_HASMAX_FLAG : flags & ~ZTRP_HASMAX_FLAG);
        if (IsConnectedToManager()) {
            NotifyParamChange(kChannel);
        }
    }

    std::atomic<int> m_channel{0};
    ZTR_SOUNDBUFFER_INIT_DATA m_input{};
};

}  // namespace

ZTR_DECLARED_COMPONENT(SoundChannelsMixer, CChannelsMixer);
ZTR_DECLARED_COMPONENT(SoundComposeChannels, CComposeChannels);
ZTR_DECLARED_COMPONENT(SoundExtractChannel, CExtractChannel);
