// BufferSizeMultiplier joins consecutive input buffers into one longer buffer (or, overlapping,
// sends the latest ones after every input); SampleLevelDelay shifts a stream by a number of
// samples or milliseconds through a ring of buffers.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "sound_buffers.h"
#include "sound_clsids.h"
#include "sound_declared.h"
#include "sound_rings.h"

using namespace ztr::sound;

namespace {

constexpr const char kMultiplierDescription[] =
    "Multiplies the buffer size by an integer factor.\n"
    "When working in \"Overlapping mode\" an output buffer is generated for every input buffer, "
    "independently of the Factor.\n"
    "Thus, the resulting output has a clock that is not coherent with its buffer size and "
    "sampling frequency. Hence, the resulting audio stream must not be used to obtain a clock "
    "signal.";
constexpr const char kDelayDescription[] =
    "Delays the input sound stream of the specified number of samples (or milliseconds, "
    "according to the 'Measurement Unit' parameter).\n"
    "Note that the delay is implemented by shifting the input stream of the necessary number of "
    "samples, and not delaying it in time. The initial samples are set to zero.";
constexpr DWORD kMultiplierIcon = 28017;
constexpr DWORD kDelayIcon = 28024;

class CBufferSizeMultiplier : public CZtrDeclaredBlock<CBufferSizeMultiplier> {
public:
    enum Param { kFactor, kMode };
    enum Mode { kNormal, kOverlapping };

    static constexpr auto Declare() {
        using Decl = ZtrParamDecl<CBufferSizeMultiplier>;
        return ZtrDeclare<CBufferSizeMultiplier>(
            SoundMeta({.clsid = &CLSID_SoundBufferSizeMultiplier,
                       .name = "BufferSizeMultiplier",
                       .company = "Kelvora",
                       .version = "2.2",
                       .libraries = "Sound.Conversions",
                       .icons = ZtrIcons<kMultiplierIcon>,
                       .description = kMultiplierDescription}),
            ZtrInputs<1>{{SoundInput("Input buffer")}},
            ZtrOutputs<1>{{SoundOutput("Output buffer")}},
            ZtrParams<CBufferSizeMultiplier, 2>{
                {Decl(kFactor, "Factor", ZTRP_INTEGER_PARAM, &CBufferSizeMultiplier::m_factor,
                      ZTRP_DESIGNTIME_FLAG)
                     .Min(1)
                     .Unit("X"),
                 Decl(kMode, "Mode", ZTRP_COMBO_PARAM, &CBufferSizeMultiplier::m_mode,
                      ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG)
                     .Options(ZtrLabels<"Normal mode", "Overlapping mode">)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CBufferSizeMultiplier() override { ReleaseAccumulation(); }

    STDMETHOD(Init)() override {
        ZTR_SOUNDBUFFER_INIT_DATA input;
        if (!ReadSoundFormat(this, 0, &input)) {
            return ZtrGetErrorCode();
        }
        ReleaseAccumulation();
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            m_runFactor = m_factor;
        }
        if (m_runFactor < 1) {
            PrintError("The factor must be at least 1\n");
            return E_FAIL;
        }
        m_samples = input.dwMaxNumSamples;
        const std::uint64_t total = static_cast<std::uint64_t>(m_runFactor) * m_samples;
        const ZTR_SOUNDBUFFER_INIT_DATA output = {input.dwNumChannels, static_cast<DWORD>(total),
                                                  input.dwSamplingFrequency};
        if (total > 0xFFFFFFFFull || !DeclareSoundOutput(*this, 0, output)) {
            PrintSevereError("Failed to initialize output buffer!\n");
            return E_FAIL;
        }
        m_slot = 0;
        if (m_runFactor > 1) {
            m_accumulation = NewSoundBuffer(output);
            if (m_accumulation == nullptr) {
                PrintError("Failed to initialize the internal datatype instance\n");
                return E_FAIL;
            }
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        CZtrInputLock inputLock(this);
        auto* input = inputLock.Lock<IDTSoundBuffer>(0);
        if (input == nullptr) {
            return ZtrGetErrorCode();
        }
        if (m_accumulation == nullptr) {
            return Publish([&](IDTSoundBuffer* output) { return output->CopyFrom(input); });
        }
        const DWORD n = m_samples;
        m_accumulation->CopyIntervalFrom(m_slot * n, 0, n, input);
        ++m_slot;
        int mode;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            mode = m_mode;
        }
        HRESULT hr = S_OK;
        if (mode == kOverlapping) {
            // Oldest first: the slots after the newest, then the ones up to it.
            const DWORD newest = m_slot * n;
            const DWORD total = static_cast<DWORD>(m_runFactor) * n;
            hr = Publish([&](IDTSoundBuffer* output) {
                output->CopyIntervalFrom(0, newest, total, m_accumulation);
                return output->CopyIntervalFrom(total - newest, 0, newest, m_accumulation);
            });
        } else if (m_slot == static_cast<DWORD>(m_runFactor)) {
            hr = Publish([&](IDTSoundBuffer* output) { return output->CopyFrom(m_accumulation); });
        }
        if (m_slot == static_cast<DWORD>(m_runFactor)) {
            m_slot = 0;
        }
        return hr;
    }

    STDMETHOD(Done)() override {
        ReleaseAccumulation();
        return S_OK;
    }

private:
    template <class Fill>
    HRESULT Publish(Fill fill) {
        CZtrOutputLock outputLock(this);
        auto* output = outputLock.Lock<IDTSoundBuffer>(0);
        return output != nullptr ? fill(output) : ZtrGetErrorCode();
    }

    void ReleaseAccumulation() {
        if (m_accumulation != nullptr) {
            ReleaseSoundBuffer(m_accumulation);
            m_accumulation = nullptr;
        }
    }

    int m_factor = 1;
    int m_mode = kNormal;
    int m_runFactor = 1;  // the factor in force since Init
    DWORD m_samples = 0;
    DWORD m_slot = 0;  // input buffers written since the last complete output
    IDTSoundBuffer* m_accumulation = nullptr;
};

class CSampleLevelDelay : public CZtrDeclaredBlock<CSampleLevelDelay> {
public:
    enum Param { kDelay, kUnit };
    enum Unit { kSamples, kMilliseconds };

    static constexpr auto Declare() {
        using Decl = ZtrParamDecl<CSampleLevelDelay>;
        return ZtrDeclare<CSampleLevelDelay>(
            SoundMeta({.clsid = &CLSID_SoundSampleLevelDelay,
                       .name = "SampleLevelDelay",
                       .company = "Kelvora",
                       .version = "2.2",
                       .libraries = "Sound.Operations",
                       .icons = ZtrIcons<kDelayIcon>,
                       .description = kDelayDescription}),
            ZtrInputs<1>{{SoundInput("Input sound stream")}},
            ZtrOutputs<1>{{SoundOutput("Delayed sound stream")}},
            ZtrParams<CSampleLevelDelay, 2>{{Decl(kDelay, "Delay", ZTRP_INTEGER_PARAM,
                                                  &CSampleLevelDelay::m_delay, ZTRP_DESIGNTIME_FLAG)
                                                 .Min(0)
                                                 .Unit("Num. smples"),
                                             Decl(kUnit, "Measurement Unit", ZTRP_COMBO_PARAM,
                                                  &CSampleLevelDelay::m_unit, ZTRP_DESIGNTIME_FLAG)
                                                 .Options(ZtrLabels<"Samples", "Milliseconds">)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CSampleLevelDelay() override { ReleaseSoundBuffers(m_ring); }

    HRESULT OnParamChanged(int ID) {
        if (ID == kUnit) {
            SetParamUnit(kDelay, m_unit == kMilliseconds ? "ms" : "Num. smples");
            if (IsConnectedToManager()) {
                NotifyParamChange(kDelay);
            }
            return S_OK;
        }
        ztr::sdk::CParamLockGuard guard(ParamLock());
        return m_running && !Resize() ? E_FAIL : S_OK;
    }

    STDMETHOD(Init)() override {
        ZTR_SOUNDBUFFER_INIT_DATA input;
        if (!ReadSoundFormat(this, 0, &input)) {
            return ZtrGetErrorCode();
        }
        ztr::sdk::CParamLockGuard guard(ParamLock());
        ReleaseSoundBuffers(m_ring);
        m_format = input;
        if (!DeclareSoundOutput(*this, 0, m_format)) {
            return ZtrGetErrorCode();
        }
        if (m_format.dwMaxNumSamples == 0 || !Resize()) {
            PrintError(
                "CSampleLevelDelay::Init -- Failed to initialize the internal sound "
                "buffers\n");
            return E_FAIL;
        }
        m_running = true;
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        CZtrPinLocks<IDTSoundBuffer, IDTSoundBuffer> pins(this);
        if (!pins.Held()) {
            return ZtrGetErrorCode();
        }
        IDTSoundBuffer* input = pins.Input();
        IDTSoundBuffer* output = pins.Out();
        ztr::sdk::CParamLockGuard guard(ParamLock());
        if (m_ring.empty()) {
            return output->CopyFrom(input);
        }
        // The input's head completes the write slot, the read slot goes out, and the input's
        // tail starts the next write slot: every sample leaves D samples after it came.
        const DWORD n = m_format.dwMaxNumSamples;
        const std::size_t k = m_ring.size();
        m_ring[m_write]->CopyIntervalFrom(m_remainder, 0, n - m_remainder, input);
        const HRESULT hr = output->CopyFrom(m_ring[m_read]);
        m_write = (m_write + 1) % k;
        m_read = (m_read + 1) % k;
        m_ring[m_write]->CopyIntervalFrom(0, n - m_remainder, n, input);
        return hr;
    }

    STDMETHOD(Done)() override {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        m_running = false;
        ReleaseSoundBuffers(m_ring);
        return S_OK;
    }

private:
    // The delay in samples: whole seconds exactly, the rest of a second truncated.
    std::int64_t DelayInSamples() const {
        const std::int64_t delay = std::max(m_delay, 0);
        if (m_unit != kMilliseconds) {
            return delay;
        }
        const std::int64_t f = m_format.dwSamplingFrequency;
        return (delay % 1000) * f / 1000 + (delay / 1000) * f;
    }

    // A ring of D div N + 1 buffers (none for no delay): the oldest ones kept in their order
    // from the read slot, silent ones added, the newest surplus ones released. On failure the
    // ring in force stays.
    bool Resize() {
        const DWORD n = m_format.dwMaxNumSamples;
        const std::int64_t d = DelayInSamples();
        const std::size_t k = d > 0 ? static_cast<std::size_t>(d / n + 1) : 0;
        const auto remainder = static_cast<DWORD>(d % n);
        if (k == m_ring.size()) {
            m_remainder = remainder;
            return true;
        }
        std::vector<IDTSoundBuffer*> ring;
        ring.reserve(k);
        const std::size_t kept = std::min(k, m_ring.size());
        if (!AddSoundBuffers(ring, k - kept, m_format)) {
            return false;
        }
        std::vector<IDTSoundBuffer*> old;
        for (std::size_t j = 0; j < m_ring.size(); ++j) {
            IDTSoundBuffer* buffer = m_ring[(m_read + j) % m_ring.size()];
            (j < kept ? ring : old).push_back(buffer);
        }
        // The kept buffers lead, oldest first.
        std::rotate(ring.begin(), ring.end() - static_cast<std::ptrdiff_t>(kept), ring.end());
        ReleaseSoundBuffers(old);
        m_ring = std::move(ring);
        m_remainder = remainder;
        m_read = 0;
        m_write = k > 0 ? k - 1 : 0;
        return true;
    }

    int m_delay = 0;
    int m_unit = kSamples;
    ZTR_SOUNDBUFFER_INIT_DATA m_format{};
    bool m_running = false;  // from Init to Done: the ring follows the delay at once
    std::vector<IDTSoundBuffer*> m_ring;
    std::size_t m_read = 0;
    std::size_t m_write = 0;
    DWORD m_remainder = 0;  // D mod N
};

}  // namespace

ZTR_DECLARED_COMPONENT(SoundBufferSizeMultiplier, CBufferSizeMultiplier);
ZTR_DECLARED_COMPONENT(SoundSampleLevelDelay, CSampleLevelDelay);
